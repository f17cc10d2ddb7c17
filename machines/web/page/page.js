// The page around the intro: loading its runtime (and saying why when it
// cannot), the start screen, the canvas, keys and taps into the virtual PC's
// keyboard buffer, the end screen, the mute and full-screen buttons and the
// message line.
// `?clock=virtual` runs the machine in virtual time (tests): every frame at
// once, as the host program's headless runs do.
"use strict";

const DorvanePage = (() => {
  const CursorBlinkMilliseconds = 16 * 1000 * 1000 / @VGA_FRAME_MILLIHERTZ@;  // 16 frames on, 16 off
  const ModifierKeys = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock",
                                "NumLock", "ScrollLock", "Fn", "OS"]);
  const NamedKeys = {Enter: 0x0D, Escape: 0x1B, Backspace: 0x08};
  const TapKey = NamedKeys.Enter;  // a tap on the frame is the Enter key
  const MuteKey = "m";  // either case, without Ctrl, Alt or Meta
  const ButtonKeys = new Set(["Enter", " "]);  // what a focused button takes
  const PrimaryButton = 0;  // of a mouse; a touch's contact and a pen's tip
  const TabIcon = {href: "dorvane-32.png", sizes: "32x32", type: "image/png"};
  const HomeScreenIcon = {rel: "apple-touch-icon", href: "dorvane-256.png", sizes: "256x256", type: "image/png"};

  const fromDisk = location.protocol === "file:";
  const virtualTime = new URLSearchParams(location.search).get("clock") === "virtual";
  const element = (id) => document.getElementById(id);
  const screen = element("screen");
  const text = element("text");
  const endText = element("end-text");
  const startButton = element("start-button");
  const progress = element("progress");
  const againButton = element("again");
  const muteButton = element("mute");
  const fullScreenButton = element("fullscreen");
  // The smoother sound (each voice interpolated at the browser's rate)
  // instead of the Sound Blaster's, from the next start on.
  const smoothSound = element("smooth-sound");
  const smoothBox = smoothSound.querySelector("input");
  const controls = element("controls");
  const message = element("message");
  const player = element("player");
  const stage = element("stage");
  const contexts = new Map([screen, text].map((canvas) => [canvas, canvas.getContext("2d")]));

  // A script of the page that did not load or stopped with an error, in words.
  const scriptFailure = (file) => `${file} ${DorvaneLoad.failures.get(file) ?? "is damaged"}`;
  // The music's scripts may have failed: then the intro runs as on a PC
  // without a Sound Blaster.
  const musicLoaded = typeof DorvaneMusic !== "undefined" && typeof MusicEngineBytes !== "undefined";
  const music = musicLoaded ? DorvaneMusic : {
    available: false,
    unavailable: scriptFailure(typeof DorvaneMusic === "undefined" ? "music.js" : "music_engine.js"),
    listeners: {},
    muted: false,
    playing: false,
    prepare() {},
    setVolumes() {},
    stop() {},
  };

  const page = {
    state: "loading",  // then "start", "running", "ended"; or "failed"
    // The share of dorvane.wasm received (served), null while unknown.
    loadProgress: null,
    // A click, tap or Enter while loading: the intro starts once it can.
    startRequested: false,
    message: "",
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
    // "starting" from PlayerStart, "playing" once it sounds, "stopped"
    // after PlayerStop, "failed" when it could not sound.
    music: "none",
    musicRefusal: null,  // the line that says why the module did not play, from PlayerStart
  };
  const pendingKeys = [];
  const heldKeys = new Set();
  let cursorTimer = null;

  function setState(state) {
    page.state = state;
    document.body.dataset.state = state;
  }

  // The message line: one sentence, what happened and what to try.
  function say(line) {
    page.message = line;
    message.textContent = line;
    message.hidden = !line;
  }

  function failToLoad(what) {
    if (page.state !== "loading") return;
    say(`The intro cannot start: ${what}; ${DorvaneLoad.retry}`);
    startButton.textContent = "Cannot start";
    startButton.disabled = true;
    progress.hidden = true;
    page.startRequested = false;
    setState("failed");
  }

  function failWhileRunning(error) {
    say(`The intro stopped on an error (${error.message ?? error}). Reload the page to watch it again.`);
    setState("failed");
  }

  // What the browser refuses another browser or sound device may play; a
  // script of the page that failed, a reload may bring.
  function sayNoMusic(reason) {
    muteButton.hidden = smoothSound.hidden = true;
    const remedy = musicLoaded ? "another browser or sound device may play it." : DorvaneLoad.retry;
    say(`No music: ${reason}. The intro runs without it; ${remedy}`);
  }
  // Each run tries the music anew: what kept the last one silent is said
  // again only if it holds again.
  function offerMusic() {
    say("");
    page.musicRefusal = null;
    muteButton.hidden = smoothSound.hidden = !music.available;
    if (!music.available) sayNoMusic(music.unavailable);
  }
  music.listeners.failed = (reason) => {
    page.music = "failed";
    sayNoMusic(reason);
  };
  music.listeners.playing = () => { page.music = "playing"; };

  // The BIOS word for a key (its ASCII code, 0 for keys without one), or
  // null for keys the intro never sees: modifiers alone, Tab (the focus's),
  // F11 and Alt+Enter (full screen), the mute key.
  function biosKey(event) {
    if (event.repeat || ModifierKeys.has(event.key) || event.key === "F11" || event.key === "Tab") return null;
    if ((event.key === "Enter" && event.altKey) || isMuteKey(event)) return null;
    if (event.key.length === 1) return event.key.charCodeAt(0) < 0x80 ? event.key.charCodeAt(0) : 0;
    return NamedKeys[event.key] ?? 0;
  }

  function isMuteKey(event) {
    return event.key.toLowerCase() === MuteKey && !event.ctrlKey && !event.altKey && !event.metaKey;
  }

  // A key a focused control takes for itself (Enter and Space press it).
  const isAControlsKey = (event) => controls.contains(event.target) && ButtonKeys.has(event.key);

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

  // The text screen as large as the stage allows: by a whole number of
  // device pixels a pixel where that gives it at least one CSS pixel, else
  // fitted and smoothed, so that small text stays legible.
  function fitTextScreen() {
    const ratio = devicePixelRatio;
    const room = stage.getBoundingClientRect();
    const fit = Math.min(room.width / text.width, room.height / text.height);
    const whole = Math.floor(fit * ratio);
    const scale = whole >= ratio ? whole / ratio : fit;
    text.style.width = `${text.width * scale}px`;
    text.style.height = `${text.height * scale}px`;
    text.style.imageRendering = whole >= ratio ? "pixelated" : "auto";
  }
  new ResizeObserver(fitTextScreen).observe(stage);
  // And whenever the pixel ratio changes (zoom, another monitor).
  (function fitAtEachPixelRatio() {
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener("change", () => {
      fitTextScreen();
      fitAtEachPixelRatio();
    }, {once: true});
  })();

  function drawEndScreen(cursorVisible) {
    Module._DrawEndScreen(cursorVisible ? 1 : 0);
  }

  function focusAgainWhenKeysAreUp() {
    if (heldKeys.size === 0 && page.state === "ended") againButton.focus();
  }

  function showEnd(code) {
    music.stop();  // the intro stops it; so does every other way out
    page.exitCode = code;
    screen.hidden = true;
    text.hidden = false;
    endText.textContent = Module.ccall("EndScreenText", "string");
    endText.hidden = false;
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
    if (page.state !== "start" && page.state !== "ended") return;
    clearInterval(cursorTimer);
    element("start").hidden = true;
    againButton.hidden = true;
    text.hidden = true;
    endText.hidden = true;
    contexts.get(screen).clearRect(0, 0, screen.width, screen.height);
    screen.hidden = false;
    page.framesShown = 0;
    page.keyFrames = [];
    page.startTime = performance.now();
    page.music = "none";
    page.firstFrameTime = null;
    pendingKeys.length = 0;
    offerMusic();
    setState("running");
    try {
      showEnd(await Module.ccall("RunPageIntro", "number", ["number"], [virtualTime ? 1 : 0], {async: true}));
    } catch (error) {
      failWhileRunning(error);
    }
  }

  // A start asked for while loading waits for the page to be ready; its
  // gesture readies the music's output meanwhile.
  function requestStart() {
    if (page.state === "loading") {
      page.startRequested = true;
      music.prepare();
      showProgress();
    } else {
      run();
    }
  }

  function showProgress() {
    if (page.state !== "loading") return;
    const received = page.loadProgress === null ? "" : ` ${Math.floor(page.loadProgress * 100)} %`;
    startButton.textContent = (page.startRequested ? "Starts when loaded…" : "Loading…") + received;
    if (page.loadProgress === null) progress.removeAttribute("value");
    else progress.value = page.loadProgress;
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else player.requestFullscreen().catch(() => {});
  }

  function toggleMute() {
    music.muted = !music.muted;
    labelControls();
  }

  // Each button's label says what a press does.
  function labelControls() {
    fullScreenButton.textContent = document.fullscreenElement ? "Exit full screen" : "Full screen";
    muteButton.textContent = music.muted ? "Unmute" : "Mute";
  }

  const startsTheIntro = (state) => state === "loading" || state === "start";

  window.addEventListener("keydown", (event) => {
    heldKeys.add(event.code);
    if (event.key === "Enter" && event.altKey) {
      event.preventDefault();
      toggleFullScreen();
      return;
    }
    if (isMuteKey(event)) {
      event.preventDefault();
      if (!event.repeat) toggleMute();
      return;
    }
    if (startsTheIntro(page.state) && event.key === "Enter" && !(event.target instanceof HTMLButtonElement)) {
      event.preventDefault();
      requestStart();
      return;
    }
    if (page.state !== "running" || isAControlsKey(event)) return;
    const key = biosKey(event);
    if (key === null) return;
    event.preventDefault();
    pressKey(key);
  });
  window.addEventListener("keyup", (event) => {
    heldKeys.delete(event.code);
    if (page.state === "running" && !isAControlsKey(event)) event.preventDefault();
    setTimeout(focusAgainWhenKeysAreUp);
  });
  window.addEventListener("blur", () => heldKeys.clear());

  // The player but its controls: a click or tap there on the start screen
  // starts the intro (once loaded), a press while it runs is its key.
  const onAControl = (event) => controls.contains(event.target);
  player.addEventListener("click", (event) => {
    if (startsTheIntro(page.state) && !onAControl(event)) requestStart();
  });
  player.addEventListener("pointerdown", (event) => {
    if (page.state !== "running" || onAControl(event) || !event.isPrimary || event.button !== PrimaryButton) return;
    event.preventDefault();
    pressKey(TapKey);
  });

  againButton.addEventListener("click", run);
  fullScreenButton.addEventListener("click", toggleFullScreen);
  muteButton.addEventListener("click", toggleMute);
  // A control pressed by a pointer while the intro runs keeps no focus: the
  // keys that follow are the intro's, and their release presses no button.
  // Reached by Tab and pressed by a key, it keeps it.
  controls.addEventListener("click", (event) => {
    if (page.state === "running" && event.detail !== 0) event.target.blur();
  });
  document.addEventListener("fullscreenchange", labelControls);
  smoothBox.addEventListener("change", () => { music.smooth = smoothBox.checked; });

  function ready() {
    page.readyTime = performance.now();
    progress.hidden = true;
    startButton.textContent = "Start the intro";
    fullScreenButton.hidden = !document.fullscreenEnabled;
    offerMusic();
    // The icons come after the intro's files, not competing with them.
    Object.assign(element("icon"), TabIcon);
    document.head.append(Object.assign(document.createElement("link"), HomeScreenIcon));
    setState("start");
    if (page.startRequested) run();
    else startButton.focus();
  }

  function wasmIsDamaged(what) {
    failToLoad(`${fromDisk ? "dorvane_wasm.js" : "dorvane.wasm"} is damaged (${what})`);
  }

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
      say,
      music: {
        available: music.available,
        start(module, rate, fileBytes) {
          page.music = "starting";
          music.start(module, rate, fileBytes);
        },
        setVolumes: music.setVolumes,
        get playing() { return music.playing; },
        refused(line) {
          page.musicRefusal = line;
          say(line);
        },
        stop() {
          music.stop();
          if (page.music === "starting" || page.music === "playing") page.music = "stopped";
        },
      },
    },
    onRuntimeInitialized: ready,
    // While loading: the wasm did not compile or link. Later: a fault of
    // the intro's code, which the run's await hears of too.
    onAbort: wasmIsDamaged,
  };

  // The page's scripts that fail later (dorvane.js, and from disk
  // dorvane_wasm.js) say so at once.
  DorvaneLoad.report = (file, what) => failToLoad(`${file} ${what}`);

  // A script, resolved once it has run; rejected with what to say when it
  // did not load, or when it ran without defining `name`.
  function loadScript(src, defines) {
    return new Promise((resolve, reject) => {
      const script = Object.assign(document.createElement("script"), {src});
      script.onload = () => (defines() ? resolve() : reject(new Error(scriptFailure(src))));
      script.onerror = () => reject(new Error(scriptFailure(src)));
      document.body.append(script);
    });
  }

  // dorvane.wasm's bytes as they arrive, its progress shown.
  async function fetchWasm() {
    let response;
    try {
      response = await fetch("dorvane.wasm", {credentials: "same-origin"});
    } catch (error) {
      throw new Error(`dorvane.wasm did not load (${error.message})`);
    }
    if (!response.ok) throw new Error(`dorvane.wasm did not load (HTTP ${response.status} ${response.statusText})`);
    const total = Number(response.headers.get("Content-Length")) || null;
    const chunks = [];
    let received = 0;
    try {
      for (const reader = response.body.getReader(); ;) {
        const {done, value} = await reader.read();
        if (done) break;
        chunks.push(value);
        received += value.length;
        if (total) page.loadProgress = Math.min(received / total, 1);
        showProgress();
      }
    } catch (error) {
      throw new Error(`dorvane.wasm did not arrive whole (${error.message})`);
    }
    const bytes = new Uint8Array(received);
    chunks.reduce((at, chunk) => (bytes.set(chunk, at), at + chunk.length), 0);
    return bytes;
  }

  // The intro's runtime: dorvane.js and the wasm's bytes side by side, then
  // createDorvane makes the runtime in Module. A page opened from disk may
  // fetch no file: there the wasm's bytes come in a script.
  Promise.all([
    loadScript("dorvane.js", () => typeof createDorvane === "function"),
    fromDisk ? loadScript("dorvane_wasm.js", () => typeof DorvaneWasmBytes !== "undefined").then(() => DorvaneWasmBytes)
      : fetchWasm(),
  ]).then(([, bytes]) => {
    Module.wasmBinary = bytes;
    return createDorvane(Module).catch(wasmIsDamaged);
  }, (error) => failToLoad(error.message));

  return page;
})();
