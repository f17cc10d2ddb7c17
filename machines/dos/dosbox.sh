#!/bin/sh
# make dosbox: dorvane.exe in a DOSBox window, or one line that says why not:
# without a display DOSBox falls back to text output and never ends.
#   dosbox.sh --check   that line on standard output where there is no display
#   dosbox.sh CONF      DOSBox with CONF (the line on standard error and
#                       the Linux program's exit code for a front end that
#                       cannot start, where there is no display)
no_display="make dosbox: DOSBox needs a display (DISPLAY or WAYLAND_DISPLAY); without one, watch the intro with build/intro/dorvane --terminal, or --headless --key-after-frames N --screenshot FILE.png"
if [ "$1" = --check ]; then
    [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || echo "$no_display"
    exit 0
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "$no_display" >&2
    exit "$(sed -n 's/.*UnavailableExitCode = \([0-9]*\);.*/\1/p' "$(dirname "$0")/../linux/host_program.h")"
fi
exec dosbox -conf "$1"
