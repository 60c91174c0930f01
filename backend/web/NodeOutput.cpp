// The node program's standard output. A native program buffers what it writes to a file or a pipe
// and writes line by line only to a terminal; under node each line would otherwise be a call out
// of the wasm and a write of its own, a twentieth of a long headless run.
#include <emscripten.h>

#include <cstdio>

EM_JS(int, node_stdout_is_terminal, (), { return process.stdout.isTTY ? 1 : 0; });

namespace {

// The buffer is ours: given none, this C library keeps its own kilobyte and ignores the size.
char buffer[1 << 16];

const bool buffered = [] {
    if (node_stdout_is_terminal()) return false;
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    return true;
}();

}  // namespace
