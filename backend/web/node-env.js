// Under node the game reads the shell's environment (HOME, XDG_*), as the native build does, and
// calls itself by the script's name without ".js", as the native binary beside it would be named.
Module["preRun"] = [function () { Object.assign(ENV, process.env); }];
Module["thisProgram"] = process.argv[1].replace(/\.js$/, "");
// The wasm beside the script is read as bytes: node's fetch takes no file paths.
Module["wasmBinary"] = require("fs").readFileSync(__filename.replace(/\.js$/, ".wasm"));
