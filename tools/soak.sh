#!/usr/bin/env bash
# Soaks the sanitizer build: seeded whole runs by the bots, battles of random teams, shop turns of
# random actions, and content folders drawn at random within the loader's ranges (tools/soak/
# random_content.py), each played by every bot, until the time is up. A finding (a sanitizer report, a
# crash, an uncaught exception or routine error, an unexpected exit status or a hang) is printed with
# the command that reproduces it, and a drawn folder with a finding is kept, and the script fails. The
# same SOAK_SEED gives the same cases.
#   tools/soak.sh [SECONDS]                 120 by default; CI runs 60
#   SOAK_SEED=7 SOAK_JOBS=4 tools/soak.sh 3600
# Uses the build of tools/test.sh (build-test); builds it when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-120}
seed=${SOAK_SEED:-1}
jobs=${SOAK_JOBS:-$(nproc)}
build=${SOAK_BUILD:-build-test}
game=$build/app/tavrinel
if [ ! -x "$game" ]; then
  tools/setup.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRINEL_SANITIZE=ON -DTAVRINEL_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target tavrinel
fi

work=$build/soak
rm -rf "$work"
mkdir -p "$work/cases" "$work/home"

# What random teams and boosters are drawn from: every asset id of the shipped content.
mapfile -t units < <(grep -l '"UnitTemplate"' -r content --include='*.json' | xargs -n1 -d '\n' basename | sed 's/\.json$//' | sort)
mapfile -t boosters < <(grep -l '"BoosterTemplate"' -r content --include='*.json' | xargs -n1 -d '\n' basename | sed 's/\.json$//' | sort)
verbs=("buy 2" "feed 2" "move 2" "sell 1" "freeze 1" "freezeb 1" "roll 0" "wait 1" "battle 0")

