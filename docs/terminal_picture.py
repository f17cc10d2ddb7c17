#!/usr/bin/python3
"""The terminal view as a picture: the intro run in a tmux pane of its own,
the pane's cells (half blocks in 24-bit colour) captured with their colours
and drawn, each cell CELL_WIDTH x 2 * HALF_HEIGHT pixels.

    terminal_picture.py PROGRAM OUT.png [COLUMNS ROWS SECONDS]
"""
import os
import re
import subprocess
import sys
import time

from PIL import Image

CELL_WIDTH, HALF_HEIGHT = 6, 6
UPPER_HALF = "\u2580"
SEQUENCE = re.compile(r"\x1b\[([0-9;]*)m")
DEFAULT_BACKGROUND = (0, 0, 0)
DEFAULT_FOREGROUND = (192, 192, 192)


def capture(program, columns, rows, seconds):
    """The pane's text with its colours, after `seconds` of the intro."""
    server = ["tmux", "-L", f"dorvane-picture-{os.getpid()}"]
    command = f"{program} --terminal --no-sound-card --key-after-frames 1000000"
    subprocess.run(server + ["-f", "/dev/null", "new-session", "-d", "-x", str(columns), "-y", str(rows),
                             "-e", "COLORTERM=truecolor", command], check=True)
    try:
        time.sleep(seconds)
        return subprocess.run(server + ["capture-pane", "-e", "-p"], check=True,
                              capture_output=True, text=True).stdout
    finally:
        subprocess.run(server + ["kill-server"], check=False)


def cells(text):
    """Rows of (top, bottom) colours from the captured text."""
    foreground, background = DEFAULT_FOREGROUND, DEFAULT_BACKGROUND
    for line in text.splitlines():
        row, at = [], 0
        for match in list(SEQUENCE.finditer(line)) + [None]:
            end = match.start() if match else len(line)
            for character in line[at:end]:
                row.append((foreground, background) if character == UPPER_HALF else (background, background))
            if not match:
                break
            at = match.end()
            foreground, background = apply(match.group(1), foreground, background)
        yield row


def apply(parameters, foreground, background):
    """The pen after an SGR sequence: resets and 24-bit colours."""
    values = [int(value) for value in parameters.split(";") if value] or [0]
    i = 0
    while i < len(values):
        if values[i] == 0:
            foreground, background = DEFAULT_FOREGROUND, DEFAULT_BACKGROUND
        elif values[i] in (38, 48) and values[i + 1:i + 2] == [2]:
            colour = tuple(values[i + 2:i + 5])
            if values[i] == 38:
                foreground = colour
            else:
                background = colour
            i += 4
        i += 1
    return foreground, background


def draw(rows, columns):
    picture = Image.new("RGB", (columns * CELL_WIDTH, len(rows) * 2 * HALF_HEIGHT), DEFAULT_BACKGROUND)
    for y, row in enumerate(rows):
        for x, (top, bottom) in enumerate(row[:columns]):
            left, upper = x * CELL_WIDTH, y * 2 * HALF_HEIGHT
            picture.paste(top, (left, upper, left + CELL_WIDTH, upper + HALF_HEIGHT))
            picture.paste(bottom, (left, upper + HALF_HEIGHT, left + CELL_WIDTH, upper + 2 * HALF_HEIGHT))
    return picture


def main():
    program, out = sys.argv[1:3]
    columns, rows, seconds = (int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])) if len(sys.argv) > 5 \
        else (128, 48, 6)
    draw(list(cells(capture(program, columns, rows, seconds))), columns).save(out)


if __name__ == "__main__":
    main()
