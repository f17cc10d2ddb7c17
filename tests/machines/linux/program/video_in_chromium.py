"""The videos a headless run writes play in Chromium: the MP4 (H.264 and
AAC) and the WebM (VP9 and Opus) load at 1600x1200, play to their end with
every frame decoded, and their sound is decoded too.
    video_in_chromium.py DORVANE"""

import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "web"))
import browser  # noqa: E402

FRAMES_SHOWN = 104  # the key after frame 100, seen at the end of the character
PLAYBACK_RATE = 4
PLAY_SECONDS = 60


class VideoInChromium(unittest.TestCase):
    def test_mp4_and_webm_play_to_their_end(self):
        with tempfile.TemporaryDirectory() as folder, browser.chromium() as driver:
            for extension in ("mp4", "webm"):
                with self.subTest(extension):
                    video = pathlib.Path(folder) / f"intro.{extension}"
                    subprocess.run([DORVANE, "--headless", "--key-after-frames", "100", "--record-video", str(video)],
                                   check=True, cwd=pathlib.Path(DORVANE).parent)
                    driver.get(video.as_uri())
                    loaded = browser.wait_for(driver, """(() => { const v = document.querySelector('video');
                        if (v && v.error) return 'error ' + v.error.code;
                        return v && v.readyState >= 4 && [v.videoWidth, v.videoHeight]; })()""")
                    self.assertEqual(loaded, [1600, 1200])
                    driver.execute_script(f"""const v = document.querySelector('video');
                        v.muted = true; v.playbackRate = {PLAYBACK_RATE}; v.play();""")
                    ended = browser.wait_for(driver, """(() => { const v = document.querySelector('video');
                        if (v.error) return {error: v.error.code};
                        return v.ended && {frames: v.getVideoPlaybackQuality().totalVideoFrames,
                                           sound: v.webkitAudioDecodedByteCount}; })()""", timeout=PLAY_SECONDS)
                    self.assertNotIn("error", ended)
                    self.assertEqual(ended["frames"], FRAMES_SHOWN)
                    self.assertGreater(ended["sound"], 0)


if __name__ == "__main__":
    DORVANE = sys.argv.pop(1)
    unittest.main()
