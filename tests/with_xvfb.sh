#!/bin/sh
# Runs a command on an X display of its own. Xvfb picks a free display
# number itself (-displayfd), so parallel runs never race for one.
#   tests/with_xvfb.sh command [args...]
set -eu
ready=$(mktemp)
trap 'kill "$server" 2>/dev/null || true; rm -f "$ready"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" 2>/dev/null &
server=$!
for _ in $(seq 200); do
    [ -s "$ready" ] && break
    kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
[ -s "$ready" ] || { echo "Xvfb gave no display" >&2; exit 1; }
DISPLAY=":$(head -n1 "$ready")" "$@"
