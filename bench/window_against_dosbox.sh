#!/bin/sh
# The window and DOSBox (cycles=3000) side by side, each on an Xvfb of its
# own, both at once for the same seconds: CPU, peak memory and first frame
# on screen, and how the window compares with the goals (CPU and first frame
# at most a tenth of DOSBox's, peak memory at most a third). With more than
# one run, each run's ratios and then their median and range. WINDOW
# OPTIONS go to the window, as --record-video FILE.mkv for its cost while it
# records (the encoder's work is the same as the F9 key's).
#   bench/window_against_dosbox.sh [build folder] [seconds] [runs] [WINDOW OPTIONS]
set -eu
build=${1:-build}
seconds=${2:-10}
runs=${3:-1}
window_options=${4:-}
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
for run in $(seq "$runs"); do
    (cd "$intro" && "$here/../tests/support/with_xvfb.sh" "$watch" window "$seconds" "$work/picture.png" ./dorvane --window $window_options) \
        >"$work/window" &
    HOME="$work" "$here/../tests/support/with_xvfb.sh" "$watch" dosbox "$seconds" "$work/picture.png" dosbox -conf "$work/dosbox.conf" -noconsole \
        >"$work/dosbox" 2>/dev/null &
    wait
    echo "run $run: $(cat "$work/window") | $(cat "$work/dosbox")"
    cat "$work/window" "$work/dosbox" >>"$work/all"
done
# Each run is a window line and then a DOSBox line: "name key=value...".
awk -v runs="$runs" '
    { for (i = 2; i <= NF; i++) { split($i, kv, "="); v[$1, int((NR - 1) / 2), kv[1]] = kv[2] + 0 } }
    function sort(a, n,   i, j, t) {
        for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    }
    function median(a, n) { return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
    END {
        split("cpu 0.1 peak_rss 0.333 first_frame 0.1", goals, " ")
        for (g = 1; g < 6; g += 2) {
            name = goals[g]
            for (r = 0; r < runs; r++) {
                ratio[r + 1] = v["dosbox", r, name] ? v["window", r, name] / v["dosbox", r, name] : 0
                mine[r + 1] = v["window", r, name]
                theirs[r + 1] = v["dosbox", r, name]
            }
            line = ""
            for (r = 1; r <= runs; r++) line = line sprintf(" %.3f", ratio[r])
            sort(ratio, runs); sort(mine, runs); sort(theirs, runs)
            printf "%s: window/dosbox =%s; median %.3f, range %.3f-%.3f (goal <= %s) %s\n", name, line,
                   median(ratio, runs), ratio[1], ratio[runs], goals[g + 1],
                   ratio[runs] <= goals[g + 1] ? "met in every run" : "MISSED"
            printf "    window median %g (%g-%g), dosbox median %g (%g-%g)\n", median(mine, runs), mine[1],
                   mine[runs], median(theirs, runs), theirs[1], theirs[runs]
        }
    }' "$work/all"
