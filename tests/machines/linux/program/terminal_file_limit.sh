#!/bin/sh
# `(ulimit -f 20; dorvane --terminal --record-audio a.wav)` on a pseudo-
# terminal: the recording outgrows the file size limit within a second
# (SIGXFSZ is the program's to ignore: the write fails), the intro ends
# after three seconds (210 frames), and it prints how it ended
# ("exit=N"), whether the terminal's stty settings are those it had before
# ("stty=same"), the last two screen sequences it wrote (the cursor shown,
# then the alternate screen left), and what the run left in its folder
# ("left=...").
#   terminal_file_limit.sh DORVANE
set -u
dorvane=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/on_a_terminal.sh"
mkdir "$work/out"
cd "$(dirname "$dorvane")"
start_on_terminal "
  stty -g >$work/before
  (ulimit -f 20; exec $dorvane --terminal --key-after-frames 210 --record-audio $work/out/a.wav)
  echo exit=\$? >$work/ended
  stty -g >$work/after"
finish_on_terminal
cat "$work/ended"
cmp -s "$work/before" "$work/after" && echo stty=same || echo stty=changed
escape=$(printf '\033')
grep -a -o -E "$escape\[\?(1049|25)[hl]" "$work/typescript" | tail -n 2
left=$(ls -A "$work/out" | tr '\n' ' ')
echo "left=${left:-nothing}"
