#!/bin/sh
# The window and DOSBox (cycles=3000) side by side, each on an Xvfb of its
# own, both at once for the same seconds: CPU, peak memory and first frame
# on screen, and how the window compares with the goals (CPU and first frame
# at most a tenth of DOSBox's, peak memory at most a third).
#   bench/window_against_dosbox.sh [build folder] [seconds]
set -eu
build=${1:-build}
seconds=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
intro=$(cd "$build/intro" && pwd)
watch="$build/bench/screen_watch"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/dosbox.conf" <<CONF
[sdl]
output=surface
[cpu]
core=normal
cycles=3000
[autoexec]
mount c "$intro"
c:
dorvane.exe
CONF
watch=$(cd "$(dirname "$watch")" && pwd)/screen_watch
(cd "$intro" && ./dorvane --headless --key-after-frames 70 --screenshot "$work/picture.png")
(cd "$intro" && "$here/../tests/with_xvfb.sh" "$watch" window "$seconds" "$work/picture.png" ./dorvane --window) \
    >"$work/window" &
HOME="$work" "$here/../tests/with_xvfb.sh" "$watch" dosbox "$seconds" "$work/picture.png" dosbox -conf "$work/dosbox.conf" -noconsole \
    >"$work/dosbox" 2>/dev/null &
wait
cat "$work/window" "$work/dosbox"
awk '
    { for (i = 2; i <= NF; i++) { split($i, kv, "="); v[$1, kv[1]] = kv[2] + 0 } }
    END {
        split("cpu 0.1 peak_rss 0.333 first_frame 0.1", goals, " ")
        for (i = 1; i < 6; i += 2) {
            ratio = v["dosbox", goals[i]] ? v["window", goals[i]] / v["dosbox", goals[i]] : 0
            printf "%s: window/dosbox = %.3f (goal <= %s) %s\n", goals[i], ratio, goals[i + 1],
                   ratio <= goals[i + 1] ? "met" : "MISSED"
        }
    }' "$work/window" "$work/dosbox"
