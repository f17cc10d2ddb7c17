#!/bin/sh
# program_too_big.sh EXE_WRITER MAP: the EXE writer fits a program of one
# byte less than the image, with its budget line, and refuses one a byte
# too big, saying by how much and where the bytes go, leaving no file.
set -u
writer=$1 map=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
image=13005 header=32
head -c $((image - header)) /dev/zero > "$dir/fits.bin"
head -c $((image - header + 1)) /dev/zero > "$dir/big.bin"

"$writer" "$dir/dorvane.exe" "$dir/fits.bin" "$map" > "$dir/out" || { echo "a program that fits was refused"; exit 1; }
case $(cat "$dir/out") in
  "dorvane.exe: program 13005 of 13005 bytes, 0 free ("*) ;;
  *) echo "line: $(cat "$dir/out")"; exit 1 ;;
esac

if "$writer" "$dir/dorvane.exe" "$dir/big.bin" "$map" 2> "$dir/errors"; then
  echo "a program past the picture's offset was written"; exit 1
fi
expected="dorvane.exe: program 13006 bytes, more than the 13005 bytes before the picture (engine "
case $(cat "$dir/errors") in
  "$expected"*) ;;
  *) echo "expected: $expected..."; echo "got: $(cat "$dir/errors")"; exit 1 ;;
esac
if [ -e "$dir/dorvane.exe" ]; then
  echo "an executable was left behind"; exit 1
fi
