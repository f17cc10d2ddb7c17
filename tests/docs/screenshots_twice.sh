#!/bin/sh
# make screenshots twice into folders of the test's own: the same files both
# times, the pictures being taken in virtual time.
#   screenshots_twice.sh SCRATCH SCREENSHOTS_SH PROGRAM TERMINAL_CELLS WEB_DIR
set -eu
scratch=$1
shift
rm -rf "$scratch"
for run in first second; do
    mkdir -p "$scratch/$run"
    "$1" "$scratch/$run" "$2" "$3" "$4"
done
status=0
for picture in dorvane.png dorvane.webp terminal.png page.png; do
    cmp -s "$scratch/first/$picture" "$scratch/second/$picture" || { echo "$picture differs between runs"; status=1; }
done
exit $status
