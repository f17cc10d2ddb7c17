"""The page in headless Chromium, against the host program: run one case as
`page_test.py PageTest.test_name` with WEB_DIR (the built page), WEB_ZIP (the
release's zip of it), HOST_PROGRAM and INTRO_DIR (the host program and the
folder it runs from) set. The phone's layout case leaves its screenshots in
the current folder."""

import base64
import io
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zipfile
from pathlib import Path

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

WEB_DIR = Path(os.environ.get("WEB_DIR", "build/web")).resolve()
WEB_ZIP = Path(os.environ.get("WEB_ZIP", "build/release/dorvane-1.0.0-web.zip")).resolve()
PAGE_FILES = {"index.html", "page.js", "dorvane.css", "dorvane.js", "dorvane.wasm", "dorvane_wasm.js",
              "music.js", "music_engine.js", "dorvane-32.png", "dorvane-256.png", "LICENSE"}
BESIDE_THE_PAGE = "LICENSE"  # for its readers; the page asks for it never
ICONS = {"dorvane-32.png", "dorvane-256.png"}  # the tab's and the home screen's
INTROS_FILES = {"dorvane.wasm", "dorvane_wasm.js", "dorvane.js"}
FROM_DISK_ONLY = "dorvane_wasm.js"  # dorvane.wasm's bytes for a page that can fetch no file
SERVED_ONLY = "dorvane.wasm"
HOST_PROGRAM = Path(os.environ.get("HOST_PROGRAM", "build/intro/dorvane")).resolve()
INTRO_DIR = Path(os.environ.get("INTRO_DIR", "build/intro")).resolve()
RENDER_MUSIC = Path(os.environ.get("RENDER_MUSIC", "build/tests/machines/web/render_music")).resolve()
FRAMES_PER_CHARACTER = 8
FRAMES_PER_SECOND = 70
INTRO_MIX_RATE = 12000  # what the intro hands PlayerStart
LONGER_THAN_THE_SONG = 130  # seconds: tolvu.mod lasts at most 120 s, then loops
SCREEN_WIDTH, SCREEN_HEIGHT = 320, 200
BAND_TOP, BAND_ROWS = 167, 8  # the scroller's rows
NEW_COLUMNS = 2  # at the band's right end: where each glyph column is drawn, and the one it leaves
# Chromium warns of a preloaded file left unused a few seconds after the load.
UNUSED_PRELOAD_SECONDS = 4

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

# The end screen with its cursor shown, whatever the blink's phase.
END_SCREEN_RGB = "Module._DrawEndScreen(1);" + CANVAS_RGB

# Run before the page's own scripts: notes the event being handled when the
# page makes or resumes an AudioContext, where browsers that refuse autoplay
# let it sound only inside a user's gesture.
AUDIO_GESTURES = """
window.audioGestures = [];
const note = (call) => audioGestures.push([call, window.event ? window.event.type : null]);
const resume = AudioContext.prototype.resume;
AudioContext.prototype.resume = function () { note("resume"); return resume.call(this); };
window.AudioContext = class extends AudioContext {
  constructor(...options) { note("create"); super(...options); }
};
"""

TWO_CLOSE_FRAMES = f"""
const [atLeast, done] = arguments;
const read = () => [DorvanePage.framesShown, (function () {{{CANVAS_RGB}}})("screen")];
const first = read();
const channel = new MessageChannel();
channel.port1.onmessage = () => {{
  if (DorvanePage.framesShown >= first[0] + atLeast) done([first, read()]);
  else channel.port2.postMessage(0);
}};
channel.port2.postMessage(0);
"""

RECTANGLE = "return document.getElementById(arguments[0]).getBoundingClientRect().toJSON();"

# The phone, as browser.PHONE has it upright, and turned.
UPRIGHT = (browser.PHONE["deviceMetrics"]["width"], browser.PHONE["deviceMetrics"]["height"])
SIDEWAYS = UPRIGHT[::-1]
PHONE_PIXEL_RATIO = browser.PHONE["deviceMetrics"]["pixelRatio"]

# How near a box's size must come to the one expected, in CSS pixels:
# Chromium lays boxes out in 1/64 of one, and rounds each box on its own.
LAYOUT_SLACK = 0.1

# The ways of pressing a key on the intro's frame, by WebDriver's pointers.
POINTER_KINDS = ["mouse", "pen", "touch"]


