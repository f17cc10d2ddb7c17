#!/bin/sh
# A headless run in a fresh folder holding the intro's two files, writing an
# output; once the program holds its output's file, something happens to it:
#   planted-link  a link to tolvu.mod (to dorvane.exe for a video) is put at
#                 the output's name, then SIGTERM ends the run (which writes
#                 its outputs as any end does)
#   killed        SIGKILL
# Prints whether the intro's files are as before ("intro=same"), what the
# output's name is ("target=link" still the planted link, "target=none")
# and the names the run left that were not there before ("left=..."); the
# program's standard error comes through.
#   output_during_run.sh DORVANE OPTION CASE
# OPTION: --screenshot, --record-audio, or --record-video with FILE.gif,
# .webp or .mkv as --record-webp, --record-mkv.
set -u
dorvane=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
option=$2
case=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$(dirname "$dorvane")/dorvane.exe" "$(dirname "$dorvane")/tolvu.mod" "$work/"
cd "$work" || exit 1
intro=tolvu.mod
case $option in
    --screenshot) target=out.png ;;
    --record-audio) target=out.wav ;;
    --record-video) target=out.gif intro=dorvane.exe ;;
    --record-webp | --record-mkv) target=out.${option#--record-} option=--record-video intro=dorvane.exe ;;
esac
intro_state() { cksum dorvane.exe tolvu.mod; }
before=$(intro_state)
names=$(ls -A)
"$dorvane" --headless --key-after-frames 1000000000 "$option" "$target" &
pid=$!
# Its output's file: a descriptor open on something in this folder that is
# none of the intro's files (a file of no name shows as "#INODE (deleted)").
until ls -l "/proc/$pid/fd" 2>/dev/null | grep -q -e "-> $work/[#.]"; do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
done
case $case in
    planted-link) ln -s "$intro" "$target"; kill -TERM "$pid" ;;
    killed) kill -KILL "$pid" ;;
esac
wait "$pid" 2>/dev/null
[ "$(intro_state)" = "$before" ] && echo intro=same || echo intro=changed
if [ -L "$target" ]; then echo target=link; elif [ -e "$target" ]; then echo target=file; else echo target=none; fi
left=
for name in $(ls -A); do
    [ "$name" = "$target" ] && continue
    printf '%s\n' "$names" | grep -q -x -F "$name" || left="${left:+$left }$name"
done
echo "left=${left:-nothing}"
