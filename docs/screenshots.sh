#!/bin/sh
# make screenshots: the pictures the README shows, all in virtual time, so
# that one commit gives the same files: the window's last frame and a short
# animation (headless runs), the terminal view and the web page.
#   screenshots.sh OUT_DIR PROGRAM TERMINAL_CELLS WEB_DIR   (run in the intro's folder)
set -eu
out=$1 program=$2 terminal_cells=$3 web_dir=$4
here=$(cd "$(dirname "$0")" && pwd)
"$program" --headless --no-sound-card --key-after-frames 600 --screenshot "$out/dorvane.png"
"$program" --headless --no-sound-card --key-after-frames 280 --record-video "$out/dorvane.webp"
"$here/terminal_picture.py" "$program" "$terminal_cells" "$out/terminal.png"
"$here/page_picture.py" "$web_dir" "$out/page.png"
