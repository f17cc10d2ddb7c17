#!/bin/sh
# A folder as the DOS release unzips, its names in upper case (DORVANE.EXE,
# TOLVU.MOD), the current directory of a dorvane that has no files of its
# own beside it: the intro finds its files there, as DOS does, and no
# output may be one of them, whatever its case.
#   dos_release_folder.sh DORVANE ARGUMENT...
# Runs `dorvane --headless ARGUMENT...` there, beside link.wav, a link to
# TOLVU.MOD, and prints how it ended ("exit=N"), whether the intro's files
# are as before ("intro=same") and the names the run left that were not there
# before ("left=...", link.wav among them).
set -u
here=$(cd "$(dirname "$1")" && pwd)
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/lone" "$work/release"
cp "$here/dorvane" "$work/lone/"
cp "$here/dorvane.exe" "$work/release/DORVANE.EXE"
cp "$here/tolvu.mod" "$work/release/TOLVU.MOD"
cd "$work/release" || exit 1
ln -s TOLVU.MOD link.wav
before=$(cksum DORVANE.EXE TOLVU.MOD)
"$work/lone/dorvane" --headless "$@"
echo "exit=$?"
[ "$(cksum DORVANE.EXE TOLVU.MOD)" = "$before" ] && echo intro=same || echo intro=changed
left=$(ls -A | grep -v -x -e DORVANE.EXE -e TOLVU.MOD | tr '\n' ' ')
echo "left=${left:-nothing}"
