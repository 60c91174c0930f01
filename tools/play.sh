#!/usr/bin/env bash
# Sets up, builds and starts the game. Without a display it plays one run headless and prints it.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh

build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRINEL_TESTS=OFF -DTAVRINEL_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
exec "$build/app/tavrinel" "$@"
