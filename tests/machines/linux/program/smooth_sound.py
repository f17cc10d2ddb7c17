#!/usr/bin/env python3
"""--smooth-sound: the same headless run recorded with the Sound Blaster's
sound (the default) and the smoother one. The smooth recording is 16-bit
mono at 48000 Hz, the same on every run, as long as the default one, as
loud over time (the loudness of 50 ms windows correlates above 0.98), and
smoother: held at 48000 Hz, the Sound Blaster's samples change from one to
the next by more than twice as much as the interpolated ones do.
    smooth_sound.py DORVANE WORK_DIR"""
import math
import struct
import subprocess
import sys
import wave
from pathlib import Path

dorvane, work = str(Path(sys.argv[1]).resolve()), Path(sys.argv[2])
work.mkdir(parents=True, exist_ok=True)


def recorded(name, *options):
    path = work / f"{name}.wav"
    subprocess.run([dorvane, "--headless", "--key-after-frames", "300", *options, "--record-audio", str(path)],
                   check=True, cwd=Path(dorvane).parent)
    with wave.open(str(path)) as file:
        frames = file.readframes(file.getnframes())
        return file.getnchannels(), file.getsampwidth(), file.getframerate(), frames


channels, width, rate, frames = recorded("default")
assert (channels, width, rate) == (1, 1, 12000), (channels, width, rate)
blaster = [(sample - 128) * 256 for sample in frames]
failures = []
channels, width, rate, frames = recorded("smooth", "--smooth-sound")
if (channels, width, rate) != (1, 2, 48000):
    failures.append(f"the smooth recording has {channels} channels of {width} bytes at {rate} Hz")
if recorded("smooth_again", "--smooth-sound")[3] != frames:
    failures.append("two smooth runs recorded different samples")
smooth = list(struct.unpack(f"<{len(frames) // 2}h", frames))
held = [sample for sample in blaster for _ in range(4)]  # the Sound Blaster's at 48000 Hz
if abs(len(smooth) - len(held)) > 48:
    failures.append(f"{len(smooth)} smooth samples where the default run's make {len(held)}")


def envelope(samples):
    window = 2400
    return [math.sqrt(sum(s * s for s in samples[i:i + window]) / window)
            for i in range(0, len(samples) - window, window)]


def correlation(a, b):
    n = min(len(a), len(b))
    a, b = a[:n], b[:n]
    ma, mb = sum(a) / n, sum(b) / n
    cov = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    return cov / math.sqrt(sum((x - ma) ** 2 for x in a) * sum((y - mb) ** 2 for y in b))


def roughness(samples):
    return sum((b - a) ** 2 for a, b in zip(samples, samples[1:])) / max(1, sum(s * s for s in samples))


loudness = correlation(envelope(smooth), envelope(held))
if loudness < 0.98:
    failures.append(f"the smooth sound's loudness correlates {loudness:.3f} with the Sound Blaster's")
if not roughness(smooth) < roughness(held) / 2:
    failures.append(f"no smoother: {roughness(smooth):.4f} against the Sound Blaster's {roughness(held):.4f}")
print("\n".join(failures) or f"loudness correlation {loudness:.3f}, roughness {roughness(smooth):.4f} "
      f"against {roughness(held):.4f}")
sys.exit(1 if failures else 0)