def cut(path):
    """Keeps the first half of the file."""
    data = path.read_bytes()
    path.write_bytes(data[:len(data) // 2])


def randomised(path):
    """The file's bytes replaced by as many random ones."""
    path.write_bytes(random.Random(path.name).randbytes(path.stat().st_size))


# A copy of the page with one file missing or damaged, opened served or from
# disk, and the start of the one line that says why.
SERVED, FROM_DISK = "served", "from disk"
RELOAD = "; reload the page"
UNPACK = "; unpack the page's zip again"
LOAD_FAILURES = [
    ("dorvane.wasm", Path.unlink, SERVED, "dorvane.wasm did not load (HTTP 404", RELOAD),
    ("dorvane.wasm", cut, SERVED, "dorvane.wasm is damaged", RELOAD),
    ("dorvane.wasm", randomised, SERVED, "dorvane.wasm is damaged", RELOAD),
    ("dorvane.js", Path.unlink, SERVED, "dorvane.js did not load", RELOAD),
    ("dorvane.js", cut, SERVED, "dorvane.js is damaged", RELOAD),
    ("page.js", Path.unlink, SERVED, "page.js did not load", RELOAD),
    ("page.js", cut, SERVED, "page.js is damaged", RELOAD),
    ("dorvane_wasm.js", Path.unlink, FROM_DISK, "dorvane_wasm.js did not load", UNPACK),
    ("dorvane_wasm.js", cut, FROM_DISK, "dorvane_wasm.js is damaged", UNPACK),
    ("dorvane.js", cut, FROM_DISK, "dorvane.js is damaged", UNPACK),
]

# The music's failures: a file of the page changed, or a script run before
# the page's own; what the message line then says.
REFUSED_AUDIO_CONTEXT = """
window.AudioContext = class {
  constructor() { throw new DOMException("no audio device", "NotSupportedError"); }
};
"""
REFUSED_WORKLET = """
AudioWorklet.prototype.addModule = () => Promise.reject(new DOMException("refused", "AbortError"));
"""
ANOTHER_BROWSER = "; another browser or sound device may play it."
MUSIC_FAILURES = [
    ("music_engine.js missing", "music_engine.js", Path.unlink, None, "music_engine.js did not load", RELOAD),
    ("music_engine.js cut", "music_engine.js", cut, None, "music_engine.js is damaged", RELOAD),
    ("music.js missing", "music.js", Path.unlink, None, "music.js did not load", RELOAD),
    ("music.js cut", "music.js", cut, None, "music.js is damaged", RELOAD),
    ("the AudioContext refused", None, None, REFUSED_AUDIO_CONTEXT, "the browser cannot play sound at 12000 Hz",
     ANOTHER_BROWSER),
    ("the worklet refused", None, None, REFUSED_WORKLET, "the browser refused the music's worklet", ANOTHER_BROWSER),
]


def page_copy(root, name, file=None, damage=None):
    """A copy of the built page in root/name, `file` in it damaged by `damage`."""
    folder = Path(root) / name.replace(" ", "_")
    shutil.copytree(WEB_DIR, folder)
    if file:
        damage(folder / file)
    return folder


def host_screenshot(key_after_frames):
    """The host program's last frame with a key after `key_after_frames`."""
    with tempfile.TemporaryDirectory() as folder:
        shot = Path(folder) / "shot.png"
        subprocess.run([HOST_PROGRAM, "--headless", "--key-after-frames", str(key_after_frames),
                        "--screenshot", shot], cwd=INTRO_DIR, check=True, timeout=60)
        with Image.open(shot) as image:
            return image.width, image.height, image.convert("RGB").tobytes()


def canvas(driver, name="screen", script=CANVAS_RGB):
    width, height, rgb = driver.execute_script(script, name)
    return width, height, base64.b64decode(rgb)


def band_shift(before, after):
    """How many pixels the scroller's band moved left from `before` to
    `after` (two frames' RGB), judged by the columns both show (not the
    last ones, where new glyph columns come in); None when none explains
    it, or when the band shows nothing to tell a shift by."""
    def band(rgb):
        return [rgb[row * SCREEN_WIDTH * 3:(row + 1) * SCREEN_WIDTH * 3] for row in range(BAND_TOP, BAND_TOP + BAND_ROWS)]
    old, new = band(before), band(after)
    if len(set(b"".join(old))) < 2:
        return None
    for shift in range(SCREEN_WIDTH // 2):
        kept = (SCREEN_WIDTH - shift - NEW_COLUMNS) * 3
        if all(a[shift * 3:shift * 3 + kept] == b[:kept] for a, b in zip(old, new)):
            return shift
    return None


class PageTest(unittest.TestCase):
    def open(self, driver, query="clock=virtual", url=None):
        driver.get(f"{url}?{query}" if query else url)
        browser.wait_for(driver, "DorvanePage.state === 'start'")

    def state(self, driver):
        return driver.execute_script("return DorvanePage.state;")

    def wait_for_frames(self, driver, frames):
        browser.wait_for(driver, f"DorvanePage.framesShown > {frames}")

    def end_with(self, driver, press, after_frames):
        """Waits for `after_frames`, presses; returns the frame the press came
        at and the frames shown when the intro ended."""
        self.wait_for_frames(driver, after_frames)
        press()
        browser.wait_for(driver, "DorvanePage.state === 'ended'")
        key_frames, shown = driver.execute_script("return [DorvanePage.keyFrames, DorvanePage.framesShown];")
        self.assertEqual(len(key_frames), 1)
        return key_frames[0], shown

    def end_with_key(self, driver, key, after_frames):
        return self.end_with(driver, lambda: browser.keys(driver, key, hold_milliseconds=100), after_frames)

    def assert_same_as_host(self, driver, key_frame):
        width, height, rgb = canvas(driver)
        host_width, host_height, host_rgb = host_screenshot(key_frame)
        self.assertEqual((width, height), (host_width, host_height))
        differing = sum(1 for i in range(0, len(rgb), 3) if rgb[i:i + 3] != host_rgb[i:i + 3])
        self.assertEqual(differing, 0, f"pixels differing from the host's frame after key frame {key_frame}")

    def assert_quiet(self, driver, where):
        messages = [(level, text) for level, text in browser.console(driver) if level in ("WARNING", "SEVERE")]
        self.assertEqual(messages, [], f"console errors and warnings {where}")

    def test_last_frame_equals_the_host_programs(self):
        """A key ends the intro at the end of its character, on the same
        frame, pixel for pixel, as the host program; the start click is no
        key; Watch again runs it again from the start."""
        with browser.served(WEB_DIR) as base, browser.chromium() as driver:
            self.open(driver, url=f"{base}/index.html")
            browser.click(driver, "#start-button")
            for run in range(2):
                key_frame, shown = self.end_with_key(driver, "x", after_frames=3 * FRAMES_PER_CHARACTER)
                self.assertLess(shown - key_frame, FRAMES_PER_CHARACTER, f"run {run}")
                self.assert_same_as_host(driver, key_frame)
                browser.click(driver, "#again")
                browser.wait_for(driver, "DorvanePage.state === 'running'")

    def test_end_screen_and_watch_again_by_keyboard(self):
        """Start, end and watch again with keys alone; the Space that ended the
        intro does not press Watch again when it is released."""
        with browser.served(WEB_DIR) as base, browser.chromium() as driver:
            self.open(driver, url=f"{base}/index.html")
            browser.keys(driver, browser.ENTER)
            browser.wait_for(driver, "DorvanePage.state === 'running'")
            self.end_with_key(driver, " ", after_frames=FRAMES_PER_CHARACTER)
            browser.wait_for(driver, "document.activeElement.id === 'again'")
            browser.settle(driver)
            self.assertEqual(self.state(driver), "ended")
            self.assertEqual(driver.execute_script("return DorvanePage.exitCode;"), 0)
            self.assertEqual(driver.execute_script(
                "return ['screen', 'text'].map((id) => document.getElementById(id).hidden);"), [True, False])
            _, _, text = canvas(driver, "text")
            self.assertTrue(any(text), "the end screen shows the prompt")
            browser.keys(driver, browser.ENTER)
            browser.wait_for(driver, "DorvanePage.state === 'running' && DorvanePage.framesShown > 0")

    def test_keys_the_intro_never_sees(self):
        """Shift alone and Alt+Enter (full screen) leave the intro running."""
        with browser.served(WEB_DIR) as base, browser.chromium() as driver:
            self.open(driver, url=f"{base}/index.html")
            browser.click(driver, "#start-button")
            self.wait_for_frames(driver, 0)
            browser.keys(driver, browser.SHIFT, (browser.ALT, browser.ENTER))
            pressed_at = driver.execute_script("return DorvanePage.framesShown;")
            self.wait_for_frames(driver, pressed_at + 4 * FRAMES_PER_CHARACTER)
            self.assertEqual(driver.execute_script("return [DorvanePage.state, DorvanePage.keyFrames];"),
                             ["running", []])
            browser.wait_for(driver, "document.fullscreenElement && document.fullscreenElement.id === 'player'")
            self.end_with_key(driver, "q", after_frames=0)

    def test_start_screen_starts_on_a_click_anywhere_and_on_enter(self):
        """A click on any part of the start screen, or on the black around
        it, starts the intro, as does Enter, on the focused button or with
        nothing focused; the gesture that starts it is not its key."""
        ways = {
            "a click on the start screen's corner": lambda driver: browser.press(
                driver, "#start", "mouse", offset=self.corner(driver, "#start")),
            "a click on the black beside the frame": lambda driver: browser.press(
                driver, "#player", "mouse", offset=self.beside_the_frame(driver)),
            "a click on the button": lambda driver: browser.click(driver, "#start-button"),
            "Enter on the focused button": lambda driver: browser.keys(driver, browser.ENTER),
            "Enter with nothing focused": lambda driver: (
                driver.execute_script("document.activeElement.blur();"), browser.keys(driver, browser.ENTER)),
        }
        with browser.served(WEB_DIR) as base, browser.chromium() as driver:
            for way, start in ways.items():
                with self.subTest(way):
                    self.open(driver, url=f"{base}/index.html")
                    start(driver)
                    browser.wait_for(driver, "DorvanePage.state === 'running'")
                    self.wait_for_frames(driver, 2 * FRAMES_PER_CHARACTER)
                    self.assertEqual(driver.execute_script("return [DorvanePage.state, DorvanePage.keyFrames];"),
                                     ["running", []])

    def two_close_frames(self, driver):
        """The frames shown and the canvas's RGB, read twice, a few of the
        virtual clock's frames apart (the page's turns between them)."""
        reads = driver.execute_async_script(TWO_CLOSE_FRAMES, 2 * FRAMES_PER_CHARACTER)
        return [(shown, base64.b64decode(rgb)) for shown, (_, _, rgb) in reads]

    def rectangle(self, driver, element_id):
        return driver.execute_script(RECTANGLE, element_id)

    def beside_the_frame(self, driver):
        """An offset from the player's centre to a point near its top right,
        where the page shows neither the frame nor a control."""
        player = self.rectangle(driver, "player")
        offset = (player["width"] // 2 - 4, -player["height"] // 2 + 4)
        self.assertEqual(driver.execute_script(
            "return document.elementFromPoint(...arguments).id;",
            player["width"] // 2 + offset[0], player["height"] // 2 + offset[1]), "player")
        return offset

    def corner(self, driver, selector):
        """An offset from the element's centre to a point near its top left."""
        rectangle = self.rectangle(driver, selector.lstrip("#"))
        return (-rectangle["width"] // 2 + 4, -rectangle["height"] // 2 + 4)

    def test_a_press_on_the_frame_is_the_enter_key(self):
        """A press of a mouse, a pen or a finger on the frame ends the intro
        as the Enter key does: at the end of its character, on the host's
        frame, and the end screen shows what DOS shows for Enter; another
        key leaves another end screen."""
        presses = {"Enter": lambda driver: browser.keys(driver, browser.ENTER, hold_milliseconds=100),
                   "x": lambda driver: browser.keys(driver, "x", hold_milliseconds=100)}
        for kind in POINTER_KINDS:
            presses[kind] = lambda driver, kind=kind: browser.press(driver, "#screen", kind)
        end_screens = {}
        with browser.served(WEB_DIR) as base, browser.chromium() as driver:
            self.open(driver, url=f"{base}/index.html")
            browser.click(driver, "#start-button")
            for name, press in presses.items():
                with self.subTest(name):
                    key_frame, shown = self.end_with(driver, lambda: press(driver), 3 * FRAMES_PER_CHARACTER)
                    self.assertLess(shown - key_frame, FRAMES_PER_CHARACTER)
                    self.assert_same_as_host(driver, key_frame)
                    end_screens[name] = canvas(driver, "text", END_SCREEN_RGB)
                    browser.click(driver, "#again")
                    browser.wait_for(driver, "DorvanePage.state === 'running'")
        for kind in POINTER_KINDS:
            self.assertEqual(end_screens[kind], end_screens["Enter"], f"the end screen after a {kind} press")
        self.assertNotEqual(end_screens["x"], end_screens["Enter"])

    def test_mute_and_full_screen_buttons(self):
        """The mute button silences the worklet's output (its analyser reads
        0) and brings it back, and the music of the next run starts muted;
        each button's label says what a press does; pressing them is never
        the intro's key, nor is a key after it a press of them."""
        with browser.served(WEB_DIR) as base, browser.chromium() as driver:
            self.open(driver, query=None, url=f"{base}/index.html")
            browser.click(driver, "#start-button")
            labels = "return ['mute', 'fullscreen'].map((id) => document.getElementById(id).textContent);"
            self.assertEqual(driver.execute_script(labels), ["Mute", "Full screen"])
            browser.wait_for(driver, "DorvaneMusic.level() > 0")
            browser.press(driver, "#mute", "mouse")
            self.assertEqual(driver.execute_script(labels), ["Unmute", "Full screen"])
            browser.wait_for(driver, "DorvaneMusic.level() === 0")
            self.assert_silent(driver)
            browser.press(driver, "#mute", "mouse")
            self.assertEqual(driver.execute_script(labels), ["Mute", "Full screen"])
            browser.wait_for(driver, "DorvaneMusic.level() > 0")

            browser.press(driver, "#fullscreen", "touch")
            browser.wait_for(driver, "document.fullscreenElement")
            self.assertEqual(driver.execute_script(labels), ["Mute", "Exit full screen"])
            browser.press(driver, "#fullscreen", "mouse")
            browser.wait_for(driver, "!document.fullscreenElement")
            self.assertEqual(driver.execute_script(labels), ["Mute", "Full screen"])

            browser.press(driver, "#mute", "mouse")
            browser.wait_for(driver, "DorvaneMusic.level() === 0")
            self.assertEqual(driver.execute_script("return [DorvanePage.state, DorvanePage.keyFrames];"),
                             ["running", []])
            # Space presses a focused button when it is released.
            self.end_with_key(driver, " ", after_frames=0)
            browser.settle(driver)
            self.assertEqual(driver.execute_script(labels), ["Unmute", "Full screen"])
            browser.click(driver, "#again")
            browser.wait_for(driver, "DorvaneMusic.level() !== null")
            self.assert_silent(driver)

    def assert_silent(self, driver, samples=10, interval=0.05):
        for _ in range(samples):
            self.assertEqual(driver.execute_script("return DorvaneMusic.level();"), 0)
            time.sleep(interval)

    def test_console_is_quiet_from_disk_and_from_a_server(self):
        """Opened from disk the page asks only for its own files, never for
        dorvane.wasm, and logs nothing; served it fetches dorvane.wasm once
        (its preload is what the runtime uses) and no other file, and logs
        no error or warning. Both over a run, its end and a second run."""
        with browser.served(WEB_DIR) as base, browser.chromium() as driver:
            for where, folder in [("from disk", WEB_DIR.as_uri()), ("served", base)]:
                with self.subTest(where):
                    self.open(driver, query=None, url=f"{folder}/index.html")
                    browser.click(driver, "#start-button")
                    self.end_with_key(driver, "e", after_frames=UNUSED_PRELOAD_SECONDS * FRAMES_PER_SECOND)
                    browser.click(driver, "#again")
                    self.end_with_key(driver, "e", after_frames=FRAMES_PER_CHARACTER)
                    requested = [url.removeprefix(f"{folder}/") for url in browser.requested_urls(driver)]
                    unexpected = FROM_DISK_ONLY if where == "served" else SERVED_ONLY
                    self.assertEqual(set(requested), PAGE_FILES - {BESIDE_THE_PAGE, unexpected},
                                     f"files requested {where}")
                    if where == "served":
                        self.assertEqual(requested.count(SERVED_ONLY), 1)
                        self.assert_quiet(driver, where)
                    else:
                        self.assertEqual(browser.console(driver), [], "the console from disk")

    def test_release_zip_works_from_a_folder_opened_from_disk(self):
        """The zip holds one folder with the page's files; unpacked and opened
        as file:// with the real clock, frames come, the music plays, and a
        key ends the intro."""
        with tempfile.TemporaryDirectory() as unpacked, browser.chromium() as driver:
            with zipfile.ZipFile(WEB_ZIP) as archive:
                names = {name for name in archive.namelist() if not name.endswith("/")}
                folder = WEB_ZIP.stem
                self.assertEqual(names, {f"{folder}/{name}" for name in PAGE_FILES})
                archive.extractall(unpacked)
            self.open(driver, query=None, url=(Path(unpacked) / folder / "index.html").as_uri())
            browser.click(driver, "#start-button")
            self.wait_for_frames(driver, 0)
            browser.wait_for(driver, "DorvanePage.music === 'playing'")
            key_frame, shown = self.end_with_key(driver, "k", after_frames=FRAMES_PER_CHARACTER)
            # In real time a key comes while the machine waits for the next
            # retrace, so the first key test that can see it follows that
            # frame; a busy host may let retraces pass unseen, so the intro's
            # next key test can come more than a character's frames later.
            self.assertGreaterEqual(shown - key_frame, 1)
            self.assertEqual(driver.execute_script("return DorvanePage.exitCode;"), 0)

    def test_music_plays_at_the_intros_rate_and_stops_with_it(self):
        """The module plays from PlayerStart at the intro's mix rate (the page
        says it plays once it sounds); the key that ends the intro stops it."""
        with browser.served(WEB_DIR) as base, browser.chromium() as driver:
            self.open(driver, url=f"{base}/index.html")
            browser.click(driver, "#start-button")
            self.wait_for_frames(driver, FRAMES_PER_CHARACTER)
            self.assertIn(driver.execute_script("return DorvanePage.music;"), ["starting", "playing"])
            self.assertTrue(driver.execute_script("return DorvaneMusic.playing;"))
            # The browser's audio starts a little after the intro goes on.
            self.assertEqual(browser.wait_for(driver, "DorvaneMusic.rate"), INTRO_MIX_RATE)
            browser.wait_for(driver, "DorvanePage.music === 'playing'")
            self.assertEqual(driver.execute_script("return DorvanePage.message;"), "", "no message while it plays")
            self.end_with_key(driver, "s", after_frames=0)
            self.assertEqual(driver.execute_script("return [DorvanePage.music, DorvaneMusic.playing];"),
                             ["stopped", False])

    def test_a_failed_load_says_why_in_one_line(self):
        """A page with a file missing, cut or random never waits on
        "Loading…": it says in one line which file, what is wrong and what to
        try, and a press starts nothing."""
        with tempfile.TemporaryDirectory() as root, browser.served(root) as base, browser.chromium() as driver:
            for file, damage, where, says, remedy in LOAD_FAILURES:
                case = f"{file} {damage.__name__} {where}"
                with self.subTest(case):
                    folder = page_copy(root, case, file, damage)
                    url = f"{base}/{folder.name}/index.html" if where == SERVED else (folder / "index.html").as_uri()
                    driver.get(url)
                    browser.wait_for(driver, "document.body.dataset.state === 'failed'")
                    line, button = driver.execute_script(
                        "const message = document.getElementById('message');"
                        "const button = document.getElementById('start-button');"
                        "return [message.hidden ? null : message.textContent, [button.textContent, button.disabled]];")
                    self.assertTrue(line.startswith(f"The intro cannot start: {says}"), line)
                    self.assertIn(remedy, line)
                    self.assertNotIn("\n", line)
                    self.assertEqual(button, ["Cannot start", True])
                    browser.press(driver, "#start", "mouse")
                    browser.keys(driver, browser.ENTER)
                    browser.settle(driver)
                    self.assertEqual(driver.execute_script("return document.body.dataset.state;"), "failed")

    def test_a_download_cut_off_says_so(self):
        """dorvane.wasm whose connection closes half-way: the line says so
        and what to try."""
        with browser.served_holding(WEB_DIR) as (base, server), browser.chromium() as driver:
            server.cut_off.add("/dorvane.wasm")
            driver.get(f"{base}/index.html")
            browser.wait_for(driver, "document.body.dataset.state === 'failed'")
            line = driver.execute_script("return DorvanePage.message;")
            self.assertTrue(line.startswith("The intro cannot start: dorvane.wasm did not arrive whole ("), line)
            self.assertIn(RELOAD, line)

    def test_music_that_cannot_sound_is_not_shown_playing(self):
        """Without its scripts, an AudioContext or the worklet, the intro runs
        without music: the line says so and why, the page never says the
        music plays and hides the mute button."""
        with tempfile.TemporaryDirectory() as root, browser.served(root) as base:
            for case, file, damage, script, says, remedy in MUSIC_FAILURES:
                with self.subTest(case), browser.chromium() as driver:
                    folder = page_copy(root, case, file, damage)
                    if script:
                        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
                    self.open(driver, url=f"{base}/{folder.name}/index.html")
                    browser.click(driver, "#start-button")
                    self.wait_for_frames(driver, 4 * FRAMES_PER_CHARACTER)
                    line = browser.wait_for(driver, "DorvanePage.message")
                    self.assertTrue(line.startswith(f"No music: {says}"), line)
                    self.assertIn("The intro runs without it", line)
                    self.assertIn(remedy, line)
                    self.assertNotIn("\n", line)
                    self.assertIn(driver.execute_script("return DorvanePage.music;"), ["none", "failed"])
                    self.assertTrue(driver.execute_script("return document.getElementById('mute').hidden;"))
                    self.assertEqual(self.state(driver), "running")
                    self.end_with_key(driver, "x", after_frames=0)
                    self.assertEqual(driver.execute_script("return DorvanePage.exitCode;"), 0)

    def test_music_refused_once_plays_on_the_next_run(self):
        """An AudioContext refused once: that run says so without music, the
        next one plays, its line and the mute button back as they were."""
        refused_once = """
            let refusals = 1;
            window.AudioContext = class extends AudioContext {
              constructor(...options) {
                if (refusals-- > 0) throw new DOMException("busy", "NotSupportedError");
                super(...options);
              }
            };
        """
        shown = "return [DorvanePage.message, document.getElementById('mute').hidden];"
        with browser.served(WEB_DIR) as base, browser.chromium() as driver:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": refused_once})
            self.open(driver, url=f"{base}/index.html")
            browser.click(driver, "#start-button")
            browser.wait_for(driver, "DorvanePage.music === 'failed'")
            line, mute_hidden = driver.execute_script(shown)
            self.assertTrue(line.startswith("No music: the browser cannot play sound"), line)
            self.assertTrue(mute_hidden)
            self.end_with_key(driver, "x", after_frames=FRAMES_PER_CHARACTER)
            browser.click(driver, "#again")
            browser.wait_for(driver, "DorvanePage.music === 'playing'")
            self.assertEqual(driver.execute_script(shown), ["", False])

    def test_an_error_while_the_intro_runs_is_said(self):
        """A fault of the runtime while the intro runs (here its key input
        made to throw) stops it with a line that says so, not a silent
        frame."""
        with browser.served(WEB_DIR) as base, browser.chromium() as driver:
            self.open(driver, url=f"{base}/index.html")
            browser.click(driver, "#start-button")
            self.wait_for_frames(driver, 0)
            driver.execute_script("Module.page.takeKey = () => { throw new Error('the keyboard broke'); };")
            browser.wait_for(driver, "DorvanePage.state === 'failed'")
            self.assertEqual(driver.execute_script("return DorvanePage.message;"),
                             "The intro stopped on an error (the keyboard broke). Reload the page to watch it again.")

    def test_a_press_while_loading_starts_the_intro_once_loaded(self):
        """While dorvane.wasm is half down the page shows how far it is and
        neither the mute nor the full-screen button; a click, a tap or Enter
        then is kept, and the intro starts as soon as the page is ready, with
        its music, in a browser that lets it sound only inside a gesture: the
        press made its AudioContext."""
        presses = {  # and the event the browser takes for the gesture
            "a click": (lambda driver: browser.press(driver, "#start", "mouse", offset=self.corner(driver, "#start")),
                        "click"),
            "a tap": (lambda driver: browser.press(driver, "#start", "touch"), "click"),
            "Enter": (lambda driver: browser.keys(driver, browser.ENTER), "keydown"),
        }
        for name, (press, gesture) in presses.items():
            with self.subTest(name), browser.served_holding(WEB_DIR) as (base, server), \
                    browser.chromium(autoplay_policy="user-gesture-required", page_load_strategy="eager") as driver:
                driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": AUDIO_GESTURES})
                held = server.held["/dorvane.wasm"] = threading.Event()
                driver.get(f"{base}/index.html")
                size = (WEB_DIR / "dorvane.wasm").stat().st_size
                half = (size // 2) / size  # what the server sends before the test lets it go on
                browser.wait_for(driver, f"typeof DorvanePage !== 'undefined' && DorvanePage.loadProgress >= {half}")
                shown = driver.execute_script(
                    "return [DorvanePage.state, DorvanePage.loadProgress, document.getElementById('progress').value,"
                    " document.getElementById('start-button').textContent,"
                    " ['mute', 'fullscreen'].map((id) => document.getElementById(id).hidden)];")
                state, share, bar, label, hidden = shown
                self.assertEqual(state, "loading")
                self.assertEqual(share, half)
                self.assertEqual(bar, share)
                self.assertEqual(label, f"Loading… {int(share * 100)} %")
                self.assertEqual(hidden, [True, True], "the buttons wait until they work")
                press(driver)
                browser.wait_for(driver, "DorvanePage.startRequested")
                self.assertEqual(driver.execute_script("return audioGestures;"), [["create", gesture], ["resume", gesture]],
                                 "the music's AudioContext made inside the press")
                self.assertTrue(driver.execute_script(
                    "return document.getElementById('start-button').textContent.startsWith('Starts when loaded');"))
                held.set()
                browser.wait_for(driver, "DorvanePage.state === 'running'")
                self.wait_for_frames(driver, 2 * FRAMES_PER_CHARACTER)
                self.assertEqual(driver.execute_script("return DorvanePage.keyFrames;"), [],
                                 "the press that started it is not the intro's key")
                self.assertEqual(driver.execute_script(
                    "return ['mute', 'fullscreen'].map((id) => document.getElementById(id).hidden);"), [False, False])
                self.assertGreater(browser.wait_for(driver, "DorvaneMusic.level()"), 0, "the music sounds")

    def test_names_for_screen_readers_and_the_end_screens_text(self):
        """The frame is an image with a name, every control has one, and the
        end screen's text is there as text (in the accessibility tree, and as
        the description of the Watch again button focused then) while its
        canvas is left out of it."""
        with browser.served(WEB_DIR) as base, browser.chromium() as driver:
            self.open(driver, url=f"{base}/index.html")
            names = {selector: (element.aria_role, element.accessible_name) for selector, element in
                     ((selector, driver.find_element(browser.By.CSS_SELECTOR, selector))
                      for selector in ["#start-button", "#mute", "#fullscreen"])}
            self.assertEqual(names, {"#start-button": ("button", "Start the intro"), "#mute": ("button", "Mute"),
                                     "#fullscreen": ("button", "Full screen")})
            browser.click(driver, "#start-button")
            self.wait_for_frames(driver, FRAMES_PER_CHARACTER)
            frame = driver.find_element(browser.By.ID, "screen")
            self.assertIn(frame.aria_role, ["img", "image"])  # as ARIA 1.2 and 1.3 name it
            self.assertIn("intro", frame.accessible_name)
            self.end_with_key(driver, "x", after_frames=0)
            self.assertEqual(driver.find_element(browser.By.ID, "again").accessible_name, "Watch again")
            self.assertEqual(driver.execute_script("return document.getElementById('end-text').textContent;"),
                             "\nC:\\>x")
            tree = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
            shown = [node["name"]["value"] for node in tree
                     if not node.get("ignored") and node.get("name", {}).get("value")]
            self.assertTrue(any("C:\\>x" in name for name in shown), f"the prompt among {shown}")
            # Watch again, focused at the end, is described by the screen's text.
            again = next(node for node in tree if node.get("name", {}).get("value") == "Watch again")
            self.assertIn("C:\\>x", again.get("description", {}).get("value", ""), again)
            self.assertTrue(driver.execute_script(
                "return document.getElementById('text').getAttribute('aria-hidden') === 'true';"))

    def test_tab_moves_the_focus_and_m_mutes_while_the_intro_runs(self):
        """While the intro runs Tab and Shift+Tab move the focus among the
        controls and are not its key; Enter or Space press the focused
        button; M mutes and unmutes, the intro running on; any other key
        ends it, also with a button focused."""
        focused = "return document.activeElement.id;"
        muted = "return [DorvaneMusic.muted, document.getElementById('mute').textContent];"
        with browser.served(WEB_DIR) as base, browser.chromium() as driver:
            self.open(driver, url=f"{base}/index.html")
            browser.click(driver, "#start-button")
            self.wait_for_frames(driver, 0)
            for stroke, focus in [(browser.TAB, "mute"), (browser.TAB, "fullscreen"),
                                  ((browser.SHIFT, browser.TAB), "mute")]:
                browser.keys(driver, stroke)
                browser.settle(driver)
                self.assertEqual(driver.execute_script(focused), focus, f"after {stroke!r}")
            for stroke, state in [(browser.ENTER, [True, "Unmute"]), (" ", [False, "Mute"]),
                                  ("m", [True, "Unmute"]), ("M", [False, "Mute"])]:
                browser.keys(driver, stroke)
                browser.settle(driver)
                self.assertEqual(driver.execute_script(muted), state, f"after {stroke!r}")
            pressed_at = driver.execute_script("return DorvanePage.framesShown;")
            self.wait_for_frames(driver, pressed_at + 2 * FRAMES_PER_CHARACTER)
            self.assertEqual(driver.execute_script("return [DorvanePage.state, DorvanePage.keyFrames];"),
                             ["running", []])
            self.assertEqual(driver.execute_script(focused), "mute")
            self.end_with_key(driver, "q", after_frames=0)
            self.assertEqual(driver.execute_script(muted), [False, "Mute"])

    def test_description_deferred_scripts_and_icons_after_the_intros_files(self):
        """The page describes itself to search engines; no script of it
        blocks the first render; the icons are asked for only after the
        intro's files, the small one for the tab, the large one for a home
        screen."""
        with browser.served(WEB_DIR) as base, browser.chromium() as driver:
            self.open(driver, query=None, url=f"{base}/index.html")
            description, blocking, icons = driver.execute_script(
                "return [document.querySelector('meta[name=description]').content,"
                " [...document.scripts].filter((s) => s.src && !(s.defer || s.async || s.type === 'module'))"
                "   .map((s) => s.src),"
                " [...document.querySelectorAll('link[rel~=icon], link[rel=apple-touch-icon]')]"
                "   .map((l) => [l.rel, l.getAttribute('href'), l.sizes.value])];")
            self.assertGreater(len(description), 50, description)
            self.assertEqual(blocking, [])
            self.assertEqual(sorted(icons), [["apple-touch-icon", "dorvane-256.png", "256x256"],
                                             ["icon", "dorvane-32.png", "32x32"]])
            requested = [url.removeprefix(f"{base}/") for url in browser.requested_urls(driver)]
            last_of_the_intro = max(requested.index(name) for name in INTROS_FILES if name in requested)
            for icon in ICONS & set(requested):
                self.assertGreater(requested.index(icon), last_of_the_intro, f"{icon} in {requested}")
            self.assertNotIn("favicon.ico", requested)

    def test_text_screen_scaled_by_whole_numbers_where_it_fits(self):
        """The end screen's 720x400 pixels (80x25 cells of 9x16) are scaled
        by a whole number of device pixels, crisp, wherever that gives each
        at least a CSS pixel; on smaller screens fitted to the frame and
        smoothed."""
        # CSS width, height and pixel ratio (each screen of another size than
        # the one before, as a zoom makes it); the expected width in CSS
        # pixels and whether it is crisp.
        screens = [
            (1024, 800, 1, 720, True),
            (1600, 1200, 1, 1440, True),
            (1024, 800, 2, 720, True),
            (1000, 780, 3, 960, True),  # four device pixels a pixel
            (600, 500, 1, 600, False),
            (390, 844, 3, 390, False),  # a phone held upright
            (844, 390, 3, 700, False),  # and sideways: all the width beside the controls
        ]
        with browser.served(WEB_DIR) as base, browser.chromium() as driver:
            self.open(driver, url=f"{base}/index.html")
            browser.click(driver, "#start-button")
            self.end_with_key(driver, "x", after_frames=FRAMES_PER_CHARACTER)
            self.assertEqual(driver.execute_script(
                "const text = document.getElementById('text'); return [text.width, text.height];"), [720, 400])
            for width, height, ratio, shown_width, crisp in screens:
                with self.subTest(f"{width}x{height} at {ratio}"):
                    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False})
                    rectangle = browser.wait_for(
                        driver, f"Math.abs(document.getElementById('text').getBoundingClientRect().width"
                                f" - {shown_width}) < {LAYOUT_SLACK} && document.getElementById('text')"
                                f".getBoundingClientRect().toJSON()")
                    self.assertAlmostEqual(rectangle["height"], shown_width * 400 / 720, delta=LAYOUT_SLACK)
                    rendering = driver.execute_script(
                        "return getComputedStyle(document.getElementById('text')).imageRendering;")
                    self.assertEqual(rendering, "pixelated" if crisp else "auto")
                    if crisp:
                        self.assertEqual(round(shown_width * ratio) % 720, 0)

    def test_smooth_sound_plays_at_the_browsers_rate(self):
        """With the smooth sound chosen, the music plays at the browser's own
        rate instead of the intro's."""
        with browser.served(WEB_DIR) as base, browser.chromium() as driver:
            self.open(driver, url=f"{base}/index.html")
            browser.click(driver, "#smooth-sound input")
            self.assertTrue(driver.execute_script("return DorvaneMusic.smooth;"))
            browser.click(driver, "#start-button")
            self.wait_for_frames(driver, FRAMES_PER_CHARACTER)
            rate = browser.wait_for(driver, "DorvaneMusic.rate")
            self.assertNotEqual(rate, INTRO_MIX_RATE)
            self.assertEqual(rate, driver.execute_script("return new AudioContext().sampleRate;"))
            self.end_with_key(driver, "s", after_frames=0)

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
        with browser.served(WEB_DIR) as base, browser.chromium() as driver:
            self.open(driver, url=f"{base}/index.html")
            rendered = driver.execute_async_script(OFFLINE_RENDERING, base64.b64encode(module.read_bytes()).decode(),
                                                   INTRO_MIX_RATE, count)
        self.assertFalse(rendered.startswith("error"), rendered)
        page = base64.b64decode(rendered)
        self.assertEqual(len(page), count)
        first = next((i for i in range(count) if page[i] != host[i]), None)
        self.assertIsNone(first, f"the first differing sample is {first}")

    def assert_frame_fills(self, driver, dimension, screenshot_name):
        """The frame shown at 4:3, centred, filling the screen's `dimension`
        ("width" or "height"), with no scrolling; a screenshot (saved as
        `screenshot_name`) shows the canvas's pixels there."""
        frame, viewport = driver.execute_script(
            "return [document.getElementById('screen').getBoundingClientRect().toJSON(),"
            " {width: innerWidth, height: innerHeight, scrollWidth: document.documentElement.scrollWidth,"
            "  scrollHeight: document.documentElement.scrollHeight, ratio: devicePixelRatio}];")
        self.assertEqual(frame[dimension], viewport[dimension], f"the frame fills the screen's {dimension}")
        self.assertAlmostEqual(frame["width"] / frame["height"], 4 / 3, places=3)
        self.assertAlmostEqual(frame["left"] + frame["width"] / 2, viewport["width"] / 2, delta=0.5)
        self.assertAlmostEqual(frame["top"] + frame["height"] / 2, viewport["height"] / 2, delta=0.5)
        self.assertLessEqual((viewport["scrollWidth"], viewport["scrollHeight"]),
                             (viewport["width"], viewport["height"]), "nothing to scroll")
        before = canvas(driver)[2]
        shot = driver.get_screenshot_as_png()
        after = canvas(driver)[2]
        Path(screenshot_name).write_bytes(shot)
        with Image.open(io.BytesIO(shot)) as image:
            pixels = image.convert("RGB").load()
        ratio = viewport["ratio"]
        still, shown = 0, 0
        for y in range(SCREEN_HEIGHT):
            device_y = int((frame["top"] + (y + 0.5) * frame["height"] / SCREEN_HEIGHT) * ratio)
            for x in range(SCREEN_WIDTH):
                at = (y * SCREEN_WIDTH + x) * 3
                if before[at:at + 3] != after[at:at + 3]:
                    continue  # changed while the screenshot was taken
                still += 1
                device_x = int((frame["left"] + (x + 0.5) * frame["width"] / SCREEN_WIDTH) * ratio)
                shown += pixels[device_x, device_y] == tuple(before[at:at + 3])
        self.assertGreater(still, SCREEN_WIDTH * SCREEN_HEIGHT * 0.8)
        self.assertGreater(shown, still * 0.99, f"the screenshot {screenshot_name} shows the canvas")

    def test_a_phone_by_touch_alone(self):
        """On a phone (Chromium's mobile emulation, 390x844, touch only, music
        only after a gesture): a tap on the start screen starts the intro and
        its music, the band scrolls, a tap on the frame ends it at the end of
        its character, the end screen shows, and Watch again by tap runs it
        again, with its music."""
        with browser.served(WEB_DIR) as base, \
                browser.chromium(autoplay_policy="user-gesture-required", mobile=browser.PHONE) as driver:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": AUDIO_GESTURES})
            self.open(driver, url=f"{base}/index.html")
            self.assertEqual(driver.execute_script("return getComputedStyle(document.documentElement).touchAction;"),
                             "manipulation", "no zoom on a double tap")
            browser.press(driver, "#start", offset=self.corner(driver, "#start"))
            browser.wait_for(driver, "DorvanePage.state === 'running'")
            self.assert_music_from_the_tap(driver, "the first run")

            self.wait_for_frames(driver, 4 * FRAMES_PER_CHARACTER)  # text in the band
            (shown, before), (shown_later, after) = self.two_close_frames(driver)
            self.assertEqual(band_shift(before, after), shown_later - shown, "the band scrolls a pixel a frame")

            for run in range(2):
                key_frame, shown = self.end_with(driver, lambda: browser.press(driver, "#screen"), FRAMES_PER_CHARACTER)
                self.assertLess(shown - key_frame, FRAMES_PER_CHARACTER, f"run {run}")
                self.assertEqual(driver.execute_script(
                    "return ['screen', 'text', 'again'].map((id) => document.getElementById(id).hidden);"),
                    [True, False, False])
                self.assertTrue(any(canvas(driver, "text", END_SCREEN_RGB)[2]), "the end screen shows the prompt")
                browser.press(driver, "#again")
                browser.wait_for(driver, "DorvanePage.state === 'running'")
                self.assert_music_from_the_tap(driver, f"run {run + 1}")

    def test_the_frame_fills_a_phone_upright_and_sideways(self):
        """On a phone, in real time: the frame at least 380 pixels wide,
        filling the width upright and the height sideways at 4:3, centred,
        nothing to scroll, as screenshots show; the intro runs on through
        the turns."""
        with browser.served(WEB_DIR) as base, browser.chromium(mobile=browser.PHONE) as driver:
            self.open(driver, query=None, url=f"{base}/index.html")
            browser.press(driver, "#start-button")
            self.wait_for_frames(driver, 0)
            self.assertGreaterEqual(self.rectangle(driver, "screen")["width"], 380)
            self.assert_frame_fills(driver, "width", "phone_portrait.png")
            for (width, height), (orientation, angle), fills, screenshot in [
                    (SIDEWAYS, ("landscapePrimary", 90), "height", "phone_landscape.png"),
                    (UPRIGHT, ("portraitPrimary", 0), "width", "phone_portrait.png")]:
                driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": height, "deviceScaleFactor": PHONE_PIXEL_RATIO, "mobile": True,
                    "screenOrientation": {"type": orientation, "angle": angle}})
                turned_at = driver.execute_script("return DorvanePage.framesShown;")
                self.wait_for_frames(driver, turned_at + FRAMES_PER_CHARACTER)
                self.assert_frame_fills(driver, fills, screenshot)
            self.assertEqual(driver.execute_script("return [DorvanePage.state, DorvanePage.keyFrames];"),
                             ["running", []])

    def assert_music_from_the_tap(self, driver, run):
        """The music's AudioContext made or resumed inside the tap's click,
        and the worklet's output non-zero."""
        self.assertGreater(browser.wait_for(driver, "DorvaneMusic.level()"), 0, f"music in {run}")
        calls = driver.execute_script("return audioGestures.splice(0);")
        self.assertTrue(calls, f"an AudioContext made or resumed for {run}")
        self.assertEqual({event for _, event in calls}, {"click"}, f"the AudioContext's calls in {run}: {calls}")


if __name__ == "__main__":
    unittest.main()
