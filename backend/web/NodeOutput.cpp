// The node program's standard output. A native program buffers what it writes to a file or a pipe
// and writes line by line only to a terminal; under node each line would otherwise be a call out
// of the wasm and a write of its own, a twentieth of a long headless run.
#include <emscripten.h>

#include <cstdio>

// Asked of the descriptor, not of process.stdout: opening that stream makes a pipe non-blocking, and
// a pipe whose reader lags then refuses the game's writes, which are lost.
EM_JS(int, node_stdout_is_terminal, (), { return require("tty").isatty(1) ? 1 : 0; });

namespace {

// The buffer is ours: given none, this C library keeps its own kilobyte and ignores the size.
char buffer[1 << 16];

const bool buffered = [] {
    if (node_stdout_is_terminal()) return false;
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    return true;
}();

}  // namespace