deadline=$(($(date +%s) + seconds))
UNITS="${units[*]}" BOOSTERS="${boosters[*]}"
export HOME=$work/home XDG_DATA_HOME=$work/home XDG_CONFIG_HOME=$work/home SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Sets `args` to the command line of case number $1, drawn from a random source seeded by the soak's
# seed and the number, so that a case is the same whatever ran before it.
make_case() {
  RANDOM=$((seed * 1000003 + $1))
  local units boosters
  read -r -a units <<<"$UNITS"
  read -r -a boosters <<<"$BOOSTERS"
  local bots=(random greedy smart) verbs=(buy feed move sell freeze freezeb roll wait battle)
  local arities=(2 2 2 1 1 1 0 1 0) i a v
  case $((RANDOM % 4)) in
    0)
      args=(--headless --seed $((RANDOM * 32768 + RANDOM)) --bot "${bots[RANDOM % 3]}" --max-turns $((5 + RANDOM % 40)))
      ;;
    1)
      local team=""
      for ((i = 0; i < 1 + RANDOM % 5; i++)); do
        [ $i -gt 0 ] && team+=","
        [ $i -gt 0 ] && [ $((RANDOM % 8)) -eq 0 ] && continue  # an empty slot
        team+=${units[RANDOM % ${#units[@]}]}
        [ $((RANDOM % 2)) -eq 0 ] && team+=":$((RANDOM % 60))"
        [ $((RANDOM % 3)) -eq 0 ] && team+="@${boosters[RANDOM % ${#boosters[@]}]}"
      done
      args=(battle --seed $((RANDOM * 32768 + RANDOM)) --turn $((1 + RANDOM % 40)) --max-tier $((1 + RANDOM % 4))
        --coins $((RANDOM % 12)) --team "$team")
      ;;
    2)
      local actions=""
      for ((i = 0; i < 1 + RANDOM % 12; i++)); do
        v=$((RANDOM % ${#verbs[@]}))
        [ -n "$actions" ] && actions+="; "
        actions+=${verbs[v]}
        if [ "${verbs[v]}" = wait ]; then
          actions+=" $((RANDOM % 4))"
        else
          for ((a = 0; a < arities[v]; a++)); do actions+=" $((RANDOM % 7 - 1))"; done
        fi
      done
      args=(shop --seed $((RANDOM * 32768 + RANDOM)) --turn $((1 + RANDOM % 12)) --settle "0.$((RANDOM % 10))"
        --actions "$actions")
      [ $((RANDOM % 3)) -eq 0 ] && args+=(--lost)
      ;;
    3)
      args=(content $((RANDOM * 32768 + RANDOM)))
      ;;
  esac
  return 0
}

# What in a command's stderr is a finding whatever its exit status.
report='runtime error:|ERROR: (Address|Leak)Sanitizer|terminate called|Assertion|uncaught error in a routine'

# Case of a drawn content folder: writes it to $out.content and plays it with every bot. A finding keeps
# the folder and names the one command that shows it.
run_content_case() {
  local out=$1 content_seed=$2 bot status why=""
  rm -rf "$out.content"
  if ! python3 tools/soak/random_content.py "$out.content" "$content_seed" 2>"$out.err"; then
    why="the content could not be drawn"
  fi
  for bot in random greedy smart; do
    [ -n "$why" ] && break
    args=(--content "$out.content" --headless --seed "$content_seed" --bot "$bot" --max-turns 8)
    status=0
    timeout 120 "$game" "${args[@]}" >"$out.out" 2>"$out.err" || status=$?
    if grep -q -E "$report" "$out.err"; then
      why="sanitizer or runtime report"
    elif [ $status -eq 124 ]; then
      why="no end within 120 s"
    elif [ $status -ne 0 ]; then
      why="exit status $status"
    fi
  done
  if [ -n "$why" ]; then
    {
      printf 'finding: %s (drawn content kept in %s)\nreproduce:' "$why" "$out.content"
      printf " %q" "$game" "${args[@]}"
      printf '\n'
      head -n 30 "$out.err"
    } >"$out.finding"
  else
    rm -rf "$out.content" "$out.out" "$out.err"
  fi
}

# Runs case number $1 (its line of the list); leaves a file naming the finding, if any.
run_case() {
  local number=$1 args
  make_case "$number"
  printf '%s\n' "${args[0]}" >"$work/cases/$number.kind"
  local out=$work/cases/$number
  if [ "${args[0]}" = content ]; then
    run_content_case "$out" "${args[1]}"
    touch "$out.done"
    return
  fi
  local status=0
  timeout 120 "$game" "${args[@]}" >"$out.out" 2>"$out.err" || status=$?
  # Exit 3 is an answer of the battle and shop commands (no result in time, an action that could not be
  # done, such as a drag from an empty cell). Anything else is a finding.
  local expected=0
  case "${args[0]}" in
    battle | shop) [ $status -eq 3 ] && expected=1 ;;
  esac
  [ $status -eq 0 ] && expected=1
  local why=""
  if grep -q -E "$report" "$out.err"; then
    why="sanitizer or runtime report"
  elif [ $status -eq 124 ]; then
    why="no end within 120 s"
  elif [ $expected -eq 0 ]; then
    why="exit status $status"
  fi
  if [ -n "$why" ]; then
    {
      printf 'finding: %s\nreproduce:' "$why"
      printf " %q" "$game" "${args[@]}"
      printf '\n'
      head -n 30 "$out.err"
    } >"$out.finding"
  else
    rm -f "$out.out" "$out.err"
  fi
  touch "$out.done"
}

# Worker k plays cases k, k + jobs, k + 2 jobs, ... until the time is up.
for ((k = 1; k <= jobs; k++)); do
  (for ((n = k; $(date +%s) < deadline; n += jobs)); do run_case "$n"; done) &
done
wait

played=$(find "$work/cases" -name '*.done' | wc -l)
kinds=$(find "$work/cases" -name '*.kind' -exec cat {} + | sort | uniq -c |
  awk '{ printf "%s%d %s", sep, $1, $2 == "--headless" ? "whole runs" : $2 == "battle" ? "battles" : $2 == "content" ? "drawn content folders (every bot)" : "shop turns"; sep = ", " }')
mapfile -t findings < <(find "$work/cases" -name '*.finding' | sort -V)
echo "soak: seed $seed, $played cases in $seconds s ($kinds), ${#findings[@]} findings"
for finding in "${findings[@]:0:10}"; do
  echo "----"
  cat "$finding"
done
[ ${#findings[@]} -le 10 ] || echo "---- and $((${#findings[@]} - 10)) more in $work/cases/*.finding"
[ ${#findings[@]} -eq 0 ]
