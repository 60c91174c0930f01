// A worker that plays the game once on the page's compiled module, off the page's thread and with
// memory of its own, then ends. The browser compiles a wasm function when it is first called, and a
// module's code is shared by every instance of it, so what a worker's run calls is compiled for the
// page. The page starts two (page.js, WarmRuns):
//   1. the page's own game, its first frames built against a page and painter that show nothing:
//      the start's code (the command line, the content, the main menu, the draw list) beside the
//      page's own start, which then finds most of it compiled;
//   2. a headless run: the shop's and the battle's code, before the player's first battle calls it.
// (Without them, the page compiled 363 KB of code itself before its first frame, where it now
// compiles about 1 KB, and the first hits of that battle each stopped for several milliseconds at
// 4x slowdown.)
"use strict";

// What the game asks of the page and its painter, answered as a page that shows nothing would.
const page = {
  start() { Module._tavrinel_step(3, 1280, 720); },
  play() {},
  keepClip() {},
  open() {},
  vibrate() {},
  storageGet(key) { return key === "" ? "{}" : null; },
  storageSet() {},
  keepLine() {},
};
const painter = {
  width: (text, style, pixels) => text.length * pixels * 0.55,
  metrics: (style, pixels) => ({ ascent: pixels * 0.93, height: pixels * 1.17 }),
  hasGlyph: () => true,
  emojiAspect: () => 1,
  text() {},
  prepare() {},
  forgetTexts() {},
  layout() {},
  flashTints() {},
};

self.onmessage = (event) => {
  const { module, args, script } = event.data;  // the game's script, as the page downloaded it
  const errors = [];
  let reported = false;  // a failure can reach more than one of the ways below
  const report = () => {
    if (!reported) postMessage({ errors });
    reported = true;
  };
  self.Module = {
    arguments: args,
    instantiateWasm(imports, receive) {
      // The game starts inside `receive`: what it throws is a promise's rejection here, not an error
      // of the worker, and is reported like one.
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)).catch((error) => {
        errors.push(String(error));
        report();
      });
      return {};
    },
    page,
    painter,
    print() {},
    printErr(text) { errors.push(text); },
    postRun: [report],
    onAbort(what) {
      errors.push(String(what));
      report();
    },
  };
  importScripts(script);
};
