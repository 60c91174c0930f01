#!/usr/bin/env bash
# Installs what building, testing and playing need on Debian. Safe to run again.
#   tools/setup.sh        the desktop game and its tests
#   tools/setup.sh web    also the browser build (emscripten) and its tests (headless Chromium, Firefox ESR,
#                         WebKit's WebDriver and MiniBrowser, npm)
#   tools/setup.sh fuzz   also Clang and libFuzzer, for the content loader's fuzz target
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  nlohmann-json3-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  fonts-noto-color-emoji fonts-dejavu-core
  xvfb xauth python3
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi
if [ "${1:-}" = web ]; then
  packages+=(emscripten nodejs chromium-headless-shell firefox-esr webkit2gtk-driver python3-fonttools python3-brotli pngquant)
  # Some node builds bring their own npm and conflict with Debian's.
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
