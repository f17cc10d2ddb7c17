#!/usr/bin/env python3
"""The web page measured in headless Chromium:
    bench/web_page.py [build folder, default build]
prints the download size (gzip -9), the time from navigation to the first
frame, the frame rate over 30 s, and the page's CPU beside the window
program's (under Xvfb) over the same 10 s."""

import gzip
import os
import signal
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "web"))
import browser  # noqa: E402

BUILD = Path(sys.argv[1] if len(sys.argv) > 1 else "build").resolve()
WEB_DIR = BUILD / "web"
INTRO_DIR = BUILD / "intro"
DATA_FILES = ["dorvane.exe", "tolvu.mod"]  # embedded in dorvane.js
FPS_SECONDS = 30
CPU_SECONDS = 10
TICKS = os.sysconf("SC_CLK_TCK")


def gzipped(data):
    return len(gzip.compress(data, compresslevel=9))


def report_size():
    total = 0
    for file in sorted(WEB_DIR.iterdir()):
        size = gzipped(file.read_bytes())
        total += size
        print(f"  {file.name:12} {file.stat().st_size:8} bytes, {size:7} gzipped")
    data = sum(gzipped((INTRO_DIR / name).read_bytes()) for name in DATA_FILES if (INTRO_DIR / name).exists())
    print(f"download: {total} bytes gzipped; of it the module and the picture (dorvane.exe) "
          f"{data}; the rest {total - data}")


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except (OSError, IndexError):
            pass
    return total / TICKS


def start_intro(session, base):
    session.navigate(f"{base}/index.html")
    session.wait_for("DorvanePage.state === 'start'")
    session.click("#start-button")
    session.wait_for("DorvanePage.framesShown > 0")


def report_first_frame(base):
    with browser.chromium() as session:
        session.navigate(f"{base}/index.html")
        ready = session.wait_for("DorvanePage.state === 'start' && DorvanePage.readyTime")
        session.click("#start-button")
        first = session.wait_for("DorvanePage.firstFrameTime")
        started = session.execute("return DorvanePage.startTime;")
        print(f"first frame: start screen ready {ready:.1f} ms after navigation; first frame "
              f"{first - started:.1f} ms after the click; {ready + first - started:.1f} ms in all")


def report_frame_rate(base):
    with browser.chromium() as session:
        start_intro(session, base)
        frames0, time0 = session.execute("return [DorvanePage.framesShown, performance.now()];")
        time.sleep(FPS_SECONDS)
        frames1, time1 = session.execute("return [DorvanePage.framesShown, performance.now()];")
        music = session.execute("return DorvanePage.music;")
        rate = (frames1 - frames0) / ((time1 - time0) / 1000)
        print(f"frame rate: {frames1 - frames0} frames in {(time1 - time0) / 1000:.2f} s = {rate:.2f} fps"
              f" (music: {music})")


def report_cpu(base):
    window = subprocess.Popen(["xvfb-run", "-a", str(INTRO_DIR / "dorvane"), "--window"], cwd=INTRO_DIR,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with browser.chromium() as session:
            start_intro(session, base)
            page_processes = browser.descendants(os.getpid())
            window_processes = [pid for pid in browser.descendants(window.pid)
                                if Path(f"/proc/{pid}/comm").read_text().strip() == "dorvane"]
            page0, window0 = cpu_seconds(page_processes), cpu_seconds(window_processes)
            time.sleep(CPU_SECONDS)
            page1, window1 = cpu_seconds(page_processes), cpu_seconds(window_processes)
        print(f"CPU over {CPU_SECONDS} s: page (all Chromium processes) {page1 - page0:.2f} s "
              f"({100 * (page1 - page0) / CPU_SECONDS:.1f}% of a core); window program under Xvfb "
              f"{window1 - window0:.2f} s ({100 * (window1 - window0) / CPU_SECONDS:.1f}%)")
    finally:
        for pid in browser.descendants(window.pid):
            if Path(f"/proc/{pid}/comm").exists() and Path(f"/proc/{pid}/comm").read_text().strip() == "dorvane":
                os.kill(pid, signal.SIGINT)
        window.wait(timeout=10)


def main():
    report_size()
    with browser.served(str(WEB_DIR)) as base:
        report_first_frame(base)
        report_frame_rate(base)
        report_cpu(base)


if __name__ == "__main__":
    main()
