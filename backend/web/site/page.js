// The page around the game: a full-screen canvas letterboxed to the game's 16:9 screen, one pointer
// from touch or mouse, sound, links, storage, and the frame loop. The game (tavrinel.js and its
// wasm) calls Module.page; the page calls the exported tavrinel_* functions back.
"use strict";

(function () {
  const canvas = document.getElementById("game");
  const context = canvas.getContext("2d", { alpha: false });
  const query = new URLSearchParams(location.search);
  // The canvas starts at pixel ratio 2 at most, and goes up to the screen's own, 3 at most, for
  // sharp text, while the frames shown keep up; a step less when they do not (FrameBudget). At 2.6
  // the painting costs 1.7 times what it costs at 2 (a fast battle's frames at 4x slowdown).
  const StartPixelRatio = 2, MaxPixelRatio = 3, LeastPixelRatio = 1.5;
  let pixelRatioCap = StartPixelRatio;
  let lowered = false;  // once a step down was needed, the canvas goes up no more
  const LogicalSize = { x: 1280, y: 720 };

  // Query parameters become the command line: ?seed=7&manual-frames -> --seed 7 --manual-frames.
  const args = [];
  for (const [key, value] of query) {
    args.push("--" + key);
    if (value !== "") args.push(value);
  }

  const errors = [];
  let started = false;
  let painter = null;  // set by painter.js once the pictures and fonts are in

  // [SECTION] the canvas

  let view = { width: 1, height: 1, ratio: 1 };
  function resize() {
    const ratio = Math.min(window.devicePixelRatio || 1, pixelRatioCap);
    const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    view = { width, height, ratio };
  }
  window.addEventListener("resize", resize);
  resize();

  // Where the logical screen of `size` sits in the canvas: scaled to fit, centred, in CSS pixels.
  function letterbox(size) {
    const w = canvas.clientWidth, h = canvas.clientHeight;
    const scale = Math.min(w / size.x, h / size.y);
    return { scale, left: (w - size.x * scale) / 2, top: (h - size.y * scale) / 2 };
  }

  // [SECTION] input: touch and mouse are one pointer; the finger count is every touch held

  let pointerId = null;
  let mouseHeld = false;
  const touches = new Set();
  let screenSize = LogicalSize;  // of the last painted list, which input is mapped into
  let portrait = false;          // the "turn your phone" screen shows and the game waits

  function logical(event) {
    const rect = canvas.getBoundingClientRect();
    const box = letterbox(screenSize);
    return {
      x: (event.clientX - rect.left - box.left) / box.scale,
      y: screenSize.y - (event.clientY - rect.top - box.top) / box.scale,  // the game's y runs up
    };
  }
  function heldCount() { return touches.size + (mouseHeld ? 1 : 0); }
  let pointerEvents = 0;  // presses, releases, moves and wheel turns taken, for tests that wait for them
  function send(kind, event) {
    if (!started || portrait) return;
    ++pointerEvents;
    const at = logical(event);
    Module._tavrinel_pointer(kind, at.x, at.y, heldCount());
  }
  const Down = 0, Move = 1, Up = 2;

  canvas.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    unlock();
    if (event.pointerType === "mouse") {
      if (event.button !== 0) return;
      mouseHeld = true;
    } else {
      touches.add(event.pointerId);
    }
    canvas.setPointerCapture(event.pointerId);
    if (pointerId === null) {
      pointerId = event.pointerId;
      send(Down, event);
    } else if (started) {
      Module._tavrinel_pointer(-1, 0, 0, heldCount());  // only the finger count changes
    }
  });
  canvas.addEventListener("pointermove", (event) => {
    if (event.pointerId === pointerId) send(Move, event);
    else if (pointerId === null && event.pointerType === "mouse") send(Move, event);  // hover
  });
  function lift(event) {
    if (event.pointerType === "mouse") mouseHeld = false;
    else touches.delete(event.pointerId);
    if (event.pointerId === pointerId) {
      pointerId = null;
      send(Up, event);
    } else if (started) {
      Module._tavrinel_pointer(-1, 0, 0, heldCount());
    }
  }
  canvas.addEventListener("pointerup", lift);
  canvas.addEventListener("pointercancel", lift);
  // No page scroll, zoom, text selection or long-press menu over the game.
  for (const type of ["touchstart", "touchmove", "touchend", "gesturestart", "dblclick", "contextmenu", "selectstart"])
    document.addEventListener(type, (event) => event.preventDefault(), { passive: false });
  // The wheel (or a two-finger swipe on a trackpad) scrolls what lies under the pointer, in notches
  // as the desktop counts them: up, away from the player, is positive.
  const PixelsPerNotch = 100, LinesPerNotch = 3;
  document.addEventListener("wheel", (event) => {
    event.preventDefault();
    if (!started || portrait) return;
    const per = event.deltaMode === 0 ? PixelsPerNotch : event.deltaMode === 1 ? LinesPerNotch : 1;
    ++pointerEvents;
    Module._tavrinel_scroll(event.deltaX / per, -event.deltaY / per);
  }, { passive: false });

  const Keys = { KeyZ: 0, Escape: 1, Space: 2, Enter: 3, NumpadEnter: 3, F12: 4 };
  window.addEventListener("keydown", (event) => {
    if (event.repeat || !(event.code in Keys) || !started) return;
    if (event.code !== "F12") event.preventDefault();
    Module._tavrinel_key(Keys[event.code]);
  });

  // [SECTION] sound: WebAudio, allowed to start only by a touch or click

  let audio = null;
  const clips = new Map();
  function unlock() {
    const made = !audio && window.AudioContext;
    if (made) audio = new AudioContext();
    if (made || (audio && audio.state === "suspended")) {
      const running = audio.state === "suspended" ? audio.resume() : Promise.resolve();
      running.then(() => { if (musicWanted && !music) startMusic(); });
      // A silent sound started by the touch itself wakes the output (some phones ask for one),
      // and the clips made before are turned into buffers now, so the first real sound, in a
      // frame, pays for neither.
      const wake = audio.createBufferSource();
      wake.buffer = audio.createBuffer(1, 1, 22050);
      wake.connect(audio.destination);
      wake.start();
      for (const name of clips.keys()) bufferOf(name);
    }
    // A phone turned sideways stays sideways where the browser lets a page say so.
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(() => {});
  }
  function bufferOf(name) {
    let clip = clips.get(name);
    if (clip && clip.samples && audio) {  // made before the first touch, when there was no audio yet
      const buffer = audio.createBuffer(1, clip.samples.length, clip.rate);
      const channel = buffer.getChannelData(0);
      for (let i = 0; i < clip.samples.length; ++i) channel[i] = clip.samples[i] / 32768;
      clips.set(name, clip = buffer);
    }
    return clip && !clip.samples ? clip : null;
  }
  let music = null, musicWanted = null;
  function startMusic() {
    if (music) { music.stop(); music = null; }
    const buffer = musicWanted && audio && audio.state === "running" && bufferOf(musicWanted.name);
    if (!buffer) return;
    const gain = audio.createGain();
    gain.gain.value = musicWanted.volume;
    music = audio.createBufferSource();
    music.buffer = buffer;
    music.loop = true;
    music.connect(gain).connect(audio.destination);
    music.start();
  }
  function keepClip(name, samples, rate) {
    clips.set(name, { samples: samples.slice(), rate });
    bufferOf(name);  // at once when there is audio already
  }
  // `loop` 1: the music (replacing what plays; it starts once sound is allowed); -1: stop the music.
  function play(name, volume, samples, rate, loop) {
    if (samples) keepClip(name, samples, rate);
    if (loop === -1) { musicWanted = null; startMusic(); return; }
    if (loop === 1) { musicWanted = { name, volume }; startMusic(); return; }
    if (!audio || audio.state !== "running") return;
    const buffer = bufferOf(name);
    if (!buffer) return;
    const source = audio.createBufferSource();
    const gain = audio.createGain();
    gain.gain.value = volume;
    source.buffer = buffer;
    source.connect(gain).connect(audio.destination);
    source.start();
  }

  // [SECTION] storage: preferences under their own keys, analytics lines capped, nothing sent

  function storage() {
    try { return window.localStorage; } catch (e) { return null; }  // blocked by the browser's settings
  }
  // The saved run, written at once and again when the page is hidden (a phone may discard a hidden
  // tab); the browser is asked once to keep the site's storage through its clean-ups.
  let savedRun = null;
  let persistAsked = false;
  function saveRun(key, text) {
    savedRun = { key, text };
    try { const s = storage(); if (s) s.setItem(key, text); } catch (e) { /* full: kept for the next try */ }
    if (!persistAsked && navigator.storage && navigator.storage.persist) {
      persistAsked = true;
      navigator.storage.persist().catch(() => {});
    }
  }
  function removeItem(key) {
    if (savedRun && savedRun.key === key) savedRun = null;
    try { const s = storage(); if (s) s.removeItem(key); } catch (e) { /* nothing to remove */ }
  }
  const kept = new Map();
  function keepLine(key, line, maxLines) {
    const store = storage();
    if (!kept.has(key)) kept.set(key, store ? (store.getItem(key) || "").split("\n").filter(Boolean) : []);
    const lines = kept.get(key);
    lines.push(line);
    if (lines.length > maxLines) lines.splice(0, lines.length - maxLines);
    try { if (store) store.setItem(key, lines.join("\n") + "\n"); } catch (e) { lines.splice(0, lines.length >> 1); }
  }

  // [SECTION] warming: the game's code compiled off the page's thread

  // The game is instantiated here rather than by its script so that its compiled module goes to the
  // warm-up workers (site/warm.js says why). Its compiling starts as this page does, not once the
  // game's script has been read: the two then go on at the same time. The workers start with the
  // page too, so that they are ready for the module the moment it is compiled: the first one's run
  // then compiles the start's functions beside the page's own start, which finds most of them
  // compiled. A worker's game is read and played once, so each run has a worker of its own.
  //
  // The game's script and the workers' are each downloaded once, for the page and both workers: a
  // host that sends no cache headers would be asked for each again.
  const local = (file) => fetch(file).then((response) => response.ok ? response.blob() : Promise.reject(new Error(`${file}: ${response.status}`)))
    .then((blob) => URL.createObjectURL(blob));
  const gameScript = local("tavrinel.js");
  gameScript.then((url) => {
    const script = document.createElement("script");
    script.src = url;
    document.body.appendChild(script);
  }, (error) => {
    errors.push("The game could not be loaded: " + error);
    showErrors();
  });
  let warmed = null;  // what the workers reported, once both have: { errors }
  const WarmRuns = [["--manual-frames"], ["--headless", "--seed", "1", "--runs", "1"]];
  const warmers = window.Worker ? local("warm.js").then((url) => WarmRuns.map(() => new Worker(url))).catch(() => [])
    : Promise.resolve([]);
  function warm(module) {
    const errors = [];
    Promise.all([warmers, gameScript]).then(([workers, script]) => {
      let left = workers.length;
      const done = (worker, found) => {
        worker.terminate();
        errors.push(...found);
        if (--left === 0) warmed = { errors };
      };
      workers.forEach((worker, i) => {
        worker.onmessage = (event) => done(worker, event.data.errors);
        worker.onerror = (event) => done(worker, [event.message]);
        try { worker.postMessage({ module, args: WarmRuns[i], script }); } catch (e) { worker.terminate(); }  // cannot pass a module
      });
    });
  }
  const compiling = (() => {
    const request = () => fetch("tavrinel.wasm", { credentials: "same-origin" });
    // A host that sends the wasm under another type refuses streaming; the bytes still compile.
    const fallback = () => request().then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes));
    return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(request()).catch(fallback) : fallback();
  })();
  compiling.then(warm, () => warmers.then((workers) => workers.forEach((worker) => worker.terminate())));
  function instantiate(imports, receive) {
    // Only compiling and instantiating fail as loading; what the game's start throws is its own.
    const failed = (error) => {
      errors.push("The game could not be loaded: " + error);
      showErrors();
    };
    compiling.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module), failed), failed);
    return {};
  }

  // [SECTION] frames

  let last = null;
  let manual = false;
  let keptItems = 0;  // how many of the last frame's items came from the painter's kept picture
  function paint(list) {
    if (list) {
      screenSize = list.size;
      portrait = list.portrait;
    }
    keptItems = painter ? painter.paint(context, view, list) : 0;
    if (!window.tavrinelFirstFrame) {
      window.tavrinelFirstFrame = performance.now();
      document.body.classList.add("running");
      if (painter) painter.shown();
    }
  }
  // Judges the frames as shown, a window of them at a time: where over a tenth of the frames of two
  // windows running came late (past one and a half frames' time: a refresh missed), painting at
  // this sharpness costs more than a frame has, and the canvas takes a half step down; where none
  // of two windows running came late, a half step up, towards the screen's own ratio. The first
  // seconds, which compile and load, and the time after the page was hidden are not judged.
  const FrameBudget = { window: 120, late: 1.5 * 1000 / 60, judgedFrom: 3000 };
  let budget = { frames: 0, late: 0, badWindows: 0, goodWindows: 0 };
  function judgeFrame(now, interval) {
    if (now < FrameBudget.judgedFrom) return;
    ++budget.frames;
    if (interval > FrameBudget.late) ++budget.late;
    if (budget.frames < FrameBudget.window) return;
    budget.badWindows = budget.late * 10 > budget.frames ? budget.badWindows + 1 : 0;
    budget.goodWindows = budget.late === 0 ? budget.goodWindows + 1 : 0;
    budget.frames = budget.late = 0;
    const shown = Math.min(window.devicePixelRatio || 1, pixelRatioCap);
    if (budget.badWindows >= 2 && shown > LeastPixelRatio) {
      pixelRatioCap = Math.max(LeastPixelRatio, shown - 0.5);
      lowered = true;
    } else if (budget.goodWindows >= 2 && !lowered && shown < Math.min(window.devicePixelRatio || 1, MaxPixelRatio)) {
      pixelRatioCap = shown + 0.5;
    } else {
      return;
    }
    budget.badWindows = budget.goodWindows = 0;
  }
  function frame(now) {
    const seconds = last === null ? 1 / 60 : (now - last) / 1000;
    if (last !== null) judgeFrame(now, now - last);
    last = now;
    resize();
    Module._tavrinel_frame(seconds, view.width, view.height);
    paint(painter ? painter.read(Module) : null);
    requestAnimationFrame(frame);
  }
  document.addEventListener("visibilitychange", () => {
    if (!started) return;
    if (document.visibilityState === "hidden") {
      Module._tavrinel_hidden();
      if (savedRun) saveRun(savedRun.key, savedRun.text);
    }
    last = null;  // the time away is not game time
    budget = { frames: 0, late: 0, badWindows: 0, goodWindows: 0 };
  });

  // The service worker that keeps the site for play offline is registered once the page has every
  // file it loads (the game starts only then) and the window's load is over: it takes them from
  // the browser's cache rather than downloading them again (site/sw.js).
  function keepOffline() {
    if (!("serviceWorker" in navigator)) return;
    const register = () => navigator.serviceWorker.register("sw.js").catch(() => {});
    if (document.readyState === "complete") register();
    else window.addEventListener("load", register, { once: true });
  }

  function showErrors() {
    const box = document.getElementById("message");
    box.textContent = errors.join("\n") || "The game could not start.";
    box.hidden = false;
  }

  // What the page's tests and tools use.
  window.tavrinel = {
    step(frames = 1) {
      const start = performance.now();
      resize();
      Module._tavrinel_step(frames, view.width, view.height);
      const built = performance.now();
      paint(painter ? painter.read(Module) : null);
      this.lastStep = { game: built - start, paint: performance.now() - built };  // ms, for the measurements
    },
    lastStep: null,
    // Paints the last frame's list again, every item afresh when `keep` is false (the kept picture
    // is left as it is), for tests comparing the two ways.
    repaint(keep = true) { if (painter) painter.paint(context, view, painter.read(Module), keep); },
    // From manual frames to the browser's own, as in play (for measuring the frames on screen).
    run() {
      if (!manual) return;
      manual = false;
      last = null;
      requestAnimationFrame(frame);
    },
    // The last frame's list as the painter reads it (its size, item count, kept count, ...).
    readList() { return painter ? painter.read(Module) : null; },
    dumpScene() { return Module.UTF8ToString(Module._tavrinel_dump_scene()); },
    // CSS pixels of a logical point (origin bottom left, y up), for driving the page by touch.
    toPage(x, y) {
      const rect = canvas.getBoundingClientRect();
      const box = letterbox(screenSize);
      return { x: rect.left + box.left + x * box.scale, y: rect.top + box.top + (screenSize.y - y) * box.scale };
    },
    get started() { return started; },
    get pointerEvents() { return pointerEvents; },
    get keptItems() { return keptItems; },
    get manual() { return manual; },
    get warmed() { return warmed; },
    setPainter(p) { painter = p; },
  };

  window.Module = {
    arguments: args,
    instantiateWasm: instantiate,
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => { errors.push(text); console.warn(text); },
    page: {
      start(manualFrames) {
        started = true;
        keepOffline();
        manual = manualFrames;
        if (manual) tavrinel.step(0);
        else requestAnimationFrame(frame);
      },
      play,
      keepClip,
      open(url) { window.open(url, "_blank", "noopener"); },
      vibrate(milliseconds) { if (navigator.vibrate) navigator.vibrate(milliseconds); },
      storageGet(key) {
        const s = storage();
        if (!s) return null;
        if (key !== "") return s.getItem(key);
        const all = {};
        for (let i = 0; i < s.length; ++i) all[s.key(i)] = s.getItem(s.key(i));
        return JSON.stringify(all);
      },
      storageSet(key, value) { try { const s = storage(); if (s) s.setItem(key, value); } catch (e) { /* full: kept in memory */ } },
      keepLine,
      saveRun,
      removeItem,
    },
    preRun: [],
    postRun: [() => { if (!started) showErrors(); }],
    onAbort: () => showErrors(),
  };
})();
