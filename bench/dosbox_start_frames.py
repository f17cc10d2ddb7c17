#!/usr/bin/python3
"""DOSBox 0.74's own video capture of dorvane.exe's start, frame by frame:
    bench/dosbox_start_frames.py [-b build] [-e dorvane.exe] [-s seconds]
DOSBox (under Xvfb, so that xdotool can press its capture key, Ctrl+Alt+F5)
records from before the program starts until `seconds` (default 4) after;
FFmpeg decodes the capture. DOSBox ignores the display's blank, so whatever
the program draws while the display is off shows in these frames. Prints how
many frames were black, how many showed the picture as the intro shows it,
and how many showed anything else (a picture in colours it was never meant
to be seen in, as while it is being drawn in the card's default palette).

Run by Debian's python3 (as the first line says): it has Pillow."""

import argparse
import os
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from PIL import Image

CAPTURE_KEY = "ctrl+alt+F5"
WINDOW_SECONDS = 20
MATCHING = 0.9   # a frame this much like the last one shows the picture as the intro does
BLACK = 0.001    # at most this share of pixels lit: a black frame
CONF = """[sdl]
usescancodes=false
[dosbox]
captures={captures}
[cpu]
cycles=auto
[mixer]
nosound=true
[sblaster]
sbtype=none
[autoexec]
mount c "{drive}"
c:
pause
DORVANE.EXE
exit
"""


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-b", "--build", default="build")
    parser.add_argument("-e", "--exe", help="the program (default: the build's dorvane.exe)")
    parser.add_argument("-s", "--seconds", type=float, default=4)
    return parser.parse_args()


def xdotool(display, *words):
    return subprocess.run(["xdotool", *words], env={**os.environ, "DISPLAY": display},
                          capture_output=True, text=True, check=False).stdout.strip()


def dosbox_window(display, process):
    deadline = time.monotonic() + WINDOW_SECONDS
    while time.monotonic() < deadline and process.poll() is None:
        window = xdotool(display, "search", "--class", "dosbox")
        if window:
            return window.split()[0]
        time.sleep(0.1)
    raise SystemExit("no DOSBox window")


def capture(exe, folder, seconds):
    drive, captures = folder / "c", folder / "capture"
    drive.mkdir()
    captures.mkdir()
    shutil.copy(exe, drive / "DORVANE.EXE")
    (folder / "dosbox.conf").write_text(CONF.format(captures=captures, drive=drive))
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
    os.close(write_end)
    try:
        with os.fdopen(read_end) as answer:
            display = ":" + answer.readline().strip()  # once the server is ready
        dosbox = subprocess.Popen(["dosbox", "-conf", str(folder / "dosbox.conf"), "-noconsole"],
                                  env={**os.environ, "DISPLAY": display, "HOME": str(folder),
                                       "SDL_AUDIODRIVER": "dummy"},
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = dosbox_window(display, dosbox)
            time.sleep(1)  # at the PAUSE
            xdotool(display, "key", "--window", window, CAPTURE_KEY)
            time.sleep(0.5)
            xdotool(display, "key", "--window", window, "space")  # the program starts
            time.sleep(seconds)
            xdotool(display, "key", "--window", window, CAPTURE_KEY)
            time.sleep(0.5)
            xdotool(display, "key", "--window", window, "space")  # the intro ends
            dosbox.wait(timeout=WINDOW_SECONDS)
        finally:
            if dosbox.poll() is None:
                dosbox.kill()
                dosbox.wait()
    finally:
        xvfb.terminate()
        xvfb.wait()
    videos = sorted(captures.glob("*.avi"))  # a new one at each change of video mode
    if not videos:
        raise SystemExit("DOSBox captured no video")
    frames = []
    for number, video in enumerate(videos):
        folder_of_video = folder / f"frames{number}"
        folder_of_video.mkdir()
        subprocess.run(["ffmpeg", "-loglevel", "error", "-i", str(video), str(folder_of_video / "%05d.png")],
                       check=True)
        frames += sorted(folder_of_video.glob("*.png"))
    # The intro's screen, 320x200: the text mode before and after is not its.
    return [path for path in frames if Image.open(path).size == (320, 200)]


def judge(paths):
    final = Image.open(paths[-1]).convert("RGB")
    reference = list(final.getdata())
    counts = {"black": 0, "as shown": 0, "other": 0}
    others = []
    for index, path in enumerate(paths):
        pixels = list(Image.open(path).convert("RGB").getdata())
        lit = sum(1 for pixel in pixels if pixel != (0, 0, 0)) / len(pixels)
        same = sum(1 for a, b in zip(pixels, reference) if a == b) / len(pixels)
        kind = "black" if lit <= BLACK else "as shown" if same >= MATCHING else "other"
        counts[kind] += 1
        if kind == "other":
            others.append(f"{index + 1} ({lit:.0%} lit, {same:.0%} as shown)")
    return counts, others


def main():
    options = arguments()
    exe = Path(options.exe or Path(options.build) / "intro" / "dorvane.exe").resolve()
    with tempfile.TemporaryDirectory(prefix="dorvane-start-") as folder:
        paths = capture(exe, Path(folder), options.seconds)
        counts, others = judge(paths)
    print(f"{exe.name}: {len(paths)} frames: {counts['black']} black, {counts['as shown']} the picture as "
          f"the intro shows it, {counts['other']} anything else" + (": frames " + ", ".join(others) if others else ""))


if __name__ == "__main__":
    main()
