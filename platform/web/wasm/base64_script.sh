#!/bin/sh
# base64_script.sh NAME FILE SCRIPT: writes SCRIPT, a JavaScript file that
# defines the constant NAME as FILE's bytes in base64.
set -eu
printf 'const %s = "%s";\n' "$1" "$(base64 -w0 "$2")" > "$3"
