#!/bin/sh
# Ctrl-Z and fg in the terminal view, as somebody at an interactive bash in
# tmux does them: starts `dorvane --terminal` on a 100x30 pane, directly or
# under a WRAPPER that stays its parent (sh -c, make: Ctrl-Z stops the
# wrapper at once, and the shell takes the terminal back before the view
# has given it back), presses Ctrl-Z, then runs `fg`, then presses Enter to
# end the intro. Prints the pane's state at each step:
#   stopped: screen=normal cursor=shown stty=same view=stopped prompt=yes
#   continued: screen=alternate cursor=hidden picture=whole
#   ended: exit=0 stty=same
# (screen: the alternate screen or not; stty: the settings against those
# before the intro; view: the state of the dorvane process; prompt: the
# shell's prompt shown after its "Stopped", only without a wrapper: a
# wrapper's stop is reported while the view still shows its own screen;
# picture: every row of the pane drawn in half blocks).
#   terminal_stop.sh DORVANE [direct | sh | make]
set -u
dorvane=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
wrapper=${2:-direct}
work=$(mktemp -d)
tmux() { command tmux -S "$work/socket" -f /dev/null "$@"; }
trap 'tmux kill-server 2>/dev/null; rm -rf "$work"' EXIT
columns=100
rows=30
picture_rows=30  # 80 columns of 4:3 half blocks: 30 rows

# Waits up to a minute for `condition` (a shell command) to hold.
wait_for() {
    tries=0
    until eval "$1"; do
        tries=$((tries + 1))
        [ $tries -lt 600 ] || { echo "timed out waiting for: $1"; tmux capture-pane -p -t dorvane | grep -v "^$" | tail -n 5; exit 1; }
        sleep 0.1
    done
}
pane() { tmux display-message -p -t dorvane "$1"; }
screen() { [ "$(pane '#{alternate_on}')" = 1 ] && echo alternate || echo normal; }
cursor() { [ "$(pane '#{cursor_flag}')" = 1 ] && echo shown || echo hidden; }
same() { cmp -s "$work/before" "$1" && echo same || echo changed; }
# Runs a line in the pane's shell and waits for the file it writes.
run() {
    tmux send-keys -t dorvane "$1" Enter
    wait_for "[ -s '$2' ]"
}
half_block_rows() { tmux capture-pane -p -t dorvane | grep -c '▀▀▀▀▀▀▀▀▀▀'; }

tmux new-session -d -s dorvane -x $columns -y $rows -c "$(dirname "$dorvane")" \
    "env -i PATH=/usr/bin:/bin TERM=screen PS1='prompt\$ ' bash --norc --noprofile -i"
wait_for "tmux capture-pane -p -t dorvane | grep -q 'prompt\\$'"
run "stty -g >$work/before" "$work/before"
printf 'run:\n\t%s --terminal\n' "'$dorvane'" >"$work/Makefile"
case $wrapper in
    direct) command="'$dorvane' --terminal" ;;
    sh) command="sh -c '\"\$0\" --terminal; exit \$?' '$dorvane'" ;;
    make) command="make -s -f '$work/Makefile'" ;;
esac
tmux send-keys -t dorvane "$command" Enter
wait_for '[ "$(screen)" = alternate ] && [ "$(half_block_rows)" -ge $picture_rows ]'

view() {
    case $(ps -o stat= -o comm= -t "$(pane '#{pane_tty}')" | awk '$2 == "dorvane" { print $1 }') in
        T*) echo stopped ;; "") echo gone ;; *) echo running ;;
    esac
}
tmux send-keys -t dorvane C-z
wait_for '[ "$(view)" = stopped ] && [ "$(pane "#{pane_current_command}")" = bash ]'
[ $wrapper = direct ] && wait_for "tmux capture-pane -p -t dorvane | grep -q 'Stopped'"
prompt=
if [ $wrapper = direct ]; then
    prompt=" prompt=no"
    tmux capture-pane -p -t dorvane | grep -v '^$' | tail -n 1 | grep -q '^prompt\$' && prompt=" prompt=yes"
fi
state="screen=$(screen) cursor=$(cursor)"
run "stty -g >$work/stopped" "$work/stopped"
echo "stopped: $state stty=$(same "$work/stopped") view=$(view)$prompt"

tmux send-keys -t dorvane fg Enter
wait_for '[ "$(screen)" = alternate ] && [ "$(half_block_rows)" -ge $picture_rows ]'
echo "continued: screen=$(screen) cursor=$(cursor) picture=whole"

tmux send-keys -t dorvane Enter
wait_for '[ "$(screen)" = normal ]'
run "echo \$? >$work/exit; stty -g >$work/after" "$work/after"
echo "ended: exit=$(cat "$work/exit") stty=$(same "$work/after")"
