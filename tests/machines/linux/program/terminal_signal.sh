#!/bin/sh
# Runs `dorvane --terminal` on a pseudo-terminal under script, sends it
# signals as how_it_ends.sh does, and prints how it ended ("ended=exit N" or
# "ended=signal N"), whether the terminal's stty settings are those it had
# before ("stty=same"), and the last two screen sequences it wrote (the
# cursor shown, then the alternate screen left).
#   terminal_signal.sh DORVANE SIGNALS
set -u
dorvane=$1
signal=$2
how_it_ends=$(cd "$(dirname "$0")" && pwd)/how_it_ends.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ulimit -c 0
cd "$(dirname "$dorvane")"
(sleep 4; printf '') | SHELL=/bin/sh script -qfec "
  stty -g >$work/before
  $how_it_ends $work/ended $signal $dorvane --terminal
  stty -g >$work/after" "$work/typescript" >/dev/null
cat "$work/ended"
cmp -s "$work/before" "$work/after" && echo stty=same || echo stty=changed
escape=$(printf '\033')
grep -a -o -E "$escape\[\?(1049|25)[hl]" "$work/typescript" | tail -n 2
