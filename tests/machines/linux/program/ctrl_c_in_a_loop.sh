#!/bin/bash
# `for ...; do dorvane ...; done` in bash, and Ctrl-C during the first run:
# SIGINT to the loop's process group, as a terminal sends it, once the run
# has taken SIGINT over (the loop starts with SIGINT's default action, as in
# a terminal). Prints how the loop ended ("loop=signal 2": bash stops a loop
# whose command ended by SIGINT, and not one whose command merely exited)
# and how many runs it started ("ran=1"; a second would end at once).
#   ctrl_c_in_a_loop.sh DORVANE
set -u
dorvane=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
setsid env --default-signal=INT bash -c \
    'for frames in 1000000000 1; do echo "$frames" >>"$1"; "$0" --headless --key-after-frames "$frames"; done' \
    "$dorvane" "$work/runs" &
loop=$!
# The run's pid, once it has caught SIGINT (bit 2 of its SigCgt mask).
until run=$(pgrep -x -P "$loop" dorvane) &&
      mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$run/status" 2>/dev/null) &&
      [ $(( 0x$mask >> 1 & 1 )) = 1 ]; do
    kill -0 "$loop" 2>/dev/null || break
    sleep 0.01
done
kill -INT -- "-$loop"
wait "$loop"
status=$?
[ $status -gt 128 ] && echo "loop=signal $((status - 128))" || echo "loop=exit $status"
echo "ran=$(wc -l <"$work/runs")"
