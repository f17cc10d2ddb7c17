#!/bin/sh
# Wall time, CPU time and peak memory of recording the whole text cycle
# (3960 frames, 56.5 s of intro) headless to each video format, against the
# intro's own time: bench/video_recording.sh [folder holding dorvane] [runs]
# Each run's line, then per format the median wall time and its share of
# the intro's time (the goal for the MP4: at most 1/20).
set -eu
folder=${1:-build/intro}
runs=${2:-5}
frames=3960
millihertz=$(sed -n 's/^#define VGA_FRAME_MILLIHERTZ \([0-9]*\).*/\1/p' "$(dirname "$0")/../hardware/vga_registers.h")
intro_seconds=$(awk -v f=$frames -v m="$millihertz" 'BEGIN { printf "%.3f", f * 1000 / m }')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$folder"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores; the intro: $intro_seconds s"
for format in mkv mp4 webm; do
    : >"$work/times"
    run=1
    while [ "$run" -le "$runs" ]; do
        /usr/bin/time -f "%e %U %S %M" -o "$work/one" \
            ./dorvane --headless --key-after-frames $frames --record-video "$work/intro.$format"
        read -r wall user system memory <"$work/one"
        size=$(stat -c %s "$work/intro.$format")
        cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
        echo "$format run $run: $wall s wall, $cpu s CPU (user+sys), $((memory / 1024)) MiB peak," \
            "$((size / 1048576)) MiB file, load $(cut -d' ' -f1 /proc/loadavg)"
        echo "$wall" >>"$work/times"
        run=$((run + 1))
    done
    sort -n "$work/times" | awk -v f="$format" -v i="$intro_seconds" '
        { t[NR] = $1 }
        END { m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
              printf "%s: median %.2f s, 1/%.1f of the intro'"'"'s time (range %.2f-%.2f s)\n", f, m, i / m, t[1], t[NR] }'
done
