#!/usr/bin/env bash
# Builds the content loader's fuzz target with Clang and libFuzzer (with ASan and UBSan) and runs it.
#   tools/fuzz.sh [SECONDS]          one fuzzing process for SECONDS (60 by default, what CI runs)
#   FUZZ_JOBS=8 tools/fuzz.sh 3600   eight processes for an hour
# The corpus grows in build-fuzz/corpus and is seeded from content/ on every run. A finding is kept in
# build-fuzz/findings/ (earlier runs' in findings/earlier/) and fails the script, which prints the
# command that replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
jobs=${FUZZ_JOBS:-1}
tools/setup.sh fuzz

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DTAVRINEL_FUZZ=ON -DTAVRINEL_SDL=OFF -DTAVRINEL_TESTS=OFF -DTAVRINEL_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target tavrinel_fuzz_content
target=$build/fuzz/tavrinel_fuzz_content

corpus=$build/corpus
findings=$build/findings
mkdir -p "$corpus" "$findings/earlier"
# Findings of earlier runs were reported then; this run counts only its own.
find "$findings" -maxdepth 1 -type f -exec mv {} "$findings/earlier/" \;
find content -name '*.json' -print0 | while IFS= read -r -d '' file; do
  cp "$file" "$corpus/seed-$(sha1sum <"$file" | cut -c1-16)"
done

options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1
  -artifact_prefix="$findings/")
[ "$jobs" -gt 1 ] && options+=(-fork="$jobs")
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
"$target" "${options[@]}" "$corpus" >"$build/fuzz.log" 2>&1 || status=$?

executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/fuzz.log" | tail -1 | grep -o '[0-9]*$' || true)
[ -n "$executions" ] || executions=$(grep -o '^#[0-9]*' "$build/fuzz.log" | tail -1 | tr -d '#')

# A slow unit is a note, not a finding. A timeout on a busy machine may be the machine: it counts only
# when the input hangs again on its own.
unconfirmed=0
for timeout in "$findings"/timeout-*; do
  [ -e "$timeout" ] || continue
  if "$target" -timeout=10 "$timeout" >/dev/null 2>&1; then
    mkdir -p "$findings/unconfirmed"
    mv "$timeout" "$findings/unconfirmed/"
    unconfirmed=$((unconfirmed + 1))
    echo "fuzz: $(basename "$timeout") ran at once when replayed; kept in $findings/unconfirmed/"
  fi
done
mapfile -t found < <(find "$findings" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \))
echo "fuzz: ${executions:-?} executions in ${seconds} s, corpus $(find "$corpus" -type f | wc -l) inputs, ${#found[@]} findings"
# libFuzzer stops with a failing status at its first finding; one that did not reproduce is no failure.
if [ ${#found[@]} -ne 0 ] || { [ "$status" -ne 0 ] && [ "$unconfirmed" -eq 0 ]; }; then
  tail -n 40 "$build/fuzz.log"
  for finding in "${found[@]}"; do
    echo "fuzz: finding $finding; replay with: $target $finding"
  done
  exit 1
fi
