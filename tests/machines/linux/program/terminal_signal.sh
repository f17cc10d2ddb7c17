#!/bin/sh
# Runs `dorvane --terminal` on a pseudo-terminal, sends it signals as
# how_it_ends.sh does once it has taken the terminal, and prints how it ended
# ("ended=exit N" or "ended=signal N"), whether the terminal's stty settings
# are those it had before ("stty=same"), and the last two screen sequences it
# wrote (the cursor shown, then the alternate screen left).
#   terminal_signal.sh DORVANE SIGNALS
set -u
dorvane=$1
signal=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$here/on_a_terminal.sh"
ulimit -c 0
cd "$(dirname "$dorvane")"
start_on_terminal "
  stty -g >$work/before
  $here/how_it_ends.sh --when $work/taken $work/ended $signal $dorvane --terminal
  stty -g >$work/after"
wait_written "$took_the_terminal"
: >"$work/taken"
finish_on_terminal
cat "$work/ended"
cmp -s "$work/before" "$work/after" && echo stty=same || echo stty=changed
escape=$(printf '\033')
grep -a -o -E "$escape\[\?(1049|25)[hl]" "$work/typescript" | tail -n 2
