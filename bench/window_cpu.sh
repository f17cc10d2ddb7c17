#!/bin/sh
# CPU the intro costs in its window over 10 seconds under Xvfb, stopped with
# Ctrl-C (SIGINT): bench/window_cpu.sh [folder holding dorvane and dorvane.exe]
set -eu
folder=${1:-build/intro}
cd "$folder"
xvfb-run -a /usr/bin/time -f "%U s user + %S s sys in %e s wall (%P of a core)" \
    timeout --preserve-status -s INT 10 ./dorvane --window || true
