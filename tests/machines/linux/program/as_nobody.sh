#!/bin/sh
# Runs a program in the current folder as user nobody when we are root (root
# ignores permission bits), else as ourselves; exits with the program's code.
# nobody may not reach the build tree, so the program runs from a copy in a
# folder of its own under the system's temporary folder.
#   as_nobody.sh PROGRAM [ARGUMENT...]
set -u
program=$1
shift
[ "$(id -u)" -eq 0 ] || exec "$program" "$@"
copy=$(mktemp -d) || exit 1
trap 'rm -rf "$copy"' EXIT
chmod 755 "$copy"
cp "$program" "$copy/" || exit 1
setpriv --reuid=nobody --regid=nogroup --clear-groups "$copy/$(basename "$program")" "$@"
