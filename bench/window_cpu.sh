#!/bin/sh
# CPU the intro costs in its window over 10 seconds under Xvfb, stopped with
# Ctrl-C (SIGINT), without a sound card, with music for the speakers (silent
# where no audio device opens) and with music rendered into a recording:
# bench/window_cpu.sh [folder holding dorvane, dorvane.exe and tolvu.mod]
set -eu
with_xvfb=$(cd "$(dirname "$0")/../tests/support" && pwd)/with_xvfb.sh
folder=${1:-build/intro}
cd "$folder"
measure() {
    label=$1
    shift
    printf '%-34s' "$label:"
    "$with_xvfb" /usr/bin/time -f "%U s user + %S s sys in %e s wall (%P of a core)" \
        timeout --preserve-status -s INT 10 ./dorvane --window "$@" 2>&1 >/dev/null | tail -n 1 || true
}
measure "no sound card" --no-sound-card
measure "music to the speakers"
measure "music rendered to /dev/null" --record-audio /dev/null
