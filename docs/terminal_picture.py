#!/usr/bin/python3
"""The terminal view as a picture, in virtual time: the frame a headless run
shows after FRAMES frames, in the cells the terminal view draws for it in a
terminal of COLUMNS x ROWS in 24-bit colour (terminal_cells), each cell
CELL_WIDTH x 2 * HALF_HEIGHT pixels: the same picture on every run.

    terminal_picture.py PROGRAM TERMINAL_CELLS OUT.png [COLUMNS ROWS FRAMES]
"""
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image

CELL_WIDTH, HALF_HEIGHT = 6, 6
BACKGROUND = (0, 0, 0)


def frame(program, frames, folder):
    """The frame shown after `frames` frames, as a PNG in `folder`."""
    shot = Path(folder) / "frame.png"
    subprocess.run([program, "--headless", "--no-sound-card", "--key-after-frames", str(frames),
                    "--screenshot", str(shot)], check=True)
    return shot


def draw(cells_text, columns, rows):
    """The terminal's COLUMNS x ROWS cells, the picture's where it stands."""
    lines = cells_text.splitlines()
    _, _, left, top = (int(value) for value in lines[0].split())
    picture = Image.new("RGB", (columns * CELL_WIDTH, rows * 2 * HALF_HEIGHT), BACKGROUND)
    for y, line in enumerate(lines[1:], start=top):
        for x, cell in enumerate(line.split(), start=left):
            upper, lower = (tuple(bytes.fromhex(colour)) for colour in cell.split("/"))
            x0, y0 = x * CELL_WIDTH, y * 2 * HALF_HEIGHT
            picture.paste(upper, (x0, y0, x0 + CELL_WIDTH, y0 + HALF_HEIGHT))
            picture.paste(lower, (x0, y0 + HALF_HEIGHT, x0 + CELL_WIDTH, y0 + 2 * HALF_HEIGHT))
    return picture


def main():
    program, terminal_cells, out = sys.argv[1:4]
    columns, rows, frames = (int(value) for value in sys.argv[4:7]) if len(sys.argv) > 6 else (128, 48, 420)
    with tempfile.TemporaryDirectory() as folder:
        shot = frame(program, frames, folder)
        cells = subprocess.run([terminal_cells, str(shot), str(columns), str(rows)], check=True,
                               capture_output=True, text=True).stdout
    draw(cells, columns, rows).save(out)


if __name__ == "__main__":
    main()
