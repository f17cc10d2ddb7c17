#!/usr/bin/python3
"""The web page measured in headless Chromium:
    bench/web_page.py [build folder, default build] [--first-frame-only]
prints the download size (gzip -9), the time from navigation to the first
frame over FIRST_FRAME_RUNS fresh browsers, the frame rate over 30 s, and the
page's CPU beside the window program's (under Xvfb) over the same 10 s.

Navigation to the first frame: from the navigation's start (performance's
time origin, before the page is requested from the local server) to the
intro's first frame on the canvas (its putImageData). The start button is
clicked the moment the start screen is ready, by a script the browser runs in the page
before the page's own (so no WebDriver round trip lies in between), and the
time counts all the page does before and after it.

Run by Debian's python3 (as the first line says): it has the Selenium that
drives Chromium."""

import gzip
import os
import signal
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "machines" / "web"))
import browser  # noqa: E402

ARGUMENTS = [argument for argument in sys.argv[1:] if not argument.startswith("--")]
BUILD = Path(ARGUMENTS[0] if ARGUMENTS else "build").resolve()
WEB_DIR = BUILD / "web"
INTRO_DIR = BUILD / "intro"
DATA_FILES = ["dorvane.exe", "tolvu.mod"]  # embedded in dorvane.wasm
# Files of the page a browser never fetches from a server, and why.
NOT_FETCHED = {"dorvane_wasm.js": "only from disk", "LICENSE": "for its readers"}
FPS_SECONDS = 30
CPU_SECONDS = 10
TICKS = os.sysconf("SC_CLK_TCK")


def gzipped(data):
    return len(gzip.compress(data, compresslevel=9))


def report_size():
    """What a browser downloads from a server; the files it never fetches
    (the script that carries the wasm for a page opened from disk, the
    licence) are listed apart."""
    total = 0
    for file in sorted(WEB_DIR.iterdir()):
        size = gzipped(file.read_bytes())
        not_fetched = NOT_FETCHED.get(file.name)
        if not not_fetched:
            total += size
        print(f"  {file.name:16} {file.stat().st_size:8} bytes, {size:7} gzipped"
              + (f" ({not_fetched}, not counted)" if not_fetched else ""))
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


def start_intro(driver, base):
    driver.get(f"{base}/index.html")
    browser.wait_for(driver, "DorvanePage.state === 'start'")
    browser.click(driver, "#start-button")
    browser.wait_for(driver, "DorvanePage.framesShown > 0")


# Run in each new document before the page's scripts: clicks the start
# button as soon as the start screen is ready.
IMMEDIATE_CLICK = """
new MutationObserver((changes, observer) => {
  if (document.body.dataset.state !== "start") return;
  observer.disconnect();
  performance.mark("click");
  document.getElementById("start-button").click();
}).observe(document, {attributes: true, subtree: true, attributeFilter: ["data-state"]});
"""
FIRST_FRAME_RUNS = 10


def first_frame_once(base):
    """Milliseconds from navigation to the start screen, the click and the first frame."""
    with browser.chromium() as driver:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": IMMEDIATE_CLICK})
        driver.get(f"{base}/index.html")
        first = browser.wait_for(driver, "DorvanePage.firstFrameTime")
        ready, click = driver.execute_script(
            "return [DorvanePage.readyTime, performance.getEntriesByName('click')[0].startTime];")
        return ready, click, first


def report_first_frame(base):
    runs = [first_frame_once(base) for _ in range(FIRST_FRAME_RUNS)]
    for ready, click, first in runs:
        print(f"  start screen ready {ready:6.1f} ms, clicked {click:6.1f} ms, first frame {first:6.1f} ms")
    firsts = sorted(first for _, _, first in runs)
    print(f"navigation to first frame over {len(runs)} runs: median {statistics.median(firsts):.1f} ms, "
          f"min {firsts[0]:.1f}, max {firsts[-1]:.1f}")


def report_frame_rate(base):
    with browser.chromium() as driver:
        start_intro(driver, base)
        frames0, time0 = driver.execute_script("return [DorvanePage.framesShown, performance.now()];")
        time.sleep(FPS_SECONDS)
        frames1, time1 = driver.execute_script("return [DorvanePage.framesShown, performance.now()];")
        music = driver.execute_script("return DorvanePage.music;")
        rate = (frames1 - frames0) / ((time1 - time0) / 1000)
        print(f"frame rate: {frames1 - frames0} frames in {(time1 - time0) / 1000:.2f} s = {rate:.2f} fps"
              f" (music: {music})")


def report_cpu(base):
    window = subprocess.Popen(["xvfb-run", "-a", str(INTRO_DIR / "dorvane"), "--window"], cwd=INTRO_DIR,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with browser.chromium() as driver:
            start_intro(driver, base)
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
    first_frame_only = "--first-frame-only" in sys.argv
    if not first_frame_only:
        report_size()
    with browser.served(str(WEB_DIR)) as base:
        report_first_frame(base)
        if not first_frame_only:
            report_frame_rate(base)
            report_cpu(base)


if __name__ == "__main__":
    main()
