"""Headless Chromium through chromium-driver, spoken to in WebDriver's JSON
over HTTP, and a static file server on 127.0.0.1, both for the page's tests.
Every process started here is ended by its id."""

import contextlib
import functools
import http.server
import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time
import urllib.error
import urllib.request

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
STARTUP_SECONDS = 20
SCRIPT_SECONDS = 60
POLL_SECONDS = 0.02

# WebDriver's codes for keys without a character of their own.
ENTER = "\ue007"
SHIFT = "\ue008"
ALT = "\ue00a"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def chromium_arguments(user_data_dir):
    arguments = [
        "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--autoplay-policy=no-user-gesture-required", f"--user-data-dir={user_data_dir}",
        "--window-size=1024,800",
    ]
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


def end_processes(pids):
    for pid in pids:
        with contextlib.suppress(ProcessLookupError):
            os.kill(pid, signal.SIGKILL)


class WebDriverError(Exception):
    pass


class Session:
    def __init__(self, base, session_id):
        self.base = f"{base}/session/{session_id}"

    def command(self, method, path, body=None):
        return request(method, self.base + path, body)

    def navigate(self, url):
        self.command("POST", "/url", {"url": url})

    def execute(self, script, *arguments):
        return self.command("POST", "/execute/sync", {"script": script, "args": list(arguments)})

    def execute_async(self, script, *arguments):
        """Runs `script`, which calls its last argument with the result."""
        return self.command("POST", "/execute/async", {"script": script, "args": list(arguments)})

    def wait_for(self, expression, timeout=STARTUP_SECONDS):
        """Polls the JavaScript `expression` until it is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.execute(f"return {expression};")
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for {expression}")
            time.sleep(POLL_SECONDS)

    def cdp(self, command, parameters=None):
        """A DevTools protocol command, through chromedriver."""
        return self.command("POST", "/goog/cdp/execute", {"cmd": command, "params": parameters or {}})

    def element(self, selector):
        found = self.command("POST", "/element", {"using": "css selector", "value": selector})
        return next(iter(found.values()))

    def click(self, selector):
        self.command("POST", f"/element/{self.element(selector)}/click", {})

    def keys(self, *strokes, hold_milliseconds=0):
        """Presses and releases each stroke; a stroke is a key or a tuple of
        keys pressed together (as (ALT, ENTER))."""
        actions = []
        for stroke in strokes:
            keys = stroke if isinstance(stroke, tuple) else (stroke,)
            actions += [{"type": "keyDown", "value": key} for key in keys]
            if hold_milliseconds:
                actions.append({"type": "pause", "duration": hold_milliseconds})
            actions += [{"type": "keyUp", "value": key} for key in reversed(keys)]
        self.command("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})


def request(method, url, body=None):
    data = json.dumps(body).encode() if body is not None else None
    call = urllib.request.Request(url, data=data, method=method, headers={"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(call, timeout=60) as response:
            return json.loads(response.read())["value"]
    except urllib.error.HTTPError as error:
        raise WebDriverError(error.read().decode(errors="replace")) from None


@contextlib.contextmanager
def chromium():
    """A WebDriver session with a fresh headless Chromium."""
    user_data_dir = tempfile.mkdtemp(prefix="dorvane-chromium-")
    port = free_port()
    driver = subprocess.Popen([CHROMEDRIVER, f"--port={port}"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    base = f"http://127.0.0.1:{port}"
    session = None
    try:
        deadline = time.monotonic() + STARTUP_SECONDS
        while True:
            with contextlib.suppress(OSError):
                if request("GET", base + "/status").get("ready"):
                    break
            if time.monotonic() > deadline or driver.poll() is not None:
                raise RuntimeError("chromedriver did not start")
            time.sleep(POLL_SECONDS)
        capabilities = {"browserName": "chrome",
                        "goog:chromeOptions": {"binary": CHROMIUM, "args": chromium_arguments(user_data_dir)}}
        created = request("POST", base + "/session", {"capabilities": {"alwaysMatch": capabilities}})
        session = Session(base, created["sessionId"])
        session.command("POST", "/timeouts", {"script": SCRIPT_SECONDS * 1000})
        yield session
    finally:
        started = descendants(driver.pid)
        if session:
            with contextlib.suppress(OSError, WebDriverError):
                session.command("DELETE", "")
        driver.terminate()
        try:
            driver.wait(timeout=10)
        except subprocess.TimeoutExpired:
            driver.kill()
            driver.wait()
        end_processes(pid for pid in started if os.path.exists(f"/proc/{pid}"))
        shutil.rmtree(user_data_dir, ignore_errors=True)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


@contextlib.contextmanager
def served(folder):
    """`folder` served on 127.0.0.1 from a thread; yields its base URL."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}"
    finally:
        server.shutdown()
        server.server_close()
        thread.join()
