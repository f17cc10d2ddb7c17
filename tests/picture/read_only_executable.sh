#!/bin/sh
# A read-only dorvane.exe, run by a user who may not write to it, still
# shows the picture: the screen is the same as with a writable copy, and
# differs from a run whose dorvane.exe holds no picture.
#   read_only_executable.sh DORVANE DORVANE_EXE
set -eu
dorvane=$1
exe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/writable" "$work/read-only" "$work/no-picture"
# A copy of the program that another user can reach.
cp "$dorvane" "$work/dorvane"
dorvane=$work/dorvane
cp "$exe" "$work/writable/dorvane.exe"
cp "$exe" "$work/read-only/dorvane.exe"
chmod 0444 "$work/read-only/dorvane.exe"
chmod 0777 "$work/read-only"
head -c 13005 "$exe" >"$work/no-picture/dorvane.exe"

# Runs the intro in folder $1 for a few frames, as the user the rest names.
run() {
    folder=$1
    shift
    (cd "$folder" && HOME="$folder" "$@" "$dorvane" --headless --key-after-frames 20 --screenshot screen.png)
}
run "$work/writable"
run "$work/no-picture"
# Root ignores permission bits: the read-only run is made as user nobody.
if [ "$(id -u)" -eq 0 ]; then
    run "$work/read-only" setpriv --reuid=nobody --regid=nogroup --clear-groups
else
    run "$work/read-only"
fi

cmp -s "$work/writable/screen.png" "$work/read-only/screen.png" || {
    echo "the read-only run shows another screen"
    exit 1
}
if cmp -s "$work/writable/screen.png" "$work/no-picture/screen.png"; then
    echo "the screen looks the same without the picture"
    exit 1
fi
