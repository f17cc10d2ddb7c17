#!/bin/sh
# Runs the headless intro in a fresh folder where one of its files is no
# ordinary file: a FIFO, a device, a folder, or a sparse file of 4 GiB that
# DOS's 32-bit sizes cannot describe. The other file, if it is not the odd
# one, is the built one. Exits with the intro's code.
#   odd_file.sh DORVANE dorvane.exe|tolvu.mod fifo|device|folder|4gib
set -u
dorvane=$1
odd=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for built in dorvane.exe tolvu.mod; do
    [ "$built" = "$odd" ] || cp "$(dirname "$dorvane")/$built" "$work/"
done
case $3 in
    fifo) mkfifo "$work/$odd" ;;
    device) ln -s /dev/zero "$work/$odd" ;;
    folder) mkdir "$work/$odd" ;;
    4gib) truncate -s 4G "$work/$odd" ;;
esac
cd "$work" && "$dorvane" --headless --key-after-frames 8
