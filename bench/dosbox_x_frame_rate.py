#!/usr/bin/python3
"""dorvane.exe in js-dos's DOSBox-X (the npm package js-dos 8.4.1, backend
dosboxX, installed by scripts/install-deps bench) in headless Chromium, at
each cycles setting given (default 1800), with a Sound Blaster 16 or with
the card given by -n (none: no card):
    bench/dosbox_x_frame_rate.py [-b build] [-n sbtype] [-m module] [-s seconds]
                                 [-o section.key=value...] [cycles...]
For each run it prints the frames a second the emulator hands out, the
scroll speed, and the frames whose band (rows 167-174) stood still, tore
(some rows moved by a pixel, others not) or changed otherwise, over
`seconds` (default 30) after 3 s of a moving band. -o sets any other of
DOSBox-X's settings (as sblaster."dsp busy cycle always"=false or
dosbox.iodelay=0), to see what costs what.

Run by Debian's python3 (as the first line says): it has the Selenium that
drives Chromium."""

import argparse
import shutil
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "machines" / "web"))
import browser  # noqa: E402

EMULATORS = ROOT / ".deps" / "npm" / "node_modules" / "js-dos" / "dist" / "emulators"
EMULATOR_FILES = ["emulators.js", "wdosbox-x.js", "wdosbox-x.wasm", "wlibzip.js", "wlibzip.wasm"]
PAGE_FILES = ["page.html", "band.js"]
WARMUP_SECONDS = 3
SETTINGS = {
    "sdl": {"autolock": "false"},
    "dosbox": {"machine": "svga_s3", "memsize": "16"},
    "cpu": {"core": "normal", "cycles": "fixed {cycles}"},
    "mixer": {"nosound": "false"},
    "sblaster": {"sbtype": "{sbtype}", "sbbase": "220"},
}
AUTOEXEC = "mount c .\nc:\nDORVANE.EXE\n"


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-b", "--build", default="build")
    parser.add_argument("-n", "--sbtype", default="sb16")
    parser.add_argument("-m", "--module")
    parser.add_argument("-s", "--seconds", type=float, default=30)
    parser.add_argument("-o", "--setting", action="append", default=[], metavar="section.key=value")
    parser.add_argument("cycles", nargs="*", type=int, default=[1800])
    return parser.parse_args()


def summary(frames, seconds):
    moved = [frame["moved"] for frame in frames if not frame["torn"] and not frame["changed"]]
    span = frames[-1]["time"] - frames[0]["time"] if len(frames) > 1 else 0
    pixels = sum(shift for shift in moved if shift > 0)
    return {
        "frames": len(frames),
        "fps": (len(frames) - 1) / span if span else 0,
        "speed": pixels / span if span else 0,
        "still": sum(1 for shift in moved if shift == 0),
        "torn": sum(1 for frame in frames if frame["torn"]),
        "changed": sum(1 for frame in frames if frame["changed"]),
        "span": span,
    }


def dosbox_conf(cycles, sbtype, extra):
    settings = {section: dict(values) for section, values in SETTINGS.items()}
    for setting in extra:
        name, _, value = setting.partition("=")
        section, _, key = name.partition(".")
        settings.setdefault(section, {})[key.strip('"')] = value
    lines = []
    for section, values in settings.items():
        lines.append(f"[{section}]")
        lines += [f"{key}={value}".format(cycles=cycles, sbtype=sbtype) for key, value in values.items()]
    return "\n".join(lines) + "\n[autoexec]\n" + AUTOEXEC


def run(folder, cycles, sbtype, seconds, extra):
    conf = dosbox_conf(cycles, sbtype, extra)
    with browser.served(folder) as base, browser.chromium() as driver:
        driver.get(f"{base}/page.html")
        driver.execute_script("runBench(arguments[0], ['DORVANE.EXE', 'TOLVU.MOD'], arguments[1], arguments[2])",
                              conf, WARMUP_SECONDS, seconds)
        browser.wait_for(driver, "window.bench.done", timeout=seconds + WARMUP_SECONDS + 90)
        bench = driver.execute_script("return window.bench")
    if bench["error"]:
        raise SystemExit(f"cycles {cycles}: {bench['error']}")
    return summary(bench["frames"], seconds)


def main():
    options = arguments()
    build = Path(options.build).resolve()
    missing = [name for name in EMULATOR_FILES if not (EMULATORS / name).exists()]
    if missing:
        raise SystemExit(f"no js-dos in {EMULATORS} (scripts/install-deps bench installs it)")
    module = Path(options.module) if options.module else build / "intro" / "tolvu.mod"
    with tempfile.TemporaryDirectory(prefix="dorvane-dosbox-x-") as folder:
        for name in EMULATOR_FILES:
            shutil.copy(EMULATORS / name, folder)
        for name in PAGE_FILES:
            shutil.copy(Path(__file__).parent / "dosbox_x" / name, folder)
        shutil.copy(build / "intro" / "dorvane.exe", Path(folder) / "DORVANE.EXE")
        shutil.copy(module, Path(folder) / "TOLVU.MOD")
        for cycles in options.cycles:
            result = run(folder, cycles, options.sbtype, options.seconds, options.setting)
            settings = "".join(f", {setting}" for setting in options.setting)
            print(f"cycles {cycles}, {options.sbtype}{settings}: {result['fps']:.1f} frames/s, {result['speed']:.1f} px/s, "
                  f"{result['torn']} torn, {result['still']} still, {result['changed']} changed otherwise "
                  f"of {result['frames']} frames over {result['span']:.1f} s", flush=True)


if __name__ == "__main__":
    main()
