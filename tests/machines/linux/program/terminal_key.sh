#!/bin/sh
# Runs `dorvane --terminal` on a pseudo-terminal, types "x" once it has taken
# the terminal, and prints what the shell reads afterwards: the key that
# ended the intro must still be waiting for it.
set -u
dorvane=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/on_a_terminal.sh"
start_on_terminal "stty cols 100 rows 30; '$dorvane' --terminal; echo exit=\$?; read -t 10 -r -n 1 key; echo shell-read=\$key"
wait_written "$took_the_terminal"
type_keys x
finish_on_terminal
grep -a -v "^Script " "$work/typescript" | tr -d '\r' | grep -a -o -E '(exit|shell-read)=[a-z0-9]*'
