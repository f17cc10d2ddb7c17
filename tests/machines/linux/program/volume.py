#!/usr/bin/env python3
"""--volume scales the music: the same headless run recorded at 100, 50 and 0
percent. 0 is as long as 100 and every sample is silence (the Sound
Blaster's 128); 50 is half as loud as 100 (its RMS within 45-55% of 100's),
never silent.
    volume.py DORVANE WORK_DIR"""
import math
import subprocess
import sys
import wave
from pathlib import Path

dorvane, work = str(Path(sys.argv[1]).resolve()), Path(sys.argv[2])
work.mkdir(parents=True, exist_ok=True)


def recorded(percent):
    path = work / f"volume_{percent}.wav"
    subprocess.run([dorvane, "--headless", "--key-after-frames", "150", f"--volume={percent}",
                    "--record-audio", str(path)], check=True, cwd=Path(dorvane).parent)
    with wave.open(str(path)) as file:
        frames = file.readframes(file.getnframes())
    return [sample - 128 for sample in frames]


def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / len(samples))


full, half, silent = recorded(100), recorded(50), recorded(0)
failures = []
if rms(full) < 4:
    failures.append(f"the music at 100% is all but silent (RMS {rms(full):.1f})")
if len(silent) != len(full) or any(silent):
    failures.append(f"at 0%: {len(silent)} samples, {sum(1 for s in silent if s)} not 0; expected {len(full)}, all 0")
ratio = rms(half) / rms(full) if rms(full) else 0
if not 0.45 <= ratio <= 0.55:
    failures.append(f"at 50% the RMS is {ratio:.1%} of 100%'s")
print("\n".join(failures) or f"RMS at 100%: {rms(full):.1f}, at 50%: {ratio:.1%} of it, at 0%: silent")
sys.exit(1 if failures else 0)
