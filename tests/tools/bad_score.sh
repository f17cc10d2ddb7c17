#!/bin/sh
# bad_score.sh COMPOSER: a score with a fault gets its file and line, a
# failed exit and no module.
set -u
composer=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'title bad\nspeed 6\ntempo 300\n' > "$dir/bad.score"
echo old > "$dir/out.mod"
if "$composer" "$dir/bad.score" "$dir/out.mod" 2> "$dir/errors"; then
  echo "the composer accepted a bad score"; exit 1
fi
expected="$dir/bad.score:3: expected: tempo BPM (32-255)"
if [ "$(cat "$dir/errors")" != "$expected" ]; then
  echo "expected: $expected"; echo "got: $(cat "$dir/errors")"; exit 1
fi
if [ -e "$dir/out.mod" ]; then
  echo "a module was left behind"; exit 1
fi
