#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh

build=build-test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRINEL_SANITIZE=ON -DTAVRINEL_BENCH=OFF
cmake --build "$build" -j "$(nproc)"

# The desktop tests need a display; give them a virtual one when there is none.
. tools/xvfb.sh
start_xvfb 1280x720x24

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The software GL driver draws on the main thread: its worker threads, still winding down at exit,
# can crash the leak checker's pass over the process.
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
# The leak checker misreads the thread-local blocks of the GL driver that SDL loads at run time and
# crashes at exit ("Tracer caught signal 11") in most desktop test runs; it skips thread-local storage
# and is told about the few system-library leaks it then sees.
export LSAN_OPTIONS="use_tls=0:suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# Bad input and long play: a minute of fuzzing the content loader, a minute of random runs, battles
# and shop turns under the sanitizers.
tools/fuzz.sh 60
tools/soak.sh 60

# The browser build, from the same sources: under node every command answers as the native one does,
# and the site plays in Chromium, Firefox and WebKit as the desktop does.
tools/web.sh
SITE=build-web/site NATIVE="$build/app/tavrinel" NODE_BUILD=build-web/app/tavrinel.js node --test tests/web/
