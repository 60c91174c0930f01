#!/usr/bin/env bash
# Times the desktop game's frames against an empty SDL loop (clear and present only) in the same
# window, in turns, and the time from starting the program to its first frame on screen.
# Every frame moves the game on by a sixtieth of a second, as at 60 Hz, however fast it is drawn.
# Usage: tools/frame-bench.sh [FRAMES] [WINDOWxSIZE ...]   (default 600 frames, 1280x720 1920x1080)
# The main menu is timed over FRAMES frames; the battle at fast speed over its first 1.5 seconds
# (90 frames, the fight itself), five times, and the median of each figure over the five is shown.
# Without a display it starts a virtual one (tools/xvfb.sh). JOBS=N builds with N jobs (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."

frames="${1:-600}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 1920x1080)
battle_frames=90
battle_runs=5

build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRINEL_TESTS=OFF -DTAVRINEL_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" >/dev/null
game="$build/app/tavrinel"

. tools/xvfb.sh
start_xvfb 2560x1440x24
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# One run's figures on one line: renderer, game median and p99, empty median and p99, the two
# ratios, frames presented and frames run.
figures() {
  awk '/^empty loop/{part="empty"} /^game/{part="game"}
       /^renderer/{renderer=$2}
       /^median [0-9]/{m[part]=$2} /^p99 [0-9]/{p[part]=$2}
       /presented/{shown=$(NF-3); run=$(NF-1)}
       /^median ratio/{mr=$3} /^p99 ratio/{pr=$3}
       END{print renderer, m["game"], p["game"], m["empty"], p["empty"], mr, pr, shown, run}'
}
# The median of each figure over the runs, as one report line.
summary() {
  awk '{renderer=$1; for (i = 2; i <= NF; ++i) v[i, NR] = $i; n = NR}
       function median(i,   k, j, t, a) {
         for (k = 1; k <= n; ++k) a[k] = v[i, k]
         for (k = 2; k <= n; ++k) for (j = k; j > 1 && a[j-1] > a[j]; --j) { t = a[j]; a[j] = a[j-1]; a[j-1] = t }
         return a[int((n + 1) / 2)]
       }
       END{printf "%-9s median %7.3f ms  p99 %7.3f ms   empty loop median %6.3f ms  p99 %6.3f ms   ratio median %5.2f  p99 %5.2f   presented %d of %d\n",
           renderer, median(2), median(3), median(4), median(5), median(6), median(7), median(8), median(9)}'
}

for size in "${sizes[@]}"; do
  echo "== $size"
  printf '  %-22s ' "main menu, $frames frames"
  "$game" --bench-frames "$frames" --bench-empty --window "$size" | figures | summary
  printf '  %-22s ' "fast battle, ${battle_runs}x$battle_frames"
  for _ in $(seq "$battle_runs"); do
    "$game" --script tools/bench/fast-battle.txt --bench-frames "$battle_frames" --bench-empty --window "$size" | figures
  done | summary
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
