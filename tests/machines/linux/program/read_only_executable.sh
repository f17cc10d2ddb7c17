#!/bin/sh
# A read-only dorvane.exe, run by a user who may not write to it, still
# shows the picture: the screen is the same as with a writable copy, and
# differs from a run whose dorvane.exe holds no picture.
#   read_only_executable.sh DORVANE DORVANE_EXE
set -eu
as_nobody=$(dirname "$0")/as_nobody.sh
dorvane=$1
exe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/writable" "$work/read-only" "$work/no-picture"
cp "$exe" "$work/writable/dorvane.exe"
cp "$exe" "$work/read-only/dorvane.exe"
chmod 0444 "$work/read-only/dorvane.exe"
chmod 0777 "$work/read-only"
head -c 13005 "$exe" >"$work/no-picture/dorvane.exe"

# Runs the intro in folder $1 for a few frames, through the command the rest names.
run() {
    folder=$1
    shift
    (cd "$folder" && HOME="$folder" "$@" "$dorvane" --headless --key-after-frames 20 --screenshot screen.png)
}
run "$work/writable"
run "$work/no-picture"
run "$work/read-only" sh "$as_nobody"

cmp -s "$work/writable/screen.png" "$work/read-only/screen.png" || {
    echo "the read-only run shows another screen"
    exit 1
}
if cmp -s "$work/writable/screen.png" "$work/no-picture/screen.png"; then
    echo "the screen looks the same without the picture"
    exit 1
fi
