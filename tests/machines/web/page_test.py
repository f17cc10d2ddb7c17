"""The page in headless Chromium, against the host program: run one case as
`page_test.py PageTest.test_name` with WEB_DIR (the built page), WEB_ZIP (the
release's zip of it), HOST_PROGRAM and INTRO_DIR (the host program and the
folder it runs from) set."""

import base64
import os
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import png  # noqa: E402

WEB_DIR = Path(os.environ.get("WEB_DIR", "build/web")).resolve()
WEB_ZIP = Path(os.environ.get("WEB_ZIP", "build/release/dorvane-1.0.0-web.zip")).resolve()
PAGE_FILES = {"index.html", "page.js", "dorvane.css", "dorvane.js", "dorvane.wasm", "dorvane_wasm.js",
              "music.js", "music_engine.js", "dorvane.png", "LICENSE"}
HOST_PROGRAM = Path(os.environ.get("HOST_PROGRAM", "build/intro/dorvane")).resolve()
INTRO_DIR = Path(os.environ.get("INTRO_DIR", "build/intro")).resolve()
RENDER_MUSIC = Path(os.environ.get("RENDER_MUSIC", "build/tests/machines/web/render_music")).resolve()
FRAMES_PER_CHARACTER = 8
INTRO_MIX_RATE = 12000  # what the intro hands PlayerStart
LONGER_THAN_THE_SONG = 130  # seconds: tolvu.mod lasts at most 120 s, then loops

OFFLINE_RENDERING = """
const [module, rate, count, done] = arguments;
const bytes = Uint8Array.from(atob(module), (c) => c.charCodeAt(0));
DorvaneMusic.render(bytes.buffer, rate, count).then((samples) => {
  let text = "";
  for (let i = 0; i < samples.length; i += 0x8000) text += String.fromCharCode(...samples.subarray(i, i + 0x8000));
  done(btoa(text));
}, (error) => done("error: " + error));
"""

CANVAS_RGB = """
const canvas = document.getElementById(arguments[0]);
const rgba = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
let rgb = "";
for (let i = 0; i < rgba.length; i += 4) rgb += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
return [canvas.width, canvas.height, btoa(rgb)];
"""


def host_screenshot(key_after_frames):
    """The host program's last frame with a key after `key_after_frames`."""
    with tempfile.TemporaryDirectory() as folder:
        shot = Path(folder) / "shot.png"
        subprocess.run([HOST_PROGRAM, "--headless", "--key-after-frames", str(key_after_frames),
                        "--screenshot", shot], cwd=INTRO_DIR, check=True, timeout=60)
        return png.read_rgb(shot)


