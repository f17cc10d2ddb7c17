#!/bin/sh
# Runs the headless intro in a fresh folder whose dorvane.exe is no ordinary
# file of the intro's: a FIFO, a device, a folder, or a sparse file of 4 GiB
# that DOS's 32-bit sizes cannot describe; exits with the intro's code.
#   odd_executable.sh DORVANE fifo|device|folder|4gib
set -u
dorvane=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case $2 in
    fifo) mkfifo "$work/dorvane.exe" ;;
    device) ln -s /dev/zero "$work/dorvane.exe" ;;
    folder) mkdir "$work/dorvane.exe" ;;
    4gib) truncate -s 4G "$work/dorvane.exe" ;;
esac
cd "$work" && "$dorvane" --headless --key-after-frames 8
