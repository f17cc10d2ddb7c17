"""Headless Chromium through Selenium and chromium-driver, and a static file
server on 127.0.0.1, for the page's tests and its bench. Every process
started here is ended by its id."""

import contextlib
import functools
import http.server
import json
import os
import shutil
import signal
import tempfile
import threading

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.wait import WebDriverWait

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
STARTUP_SECONDS = 120  # only how long a failure takes to show: a busy host is slow
SCRIPT_SECONDS = 60
START_ATTEMPTS = 3
POLL_SECONDS = 0.02
DESKTOP_WINDOW = "1024,800"

# A phone held upright, as Chromium's mobile emulation has it.
PHONE = {"deviceMetrics": {"width": 390, "height": 844, "pixelRatio": 3, "touch": True}}

ENTER, SHIFT, ALT, TAB = Keys.ENTER, Keys.SHIFT, Keys.ALT, Keys.TAB


def chromium_arguments(user_data_dir, autoplay_policy, mobile):
    arguments = [
        "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        f"--autoplay-policy={autoplay_policy}", f"--user-data-dir={user_data_dir}",
        "--force-color-profile=srgb",  # screenshots in the canvas's own colours
        "--enable-logging=stderr", "--log-level=2",  # Chromium's errors, a crashed tab's among them
    ]
    if not mobile:
        arguments.append(f"--window-size={DESKTOP_WINDOW}")
    if os.geteuid() == 0:
        arguments.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
    return arguments


def descendants(pid):
    """The ids of all processes below `pid`, read from /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(entry))
    found, pending = [], [pid]
    while pending:
        for child in children.get(pending.pop(), []):
            found.append(child)
            pending.append(child)
    return found


def start_chromium(autoplay_policy, mobile, page_load_strategy):
    """Chromium and its driver started once: (service, driver, user data
    folder); whatever it started is ended again when the start fails."""
    user_data_dir = tempfile.mkdtemp(prefix="dorvane-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    options.page_load_strategy = page_load_strategy
    for argument in chromium_arguments(user_data_dir, autoplay_policy, mobile):
        options.add_argument(argument)
    if mobile:
        options.add_experimental_option("mobileEmulation", mobile)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    # chromium-driver's and Chromium's own lines on (a copy of) standard
    # error, which the service closes at its end: CTest shows them with a
    # failed test's output.
    service = Service(CHROMEDRIVER, service_args=["--log-level=SEVERE"], log_file=os.fdopen(os.dup(2), "wb"))
    try:
        return service, webdriver.Chrome(service=service, options=options), user_data_dir
    except WebDriverException:
        stop_chromium(service, None, user_data_dir)
        raise


def stop_chromium(service, driver, user_data_dir):
    process = getattr(service, "process", None)  # none where the driver never started
    started = descendants(process.pid) if process else []
    if driver:
        with contextlib.suppress(Exception):
            driver.quit()
    if process:
        service.stop()
    for pid in started:
        with contextlib.suppress(ProcessLookupError):
            os.kill(pid, signal.SIGKILL)
    shutil.rmtree(user_data_dir, ignore_errors=True)


@contextlib.contextmanager
def chromium(autoplay_policy="no-user-gesture-required", mobile=None, page_load_strategy="normal"):
    """A fresh headless Chromium, as a Selenium driver with its console
    and network logged; `mobile`: chromium-driver's mobileEmulation;
    `page_load_strategy` "eager" returns from get() once the document is
    parsed, before its load event. On a busy machine a start can fail
    for reasons outside the test (the driver's port taken by another
    between its choice and its use, Chromium gone before it answers):
    such a start is tried again, a few times."""
    for attempt in range(1, START_ATTEMPTS + 1):
        try:
            service, driver, user_data_dir = start_chromium(autoplay_policy, mobile, page_load_strategy)
            break
        except WebDriverException:
            if attempt == START_ATTEMPTS:
                raise
    try:
        driver.set_script_timeout(SCRIPT_SECONDS)
        yield driver
    finally:
        stop_chromium(service, driver, user_data_dir)


def wait_for(driver, expression, timeout=STARTUP_SECONDS):
    """Polls the JavaScript `expression` until it is truthy; returns its value."""
    return WebDriverWait(driver, timeout, poll_frequency=POLL_SECONDS).until(
        lambda _: driver.execute_script(f"return {expression};"), f"timed out waiting for {expression}")


def settle(driver):
    """Returns once the page has handled what came before it: the events
    dispatched, a frame drawn and the timers then due run."""
    driver.execute_async_script("requestAnimationFrame(() => setTimeout(arguments[0]));")


def click(driver, selector):
    driver.find_element(By.CSS_SELECTOR, selector).click()


def keys(driver, *strokes, hold_milliseconds=0):
    """Presses and releases each stroke; a stroke is a key or a tuple of keys
    pressed together (as (ALT, ENTER))."""
    chain = ActionChains(driver)
    for stroke in strokes:
        pressed = stroke if isinstance(stroke, tuple) else (stroke,)
        for key in pressed:
            chain.key_down(key)
        if hold_milliseconds:
            chain.pause(hold_milliseconds / 1000)
        for key in reversed(pressed):
            chain.key_up(key)
    chain.perform()


def press(driver, selector, kind="touch", offset=(0, 0)):
    """A press and release of a pointer of `kind` (touch, pen or mouse) on
    the element's centre moved by `offset` CSS pixels."""
    pointer = PointerInput(kind, kind)
    actions = ActionBuilder(driver, mouse=pointer)
    actions.pointer_action.move_to(driver.find_element(By.CSS_SELECTOR, selector), *offset)
    actions.pointer_action.pointer_down().pause(0.05).pointer_up()
    actions.perform()


def console(driver):
    """The console's messages since the last call, as (level, text)."""
    return [(entry["level"], entry["message"]) for entry in driver.get_log("browser")]


def requested_urls(driver, schemes=("http:", "https:", "file:")):
    """The URLs the browser asked for since the last call, in order, of
    `schemes` (not Chromium's own chrome: pages)."""
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            url = message["params"]["request"]["url"]
            if url.startswith(schemes):
                urls.append(url)
    return urls


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the folder; a file named in the server's `held` (a path
    such as "/dorvane.wasm" and a threading.Event) goes out in two halves,
    the second once its event is set; one in its `cut_off` only in its
    first half, the connection closed then."""

    def log_message(self, *arguments):
        pass

    def copyfile(self, source, destination):
        path = self.path.split("?")[0]
        held = self.server.held.get(path)
        if held is None and path not in self.server.cut_off:
            return super().copyfile(source, destination)
        data = source.read()
        destination.write(data[:len(data) // 2])
        destination.flush()
        if held is None:
            return
        held.wait()
        destination.write(data[len(data) // 2:])


@contextlib.contextmanager
def served(folder):
    """`folder` served on 127.0.0.1 from a thread; yields its base URL, and
    with `served_holding` the server too."""
    with served_holding(folder) as (base, _):
        yield base


@contextlib.contextmanager
def served_holding(folder):
    """As served(), yielding the base URL and the server, whose `held`
    files wait (see QuietHandler); every held file is let go at the end."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.held = {}
    server.cut_off = set()
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}", server
    finally:
        for event in server.held.values():
            event.set()
        server.shutdown()
        server.server_close()
        thread.join()
