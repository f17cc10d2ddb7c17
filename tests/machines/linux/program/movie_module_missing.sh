#!/bin/sh
# A copy of the program in a folder without its movie module: a video with
# the music is refused before the intro starts, with one line that names the
# file and why the module did not load, status 69, and no file left; a
# module that is no library is named the same way. The animations need no
# module.
#   movie_module_missing.sh DORVANE DORVANE_EXE MODULE_FILE_NAME
set -eu
dorvane=$1
exe=$2
module=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for case in "missing:cannot open shared object file: No such file or directory" "broken:file too short"; do
    kind=${case%%:*}
    reason=${case#*:}
    folder=$work/$kind
    mkdir "$folder"
    cp "$dorvane" "$exe" "$folder/"
    [ "$kind" = missing ] || : >"$folder/$module"
    for extension in mkv mp4 webm; do
        status=0
        (cd "$folder" && ./dorvane --headless --key-after-frames 8 --record-video "run.$extension") \
            >"$work/out" 2>"$work/err" || status=$?
        expected="dorvane: cannot record the video run.$extension: .*$module: $reason"
        if [ "$status" != 69 ] || [ -s "$work/out" ] || [ "$(wc -l <"$work/err")" != 1 ] ||
            ! grep -qx "$expected" "$work/err" || [ -e "$folder/run.$extension" ]; then
            echo "$kind module, run.$extension: status $status, stdout '$(cat "$work/out")', stderr '$(cat "$work/err")'"
            ls "$folder"
            failed=1
        fi
    done
    (cd "$folder" && ./dorvane --headless --key-after-frames 8 --no-sound-card --record-video run.gif) || {
        echo "$kind module: the GIF was not recorded"
        failed=1
    }
done
exit $failed
