#!/bin/sh
# Frames per second of dorvane.exe in DOSBox with the music (sbtype=sb16 and
# tolvu.mod, or the module given with -m, played as TOLVU.MOD), headless, at
# each cycles setting given (default 3000), over 263 x 8 frames (30 s): the
# FRAMES helper records a 1024 Hz count at every 8th frame, so each missed
# retrace shows. build/bench/two_word_loops.mod is the module that would
# cost the most if loops' ends cost what their number does.
#   bench/dos_frame_rate.sh [-b build] [-n sbtype] [-m module] [cycles...]
set -eu
build=build
sbtype=sb16
module=
while getopts b:n:m: option; do
    case $option in
        b) build=$OPTARG ;;
        n) sbtype=$OPTARG ;;
        m) module=$OPTARG ;;
        *) exit 64 ;;
    esac
done
[ -n "$module" ] || module=$build/intro/tolvu.mod
# The VGA's frame rate, from the header that names it.
millihertz=$(sed -n 's/^#define VGA_FRAME_MILLIHERTZ \([0-9]*\).*/\1/p' "$(dirname "$0")/../hardware/vga_registers.h")
# The base the build's DOSBox configuration gives the card.
sbbase=$(sed -n 's/^sbbase=//p' "$build"/release/dorvane-*-dos/dosbox.conf)
shift $((OPTIND - 1))
[ $# -gt 0 ] || set -- 3000
key_tests=263
for cycles in "$@"; do
    run=$(mktemp -d)
    mkdir "$run/c"
    cp "$build/intro/dorvane.exe" "$run/c/DORVANE.EXE"
    cp "$module" "$run/c/TOLVU.MOD"
    cp "$build/tests/machines/dos/dosbox/helpers/frames.com" "$run/c/FRAMES.COM"
    cat >"$run/dosbox.conf" <<CONF
[cpu]
core=normal
cycles=$cycles
[mixer]
nosound=true
[sblaster]
sbtype=$sbtype
sbbase=$sbbase
[autoexec]
mount c "$run/c"
c:
FRAMES $key_tests DORVANE.EXE
exit
CONF
    HOME=$run SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 dosbox -conf "$run/dosbox.conf" -noconsole \
        >"$run/dosbox.log" 2>&1
    # One count per line; 8 frames at the VGA's rate are about 117 counts.
    od -An -tu4 -v "$run/c/FRAMES.BIN" | tr -s ' ' '\n' | grep . | awk -v cycles="$cycles" -v millihertz="$millihertz" '
        NR == 1 { first = $1 }
        NR > 1 { frames = int(($1 - previous) * millihertz / 1000 / 1024 + 0.5); missed += frames - 8 }
        { previous = $1; n = NR }
        END { printf "cycles %d: %.2f frames/s over %.1f s, %d retraces missed\n",
                     cycles, 8 * (n - 1) / ((previous - first) / 1024), (previous - first) / 1024, missed }'
    rm -rf "$run"
done
