#!/bin/sh
# Runs the headless intro with MODULE as its tolvu.mod, in a fresh folder
# beside the built dorvane.exe; exits with the intro's code, its standard
# error as it wrote it.
#   with_module.sh DORVANE MODULE [OPTION...]
set -u
dorvane=$1 module=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$(dirname "$dorvane")/dorvane.exe" "$work/"
cp "$module" "$work/tolvu.mod"
"$dorvane" --headless --key-after-frames 150 --drive "$work" "$@"
