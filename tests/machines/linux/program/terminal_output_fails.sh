#!/bin/bash
# `dorvane --terminal` with a terminal on standard input (script's) and its
# standard output elsewhere, where writes fail: a full device, or a pipe
# whose reader has gone. Prints how it ended ("exit=N"); its standard error
# comes through as it is.
#   terminal_output_fails.sh DORVANE full|closed-pipe
set -u
dorvane=$1
case $2 in
    full) output='>/dev/full' ;;
    closed-pipe) output='| true' ;;
esac
SDL_AUDIODRIVER=dummy SHELL=/bin/bash script -qfec \
    "'$dorvane' --terminal --key-after-frames 1000000 2>&3 $output; exit \${PIPESTATUS[0]}" /dev/null 3>&2 >/dev/null </dev/null
echo "exit=$?"