class PageTest(unittest.TestCase):
    def open(self, session, query="clock=virtual", url=None):
        with_query = f"{url}?{query}" if query else url
        session.navigate(with_query)
        session.wait_for("DorvanePage.state === 'start'")

    def canvas(self, session, name="screen"):
        width, height, rgb = session.execute(CANVAS_RGB, name)
        return width, height, base64.b64decode(rgb)

    def end_with_key(self, session, key, after_frames):
        """Waits for `after_frames`, presses `key`; returns the frame it came
        at and the frames shown when the intro ended."""
        session.wait_for(f"DorvanePage.framesShown > {after_frames}")
        session.keys(key, hold_milliseconds=100)
        session.wait_for("DorvanePage.state === 'ended'")
        key_frames, shown = session.execute("return [DorvanePage.keyFrames, DorvanePage.framesShown];")
        self.assertEqual(len(key_frames), 1)
        return key_frames[0], shown

    def assert_same_as_host(self, session, key_frame):
        width, height, rgb = self.canvas(session)
        host_width, host_height, host_rgb = host_screenshot(key_frame)
        self.assertEqual((width, height), (host_width, host_height))
        differing = sum(1 for i in range(0, len(rgb), 3) if rgb[i:i + 3] != host_rgb[i:i + 3])
        self.assertEqual(differing, 0, f"pixels differing from the host's frame after key frame {key_frame}")

    def test_last_frame_equals_the_host_programs(self):
        """A key ends the intro at the end of its character, on the same
        frame, pixel for pixel, as the host program; the start click is no
        key; Watch again runs it again from the start."""
        with browser.served(WEB_DIR) as base, browser.chromium() as session:
            self.open(session, url=f"{base}/index.html")
            session.click("#start-button")
            for run in range(2):
                key_frame, shown = self.end_with_key(session, "x", after_frames=3 * FRAMES_PER_CHARACTER)
                self.assertLess(shown - key_frame, FRAMES_PER_CHARACTER, f"run {run}")
                self.assert_same_as_host(session, key_frame)
                session.click("#again")
                session.wait_for("DorvanePage.state === 'running'")

    def test_end_screen_and_watch_again_by_keyboard(self):
        """Start, end and watch again with keys alone; the Space that ended the
        intro does not press Watch again when it is released."""
        with browser.served(WEB_DIR) as base, browser.chromium() as session:
            self.open(session, url=f"{base}/index.html")
            session.keys(browser.ENTER)
            session.wait_for("DorvanePage.state === 'running'")
            self.end_with_key(session, " ", after_frames=FRAMES_PER_CHARACTER)
            session.wait_for("document.activeElement.id === 'again'")
            time.sleep(0.3)
            self.assertEqual(session.execute("return DorvanePage.state;"), "ended")
            self.assertEqual(session.execute("return DorvanePage.exitCode;"), 0)
            self.assertEqual(session.execute(
                "return ['screen', 'text'].map((id) => document.getElementById(id).hidden);"), [True, False])
            _, _, text = self.canvas(session, "text")
            self.assertTrue(any(text), "the end screen shows the prompt")
            session.keys(browser.ENTER)
            session.wait_for("DorvanePage.state === 'running' && DorvanePage.framesShown > 0")

    def test_keys_the_intro_never_sees(self):
        """Shift alone and Alt+Enter (full screen) leave the intro running."""
        with browser.served(WEB_DIR) as base, browser.chromium() as session:
            self.open(session, url=f"{base}/index.html")
            session.click("#start-button")
            session.wait_for("DorvanePage.framesShown > 0")
            session.keys(browser.SHIFT, (browser.ALT, browser.ENTER))
            pressed_at = session.execute("return DorvanePage.framesShown;")
            session.wait_for(f"DorvanePage.framesShown > {pressed_at + 4 * FRAMES_PER_CHARACTER}")
            self.assertEqual(session.execute("return [DorvanePage.state, DorvanePage.keyFrames];"), ["running", []])
            session.wait_for("document.fullscreenElement && document.fullscreenElement.id === 'player'")
            self.end_with_key(session, "q", after_frames=0)

    def test_release_zip_works_from_a_folder_opened_from_disk(self):
        """The zip holds one folder with the page's files; unpacked and opened
        as file:// with the real clock, frames come, the music plays, and a
        key ends the intro."""
        with tempfile.TemporaryDirectory() as unpacked, browser.chromium() as session:
            with zipfile.ZipFile(WEB_ZIP) as archive:
                names = {name for name in archive.namelist() if not name.endswith("/")}
                folder = WEB_ZIP.stem
                self.assertEqual(names, {f"{folder}/{name}" for name in PAGE_FILES})
                archive.extractall(unpacked)
            self.open(session, query=None, url=(Path(unpacked) / folder / "index.html").as_uri())
            session.click("#start-button")
            session.wait_for("DorvanePage.framesShown > 0")
            self.assertEqual(session.execute("return DorvanePage.music;"), "playing")
            key_frame, shown = self.end_with_key(session, "k", after_frames=FRAMES_PER_CHARACTER)
            # In real time a key comes while the machine waits for the next
            # retrace, so the first key test that can see it follows that frame.
            self.assertIn(shown - key_frame, range(1, FRAMES_PER_CHARACTER + 1))
            self.assertEqual(session.execute("return DorvanePage.exitCode;"), 0)

    def test_music_plays_at_the_intros_rate_and_stops_with_it(self):
        """The module plays from PlayerStart at the intro's mix rate; the key
        that ends the intro stops it."""
        with browser.served(WEB_DIR) as base, browser.chromium() as session:
            self.open(session, url=f"{base}/index.html")
            session.click("#start-button")
            session.wait_for(f"DorvanePage.framesShown > {FRAMES_PER_CHARACTER}")
            self.assertEqual(session.execute("return [DorvanePage.music, DorvaneMusic.playing];"), ["playing", True])
            # The browser's audio starts a little after the intro goes on.
            self.assertEqual(session.wait_for("DorvaneMusic.rate"), INTRO_MIX_RATE)
            self.end_with_key(session, "m", after_frames=0)
            self.assertEqual(session.execute("return [DorvanePage.music, DorvaneMusic.playing];"), ["stopped", False])

    def test_worklet_renders_the_module_as_the_host_engine(self):
        """An OfflineAudioContext's rendering of tolvu.mod through the worklet,
        past the loop to the first position, equals the host build of the
        same engine sample for sample."""
        count = INTRO_MIX_RATE * LONGER_THAN_THE_SONG
        module = INTRO_DIR / "tolvu.mod"
        host = subprocess.run([RENDER_MUSIC, module, str(INTRO_MIX_RATE), str(count)], check=True,
                              capture_output=True, timeout=60).stdout
        self.assertEqual(len(host), count)
        self.assertGreater(len(set(host)), 16, "the host's rendering is music, not silence")
        with browser.served(WEB_DIR) as base, browser.chromium() as session:
            self.open(session, url=f"{base}/index.html")
            rendered = session.execute_async(OFFLINE_RENDERING, base64.b64encode(module.read_bytes()).decode(),
                                             INTRO_MIX_RATE, count)
        self.assertFalse(rendered.startswith("error"), rendered)
        page = base64.b64decode(rendered)
        self.assertEqual(len(page), count)
        first = next((i for i in range(count) if page[i] != host[i]), None)
        self.assertIsNone(first, f"the first differing sample is {first}")


if __name__ == "__main__":
    unittest.main()
