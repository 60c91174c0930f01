#!/usr/bin/env bash
# Builds the game for the browser and for node, from the same sources, into build-web/:
#   build-web/site/            the static site: index.html, the script, the wasm, the content, pictures, fonts
#   build-web/app/tavrinel.js  every command of the game under node: node build-web/app/tavrinel.js --help
#                              (it reads tavrinel.wasm beside it)
# Usage: tools/web.sh [--serve [PORT]]   (--serve then serves the site on http://localhost:PORT/, 8080 by default)
# JOBS=N builds with N jobs (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."

serve=
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1; if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then port=$2; shift; fi ;;
    *) echo "usage: tools/web.sh [--serve [PORT]]" >&2; exit 2 ;;
  esac
  shift
done

tools/setup.sh web
# The optimised link runs Debian's JavaScript tools, which find their modules only here.
export NODE_PATH=/usr/share/nodejs

# Two builds of the same sources: the site's, and the node program's, optimised across files at
# link time (CMakeLists.txt says why only that one).
configure() {
  emcmake cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTAVRINEL_SDL=OFF -DTAVRINEL_TESTS=OFF -DTAVRINEL_BENCH=OFF "${@:2}" >/dev/null
}
build=build-web/cmake
configure "$build"
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target tavrinel_site layer_order
node_build=build-web/cmake-node
configure "$node_build" -DTAVRINEL_WEB_LTO=ON
cmake --build "$node_build" -j "${JOBS:-$(nproc)}" --target tavrinel

mkdir -p build-web/app
cp "$node_build/app/tavrinel.js" "$node_build/app/tavrinel.wasm" build-web/app/

# The site: the page, the game, its content, and a service worker that knows every file.
site=build-web/site
rm -rf "$site"
mkdir -p "$site"
cp backend/web/site/index.html backend/web/site/page.js backend/web/site/painter.js backend/web/site/warm.js \
   backend/web/site/manifest.webmanifest "$site/"
cp "$build/site/tavrinel.js" "$build/site/tavrinel.wasm" "$site/"
# Pictures and fonts, made here from the desktop's own fonts, so a phone shows what the desktop shows.
mkdir -p build-web/tools
atlas=build-web/tools/emoji_atlas
if [ ! -x "$atlas" ] || [ tools/web/emoji_atlas.cpp -nt "$atlas" ]; then
  c++ -O2 -std=c++20 tools/web/emoji_atlas.cpp $(pkg-config --cflags --libs sdl2 SDL2_ttf SDL2_image) -o "$atlas"
fi
texts() { find content app scenes frontend game battle shop model platform backend \( -name '*.json' -o -name '*.cpp' -o -name '*.h' \) -print0; }
# The first screen's pictures (the main menu, or the "turn your phone" screen) are a page of their own.
texts | xargs -0 "$atlas" "$site" 🍺 scenes/MainMenuScene.cpp backend/draw/DrawListBuilder.cpp -- >/dev/null
for page in emoji.png emoji-2.png; do pngquant 256 --speed 1 --force --output "$site/$page" "$site/$page"; done
texts | xargs -0 /usr/bin/python3 tools/web/fonts.py "$site" 2> >(grep -v "FFTM NOT subset" >&2)

node tools/web/service-worker.mjs backend/web/site/sw.js "$site"

# What the browser tests drive Chromium with, as pinned in the lock file (no browser is downloaded).
if [ ! -d tests/web/node_modules ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
  (cd tests/web && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi

if [ -n "$serve" ]; then
  echo "Serving build-web/site on http://localhost:$port/ (Ctrl-C stops)"
  exec node tools/web/serve.mjs build-web/site "$port"
fi
