// The music: our engine (music_engine.js, a WebAssembly module of its own)
// in an AudioWorklet, in an AudioContext at the mix rate the intro asks for
// (the Sound Blaster's 8-bit samples), or with the smoother sound at the
// browser's own rate (each voice interpolated, 16-bit samples), through the
// mute's gain and an analyser to the speakers.
// The worklet's script is made from musicWorklet below, as a data: URL: a
// page opened from disk may fetch no file and add no blob: URL's module.
"use strict";

function musicWorklet() {
  class MusicProcessor extends AudioWorkletProcessor {
    constructor(options) {
      super();
      const module = new WebAssembly.Module(options.processorOptions.engine);
      this.engine = new WebAssembly.Instance(module, {}).exports;
      this.playing = false;
      this.smooth = false;
      this.ended = false;
      this.port.onmessage = ({data}) => this.receive(data);
    }

    receive(message) {
      if (message.type === "start") {
        const bytes = new Uint8Array(message.module);
        const at = this.engine.MusicFileBuffer(bytes.length);
        if (at) new Uint8Array(this.engine.memory.buffer, at, bytes.length).set(bytes);
        // `module` is as much of the file as the engine reads, of a file of `fileBytes`.
        const status = this.engine.StartMusic(message.fileBytes, message.rate);
        this.playing = status === 0;
        this.smooth = message.smooth;
        if (this.playing) this.setVolumes(message.volumes);
        this.port.postMessage({status});
      } else if (message.type === "volumes") {
        this.setVolumes(message.volumes);
      } else if (message.type === "stop") {
        this.playing = false;
        this.ended = true;
      }
    }

    setVolumes(volumes) {
      volumes.forEach((volume, channel) => this.engine.SetMusicVolume(channel, volume));
    }

    // 8-bit unsigned samples, 128 silence, as -1 .. 127/128; 16-bit signed
    // ones as -1 .. 32767/32768.
    process(inputs, outputs) {
      const channel = outputs[0][0];
      if (this.playing && this.smooth) {
        const at = this.engine.RenderSmoothMusic(channel.length);
        const samples = new Int16Array(this.engine.memory.buffer, at, channel.length);
        for (let i = 0; i < channel.length; ++i) channel[i] = samples[i] / 32768;
      } else if (this.playing) {
        const at = this.engine.RenderMusic(channel.length);
        const samples = new Uint8Array(this.engine.memory.buffer, at, channel.length);
        for (let i = 0; i < channel.length; ++i) channel[i] = (samples[i] - 128) / 128;
      }
      return !this.ended;
    }
  }
  registerProcessor("dorvane-music", MusicProcessor);
}

