#!/usr/bin/python3
"""The web page as a picture: the page served from WEB_DIR in headless
Chromium (the browser tests' own), in virtual time, started by a click and
photographed with frame FRAMES of the intro on its canvas (the canvas takes
no later frame): the same picture on every run.

    page_picture.py WEB_DIR OUT.png [FRAMES]
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "machines" / "web"))
import browser  # noqa: E402

FRAMES = 600


def main():
    web_dir, out = sys.argv[1:3]
    frames = int(sys.argv[3]) if len(sys.argv) > 3 else FRAMES
    with browser.served(web_dir) as base, browser.chromium() as driver:
        driver.get(f"{base}/index.html?clock=virtual")
        browser.wait_for(driver, "DorvanePage.state === 'start'")
        # A frame is drawn, then counted: once FRAMES are, the canvas keeps that one.
        driver.execute_script("""
            const last = arguments[0], context = CanvasRenderingContext2D.prototype, put = context.putImageData;
            context.putImageData = function (...image) {
              if (DorvanePage.framesShown < last) put.apply(this, image);
            };""", frames)
        browser.click(driver, "#start-button")
        browser.wait_for(driver, f"DorvanePage.framesShown >= {frames}")
        driver.save_screenshot(out)


if __name__ == "__main__":
    main()
