#!/bin/sh
# Runs the headless intro in a fresh folder holding its two files, writing an
# output to a target of one kind, and prints how it ended ("exit=N"), whether
# the target is as it was before ("target=same" or "target=changed", through
# a link), the names the run left in the folder that were not there before
# ("left=...") and, where the target was a symbolic link, whether it still
# is the same link ("link=kept").
#   output_target.sh DORVANE OPTION KIND
# OPTION: --screenshot, --record-audio, --record-video (a GIF), or
# --record-webp, --record-mkv, --record-mp4, --record-webm (--record-video
# of that format). KIND:
#   old         a file holding "old", which the run replaces
#   full        the same, but no file may grow past 512 bytes (the program
#               ignores SIGXFSZ, so the write fails)
#   module, executable       tolvu.mod or dorvane.exe itself
#   hard-link, symbolic-link another name for tolvu.mod, for dorvane.exe
#   live-link    a link to a file "other" holding "old": followed, "other"
#                is replaced
#   dangling-link            a link to "other", which is not there: followed,
#                "other" is made, as with a live link
#   fifo, folder, device     no regular file (the device a link to /dev/null)
set -u
dorvane=$1
option=$2
kind=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$(dirname "$dorvane")/dorvane.exe" "$(dirname "$dorvane")/tolvu.mod" "$work/"
cd "$work" || exit 1
case $option in
    --screenshot) target=out.png ;;
    --record-audio) target=out.wav ;;
    --record-video) target=out.gif ;;
    --record-webp | --record-mkv | --record-mp4 | --record-webm)
        target=out.${option#--record-} option=--record-video ;;
esac
blocks=unlimited
case $kind in
    old) echo old >"$target" ;;
    full) echo old >"$target"; blocks=1 ;;
    module) target=tolvu.mod ;;
    executable) target=dorvane.exe ;;
    hard-link) ln tolvu.mod "$target" ;;
    symbolic-link) ln -s dorvane.exe "$target" ;;
    live-link) echo old >other; ln -s other "$target" ;;
    dangling-link) ln -s other "$target" ;;
    fifo) mkfifo "$target" ;;
    folder) mkdir "$target" ;;
    device) ln -s /dev/null "$target" ;;
esac
# The target itself (a link as a link), and what a regular file holds.
state() {
    ls -ldi --time-style=+%s.%N "$target"
    [ -f "$target" ] && cksum <"$target"
}
before=$(state)
link_before=$([ -L "$target" ] && ls -ldi --time-style=+%s.%N "$target")
names=$(ls -A)
# sh's ulimit -f counts 512-byte blocks.
(ulimit -f $blocks; exec "$dorvane" --headless --key-after-frames 50 "$option" "$target") 2>/dev/null
echo "exit=$?"
[ "$(state)" = "$before" ] && echo target=same || echo target=changed
left=
for name in $(ls -A); do
    printf '%s\n' "$names" | grep -q -x -F "$name" || left="${left:+$left }$name"
done
echo "left=${left:-nothing}"
if [ -n "$link_before" ]; then
    [ "$(ls -ldi --time-style=+%s.%N "$target")" = "$link_before" ] && echo link=kept || echo link=replaced
fi
