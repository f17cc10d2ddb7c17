#!/bin/sh
# Runs `dorvane --terminal` on a pseudo-terminal, types "x" after half a
# second, and prints what the shell reads afterwards: the key that ended the
# intro must still be waiting for it.
dorvane="$1"
(sleep 0.5; printf x; sleep 2) |
  SHELL=/bin/bash script -qfec "stty cols 100 rows 30; '$dorvane' --terminal; echo exit=\$?; read -t 2 -r -n 1 key; echo shell-read=\$key" /dev/null |
  tr -d '\r' | grep -a -o -E '(exit|shell-read)=[a-z0-9]*'
