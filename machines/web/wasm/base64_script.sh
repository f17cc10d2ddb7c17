#!/bin/sh
# base64_script.sh NAME FILE SCRIPT: writes SCRIPT, a JavaScript file that
# defines the constant NAME as FILE's bytes (a Uint8Array), kept in base64.
set -eu
printf 'const %s = Uint8Array.from(atob("%s"), (c) => c.charCodeAt(0));\n' "$1" "$(base64 -w0 "$2")" > "$3"
