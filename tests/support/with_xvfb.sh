#!/bin/sh
# Runs a command under an X server of its own: Xvfb chooses a free display
# number and says which (-displayfd), so servers started side by side, from
# this tree or another, never race for one as `xvfb-run -a` does. -noreset:
# the server stays up when its last client goes (the default front end looks
# for a display, disconnects, then opens its window).
#   tests/with_xvfb.sh COMMAND [ARGUMENT...]
set -u
work=$(mktemp -d)
mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$work/display" 2>"$work/log" &
server=$!
read -r display <"$work/display"
if [ -z "$display" ]; then
    cat "$work/log" >&2
    rm -rf "$work"
    exit 70
fi
DISPLAY=:$display "$@"
status=$?
kill "$server"
wait "$server"
rm -rf "$work"
exit $status
