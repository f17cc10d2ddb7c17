#!/bin/sh
# Wall time of one full cycle of both texts (3960 frames) in the headless
# host program: bench/headless_cycle.sh [folder holding dorvane]
set -eu
folder=${1:-build/intro}
cd "$folder"
command="./dorvane --headless --key-after-frames 3960"
if command -v hyperfine >/dev/null; then
    exec hyperfine --warmup 2 --runs 20 "$command"
fi
for run in 1 2 3 4 5 6 7 8 9 10; do
    /usr/bin/time -f "run $run: %e s wall, %U s user" $command
done
