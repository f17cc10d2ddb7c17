// The page around the intro: the start screen, the canvas, keys and taps
// into the virtual PC's keyboard buffer, the end screen, and the mute and
// full-screen buttons.
// `?clock=virtual` runs the machine in virtual time (tests): every frame at
// once, as the host program's headless runs do.
"use strict";

const DorvanePage = (() => {
  const CursorBlinkMilliseconds = 16 * 1000 / 70.086;  // 16 frames on, 16 off
  const ModifierKeys = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock",
                                "NumLock", "ScrollLock", "Fn", "OS"]);
  const NamedKeys = {Enter: 0x0D, Escape: 0x1B, Backspace: 0x08, Tab: 0x09};
  const TapKey = NamedKeys.Enter;  // a tap on the frame is the Enter key
  const PrimaryButton = 0;  // of a mouse; a touch's contact and a pen's tip

  const virtualTime = new URLSearchParams(location.search).get("clock") === "virtual";
  const element = (id) => document.getElementById(id);
  const screen = element("screen");
  const text = element("text");
  const startButton = element("start-button");
  const againButton = element("again");
  const muteButton = element("mute");
  const fullScreenButton = element("fullscreen");
  const musicMessage = element("music-message");
  // The smoother sound (each voice interpolated at the browser's rate)
  // instead of the Sound Blaster's, from the next start on.
  const smoothSound = element("smooth-sound");
  const smoothBox = smoothSound.querySelector("input");
  const controls = element("controls");
  const player = element("player");
  const contexts = new Map([screen, text].map((canvas) => [canvas, canvas.getContext("2d")]));

  const page = {
    state: "loading",
    framesShown: 0,
    // framesShown when each key of this run was pressed (in real time the
    // machine is waiting for the next frame then).
    keyFrames: [],
    exitCode: null,
    // performance.now() (milliseconds since navigation) when the start
    // screen was ready, when the last run started, at its first frame.
    readyTime: null,
    startTime: null,
    firstFrameTime: null,
    music: "none",  // then "playing" from PlayerStart's success, "stopped" after PlayerStop
    musicRefusal: null,  // the line that says why the module did not play, from PlayerStart
  };
  const pendingKeys = [];
  const heldKeys = new Set();
  let cursorTimer = null;

  function setState(state) {
    page.state = state;
    document.body.dataset.state = state;
  }

  // The BIOS word for a key (its ASCII code, 0 for keys without one), or
  // null for keys the intro never sees: modifiers alone, F11 and Alt+Enter
  // (full screen).
  function biosKey(event) {
    if (event.repeat || ModifierKeys.has(event.key) || event.key === "F11") return null;
    if (event.key === "Enter" && event.altKey) return null;
    if (event.key.length === 1) return event.key.charCodeAt(0) < 0x80 ? event.key.charCodeAt(0) : 0;
    return NamedKeys[event.key] ?? 0;
  }

  // A MessageChannel message comes back without the timers' clamping.
  const channel = new MessageChannel();
  const yielded = [];
  channel.port1.onmessage = () => yielded.shift()();
  function yieldToBrowser() {
    return new Promise((resolve) => {
      yielded.push(resolve);
      channel.port2.postMessage(0);
    });
  }

  // Whole milliseconds by timer (rounded up: a timer may wake late, never
  // much too early), the rest by yielding.
  async function sleepUntil(milliseconds) {
    for (let left = milliseconds - performance.now(); left > 0; left = milliseconds - performance.now()) {
      if (left >= 1) await new Promise((resolve) => setTimeout(resolve, Math.ceil(left)));
      else await yieldToBrowser();
    }
  }

  // One ImageData a canvas; rows [top, bottom) of it refilled and drawn.
  const images = new Map();
  function draw(canvas, pixels, width, height, top = 0, bottom = height) {
    let image = images.get(canvas);
    if (!image || image.width !== width || image.height !== height) images.set(canvas, image = new ImageData(width, height));
    const rowBytes = width * 4;
    image.data.set(pixels.subarray(top * rowBytes, bottom * rowBytes), top * rowBytes);
    contexts.get(canvas).putImageData(image, 0, 0, 0, top, width, bottom - top);
  }

  function drawEndScreen(cursorVisible) {
    Module._DrawEndScreen(cursorVisible ? 1 : 0);
  }

  function focusAgainWhenKeysAreUp() {
    if (heldKeys.size === 0 && page.state === "ended") againButton.focus();
  }

  function showEnd(code) {
    DorvaneMusic.stop();  // the intro stops it; so does every other way out
    page.exitCode = code;
    screen.hidden = true;
    text.hidden = false;
    againButton.hidden = false;
    let cursorVisible = true;
    drawEndScreen(cursorVisible);
    cursorTimer = setInterval(() => drawEndScreen(cursorVisible = !cursorVisible), CursorBlinkMilliseconds);
    setState("ended");
    // A key still held would press the button: focus it once all are up.
    focusAgainWhenKeysAreUp();
  }

  function pressKey(key) {
    pendingKeys.push(key);
    page.keyFrames.push(page.framesShown);
  }

  // Inside the click, tap or key that starts it: the intro starts its music
  // before it first waits, so the music's AudioContext is made or resumed
  // within that gesture, as browsers that refuse autoplay ask.
  async function run() {
    if (page.state === "running") return;
    clearInterval(cursorTimer);
    element("start").hidden = true;
    againButton.hidden = true;
    text.hidden = true;
    contexts.get(screen).clearRect(0, 0, screen.width, screen.height);
    screen.hidden = false;
    screen.focus();
    page.framesShown = 0;
    page.keyFrames = [];
    page.startTime = performance.now();
    page.music = "none";
    page.firstFrameTime = null;
    pendingKeys.length = 0;
    setState("running");
    const code = await Module.ccall("RunPageIntro", "number", ["number"], [virtualTime ? 1 : 0], {async: true});
    showEnd(code);
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else player.requestFullscreen().catch(() => {});
  }

  // Each button's label says what a press does.
  function labelControls() {
    fullScreenButton.textContent = document.fullscreenElement ? "Exit full screen" : "Full screen";
    muteButton.textContent = DorvaneMusic.muted ? "Unmute" : "Mute";
  }

  window.addEventListener("keydown", (event) => {
    heldKeys.add(event.code);
    if (event.key === "Enter" && event.altKey) {
      event.preventDefault();
      toggleFullScreen();
      return;
    }
    if (page.state === "start" && event.key === "Enter" && !(event.target instanceof HTMLButtonElement)) {
      event.preventDefault();
      run();
      return;
    }
    if (page.state !== "running") return;
    const key = biosKey(event);
    if (key === null) return;
    event.preventDefault();
    pressKey(key);
  });
  window.addEventListener("keyup", (event) => {
    heldKeys.delete(event.code);
    if (page.state === "running") event.preventDefault();
    setTimeout(focusAgainWhenKeysAreUp);
  });
  window.addEventListener("blur", () => heldKeys.clear());

  // The player but its controls: a click or tap there on the start screen
  // starts the intro, a press while it runs is its key.
  const onAControl = (event) => controls.contains(event.target);
  player.addEventListener("click", (event) => {
    if (page.state === "start" && !onAControl(event)) run();
  });
  player.addEventListener("pointerdown", (event) => {
    if (page.state !== "running" || onAControl(event) || !event.isPrimary || event.button !== PrimaryButton) return;
    event.preventDefault();
    pressKey(TapKey);
  });

  againButton.addEventListener("click", run);
  fullScreenButton.addEventListener("click", toggleFullScreen);
  muteButton.addEventListener("click", () => {
    DorvaneMusic.muted = !DorvaneMusic.muted;
    labelControls();
  });
  // A control pressed while the intro runs keeps no focus: the keys that
  // follow are the intro's, and their release presses no button.
  controls.addEventListener("click", (event) => {
    if (page.state === "running") event.target.blur();
  });
  document.addEventListener("fullscreenchange", labelControls);
  fullScreenButton.hidden = !document.fullscreenEnabled;
  muteButton.hidden = !DorvaneMusic.available;
  smoothSound.hidden = !DorvaneMusic.available;
  smoothBox.addEventListener("change", () => { DorvaneMusic.smooth = smoothBox.checked; });

  // What the C++ side calls (machines/web/page.h).
  window.Module = {
    page: {
      timeOfDay() {
        const now = new Date();
        const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate());
        return (now - midnight) / 1000;
      },
      sleepUntil,
      yield: yieldToBrowser,
      drawFrame(pixels, width, height, top, bottom) {
        draw(screen, pixels, width, height, top, bottom);
        if (page.firstFrameTime === null) page.firstFrameTime = performance.now();
      },
      drawTextScreen(pixels, width, height) {
        draw(text, pixels, width, height);
      },
      countFrame(frame) {
        page.framesShown = frame;
      },
      takeKey() {
        return pendingKeys.length ? pendingKeys.shift() : -1;
      },
      music: {
        available: DorvaneMusic.available,
        start(module, rate) {
          DorvaneMusic.start(module, rate);
          page.music = "playing";
        },
        setVolumes: DorvaneMusic.setVolumes,
        get playing() { return DorvaneMusic.playing; },
        refused(line) {
          page.musicRefusal = line;
          musicMessage.textContent = line;
          musicMessage.hidden = false;
        },
        stop() {
          DorvaneMusic.stop();
          if (page.music === "playing") page.music = "stopped";
        },
      },
    },
    onRuntimeInitialized() {
      startButton.textContent = "Start the intro";
      startButton.disabled = false;
      startButton.focus();
      page.readyTime = performance.now();
      setState("start");
    },
  };

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = Object.assign(document.createElement("script"), {src});
      script.onload = resolve;
      script.onerror = () => reject(new Error(`${src} did not load`));
      document.body.append(script);
    });
  }

  // The intro's runtime, once Module is set up above. A page opened from
  // disk may fetch no file: there the wasm's bytes come in a script.
  (async () => {
    if (location.protocol === "file:") {
      await loadScript("dorvane_wasm.js");
      Module.wasmBinary = DorvaneWasmBytes;
    }
    await loadScript("dorvane.js");
  })();

  return page;
})();
