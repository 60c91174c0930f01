// A worker that plays one headless run of the game on the page's compiled module, then ends.
// The browser compiles a wasm function when it is first called, and a module's code is shared by
// every instance of it: played here, off the page's thread and with memory of its own, the run
// compiles the start's code beside the page's own start, and the shop's and the battle's before
// the player's first battle calls them. (Without it, the page compiled some 360 KB of code itself
// before its first frame, and the first hits of that battle each stopped for several milliseconds
// at 4x slowdown.)
"use strict";

self.onmessage = (event) => {
  const { module, args } = event.data;
  const errors = [];
  const report = () => postMessage({ errors });
  self.Module = {
    arguments: args,
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module), (error) => {
        errors.push(String(error));
        report();
      });
      return {};
    },
    print() {},
    printErr(text) { errors.push(text); },
    postRun: [report],
    onAbort(what) {
      errors.push(String(what));
      report();
    },
  };
  importScripts("tavrinel.js");
};
