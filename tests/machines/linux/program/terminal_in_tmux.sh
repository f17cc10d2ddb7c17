#!/bin/sh
# The terminal view in tmux, driven as a user would, with bash at a prompt:
#   terminal_in_tmux.sh DORVANE escape   Esc ends the view; "echo hi" typed
#                                        next prints hi (the shell did not
#                                        take the Esc as a Meta prefix)
#   terminal_in_tmux.sh DORVANE colours  which kinds of SGR colour the view
#                                        sends for COLORTERM and TERM: one
#                                        line a case, "case: 24-bit 256 16"
#                                        with the kinds seen
set -u
dorvane=$1
work=$(mktemp -d)
socket="$work/tmux"
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
tmux -S "$socket" -f /dev/null new-session -d -x 100 -y 30 \
    "env -i PATH=/usr/bin:/bin HOME=$work HISTFILE=/dev/null TERM=screen PS1='$ ' bash --norc --noprofile -i"

pane() { tmux -S "$socket" capture-pane -p; }
type_line() { tmux -S "$socket" send-keys -l "$1"; tmux -S "$socket" send-keys Enter; }
# Waits up to a minute for a line of the pane to match $1.
wait_for() {
    for _ in $(seq 600); do
        pane | grep -q -x -e "$1" && return 0
        sleep 0.1
    done
    echo "no line '$1' in the pane:"; pane
    exit 1
}

wait_for '\$'  # the prompt (the pane drops trailing blanks)
case $2 in
escape)
    type_line "'$dorvane' --terminal; echo exit=\$?"
    # The view has the keys once it has taken the screen.
    for _ in $(seq 600); do
        [ "$(tmux -S "$socket" display-message -p '#{alternate_on}')" = 1 ] && break
        sleep 0.1
    done
    tmux -S "$socket" send-keys Escape
    wait_for 'exit=0'
    type_line "echo hi"
    wait_for 'hi'
    echo "escape ended the view, and the shell read echo hi"
    ;;
colours)
    for case in "truecolor:COLORTERM=truecolor TERM=xterm-256color" "256:TERM=xterm-256color" \
                "linux:TERM=linux" "xterm:TERM=xterm"; do
        name=${case%%:*}
        tmux -S "$socket" pipe-pane -o "cat >'$work/$name.out'"
        type_line "env -u COLORTERM ${case#*:} '$dorvane' --terminal --no-sound-card --key-after-frames 20; echo exit=\$?"
        wait_for 'exit=0'
        tmux -S "$socket" pipe-pane
        type_line clear
        # Each SGR sequence's parameters, walked: 38 or 48 then 2;R;G;B or
        # 5;N, or a 16-colour one (30-37, 40-47, 90-97, 100-107).
        seen=$(grep -a -o -E "$(printf '\033')\\[[0-9;]*m" "$work/$name.out" | tr -d '\033[m' | awk -F';' '
            { for (i = 1; i <= NF; i++) {
                  p = $i + 0
                  if ((p == 38 || p == 48) && $(i + 1) == 2) { kind["24-bit"] = 1; i += 4 }
                  else if ((p == 38 || p == 48) && $(i + 1) == 5) { kind["256"] = 1; i += 2 }
                  else if ((p >= 30 && p <= 37) || (p >= 40 && p <= 47) || (p >= 90 && p <= 97) ||
                           (p >= 100 && p <= 107)) kind["16"] = 1
              } }
            END { for (k in kind) printf " %s", k }' | tr ' ' '\n' | sort | tr '\n' ' ')
        echo "$name:${seen% }"
    done
    ;;
esac
