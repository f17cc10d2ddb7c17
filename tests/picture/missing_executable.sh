#!/bin/sh
# The host program in a folder without dorvane.exe: the run-time error
# report on standard output, exit code 2.
#   missing_executable.sh DORVANE
set -u
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
out=$("$1" --headless --key-after-frames 1)
code=$?
printf '%s' "$out" | grep -Eq "^Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\.$(printf '\r')$" || {
    echo "unexpected output: $out"
    exit 1
}
[ "$code" -eq 2 ] || { echo "exit code $code, expected 2"; exit 1; }
