#!/usr/bin/env bash
# Times the desktop game's frames against an empty SDL loop (clear and present only) in the same
# window, in turns, and the time from starting the program to its first frame on screen.
# Usage: tools/frame-bench.sh [FRAMES] [WINDOWxSIZE ...]   (default 600 frames, 1280x720 1920x1080)
# Without a display it starts a virtual one (Xvfb :98), as the figures in the README were taken.
set -euo pipefail
cd "$(dirname "$0")/.."

frames="${1:-600}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 1920x1080)

build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRINEL_TESTS=OFF -DTAVRINEL_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
game="$build/app/tavrinel"

xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :98 -screen 0 2560x1440x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:98
  sleep 1
fi
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# The lines of one report: "median ratio", "game median", ...
summary() {
  awk '/^empty loop/{part="empty"} /^game/{part="game"}
       /^renderer/{renderer=$2}
       /^median [0-9]/{m[part]=$2} /^p99 [0-9]/{p[part]=$2}
       /^median ratio/{mr=$3} /^p99 ratio/{pr=$3}
       END{printf "%-9s median %7.3f ms  p99 %7.3f ms   empty loop median %6.3f ms  p99 %6.3f ms   ratio median %5.2f  p99 %5.2f\n",
           renderer, m["game"], p["game"], m["empty"], p["empty"], mr, pr}'
}

for size in "${sizes[@]}"; do
  echo "== $size, $frames frames each"
  printf '  %-12s ' "main menu"
  "$game" --bench-frames "$frames" --bench-empty --window "$size" | summary
  printf '  %-12s ' "fast battle"
  "$game" --script tools/bench/fast-battle.txt --bench-frames "$frames" --bench-empty --window "$size" | summary
done

# Start-up: from the shell starting the program to its first frame presented (as the program
# reports it), the median of five.
echo "== start-up to the first frame"
times=()
for _ in 1 2 3 4 5; do
  start=$(date +%s.%N)
  first=$("$game" --bench-frames 1 | awk '/^first frame at/{print $4}')
  times+=("$(awk -v a="$first" -v b="$start" 'BEGIN{printf "%.4f", a - b}')")
done
printf '%s\n' "${times[@]}" | sort -n | awk '{t[NR]=$1} END{printf "  median %.3f s (of %s: %s)\n", t[int((NR+1)/2)], NR, t[1] " .. " t[NR]}'
