#!/usr/bin/env bash
# Measures the browser build against its targets in one run beside a native release build: the
# site's compressed size, the first frame and a fast battle's frame times at 4x CPU slowdown in
# headless Chromium, and whole headless runs under node against native. See tools/web/targets.mjs.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/web.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRINEL_TESTS=OFF -DTAVRINEL_BENCH=OFF >/dev/null
cmake --build build-release -j "${JOBS:-$(nproc)}" --target tavrinel >/dev/null
node tools/web/targets.mjs build-web/site build-web/app/tavrinel.js build-release/app/tavrinel