const DorvaneMusic = (() => {
  const IntroMixRate = @INTRO_MIX_RATE@;  // what the intro asks PlayerStart for
  const ProcessorName = "dorvane-music";
  const workletUrl = `data:text/javascript,${encodeURIComponent(`(${musicWorklet})();`)}`;
  const outputs = new Map();  // by rate, null the browser's own: {context, gain, analyser}
  let playback = null;  // from start to stop: {output, node}, the node once it plays
  let volumes = [255, 255, 255, 255];
  let muted = false;
  let smooth = false;  // from the next start on

  // Why the music cannot play in this browser, or null when it can.
  const unavailable = typeof AudioWorkletNode !== "function" ? "this browser has no AudioWorklet" : null;
  const available = unavailable === null;
  // Called with the reason when a start does not sound after all, and once
  // it does.
  const listeners = {failed: null, playing: null};

  // The browser's audio takes about 100 ms to start the first time, and an
  // AudioContext made meanwhile blocks the page until it runs. Asking for
  // the media devices starts it without blocking, from the page's load on,
  // so the AudioContext made when start is pressed seldom waits.
  if (available && navigator.mediaDevices) navigator.mediaDevices.enumerateDevices().catch(() => {});

  // The AudioContext at `rate` (null: the browser's own), made or resumed
  // now: the intro's start is the user's gesture that lets it sound.
  function outputAt(rate) {
    if (!outputs.has(rate)) {
      const context = new AudioContext(rate === null ? {} : {sampleRate: rate});
      const gain = new GainNode(context, {gain: muted ? 0 : 1});
      const analyser = new AnalyserNode(context);
      gain.connect(analyser).connect(context.destination);
      outputs.set(rate, {context, gain, analyser});
    }
    const output = outputs.get(rate);
    output.context.resume();
    return output;
  }

  // A processor in `context` playing `module`, an ArrayBuffer that moves to
  // the worklet (the first bytes of a file of `fileBytes`), at `rate`, smooth
  // or not; resolves to the processor and the engine's status (that of
  // PlayerStart).
  async function startProcessor(context, module, fileBytes, rate, smoothly) {
    await context.audioWorklet.addModule(workletUrl);
    const processor = new AudioWorkletNode(context, ProcessorName, {
      numberOfInputs: 0, outputChannelCount: [1], processorOptions: {engine: MusicEngineBytes},
    });
    const status = await new Promise((resolve) => {
      processor.onprocessorerror = () => resolve(null);
      processor.port.onmessage = ({data}) => resolve(data.status);
      processor.port.postMessage({type: "start", module, fileBytes, rate, smooth: smoothly, volumes}, [module]);  // moved, not copied
    });
    return [processor, status];
  }

  function endProcessor(processor) {
    processor.port.postMessage({type: "stop"});
    processor.disconnect();
  }

  // Makes or resumes now the AudioContext the intro's music will take: in a
  // press made while the page loads, so that browsers that let a page sound
  // only inside a gesture play it once the intro starts.
  function prepare() {
    try {
      outputAt(smooth ? null : IntroMixRate);
    } catch {
      // the start tries again, and says why it cannot
    }
  }

  // Plays `module` from now on, as soon as the browser's audio runs (an
  // AudioContext takes tens of milliseconds to start); the intro goes on
  // meanwhile; the listeners hear whether it sounds.
  function start(module, rate, fileBytes = module.byteLength) {
    let output;
    try {
      output = outputAt(smooth ? null : rate);
    } catch (error) {
      listeners.failed?.(`the browser cannot play sound${smooth ? "" : ` at ${rate} Hz`} (${error.message})`);
      return;
    }
    const current = playback = {output, node: null};
    const mixRate = smooth ? output.context.sampleRate : rate;
    (async () => {
      const [processor, status] = await startProcessor(current.output.context, module, fileBytes, mixRate, smooth);
      if (status !== 0) throw new Error(`the worklet's engine answered ${status}`);
      if (playback !== current) return endProcessor(processor);  // stopped meanwhile
      processor.connect(current.output.gain);
      current.node = processor;
      listeners.playing?.();
    })().catch((error) => {
      if (playback === current) stop();
      listeners.failed?.(`the browser refused the music's worklet (${error.message ?? error})`);
    });
  }

  function setVolumes(newVolumes) {
    volumes = newVolumes;
    if (playback && playback.node) playback.node.port.postMessage({type: "volumes", volumes});
  }

  function stop() {
    if (playback && playback.node) endProcessor(playback.node);
    if (playback) playback.output.context.suspend();
    playback = null;
  }

  // The largest sample in the analyser's last window of what sounds (0 is
  // silence), null while nothing plays (for the tests).
  function level() {
    if (!playback || !playback.node) return null;
    const samples = new Float32Array(playback.output.analyser.fftSize);
    playback.output.analyser.getFloatTimeDomainData(samples);
    return samples.reduce((largest, sample) => Math.max(largest, Math.abs(sample)), 0);
  }

  // `count` samples of `module` rendered offline at `rate`, as 8-bit
  // unsigned bytes again (for the tests).
  async function render(module, rate, count) {
    const context = new OfflineAudioContext(1, count, rate);
    const [processor, status] = await startProcessor(context, module, module.byteLength, rate, false);
    if (status !== 0) throw new Error(`the engine refused the module: status ${status}`);
    processor.connect(context.destination);
    const samples = (await context.startRendering()).getChannelData(0);
    return Uint8Array.from(samples, (sample) => Math.round(sample * 128) + 128);
  }

  return {
    available,
    unavailable,
    listeners,
    prepare,
    start,
    setVolumes,
    stop,
    render,
    level,
    get playing() { return playback !== null; },
    get muted() { return muted; },
    get smooth() { return smooth; },
    set smooth(on) { smooth = on; },
    set muted(mute) {
      muted = mute;
      for (const {gain} of outputs.values()) gain.gain.value = muted ? 0 : 1;
    },
    // The rate of the music that sounds, null before it does.
    get rate() { return playback && playback.node ? playback.node.context.sampleRate : null; },
  };
})();
