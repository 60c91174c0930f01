#!/usr/bin/env bash
# Whole runs of the smart bot killed by SIGKILL at random moments and started again on their save:
# each must end as the run that was never stopped, byte for byte in its last battle (result, hearts,
# wins, team) and its count of turns and wins. Any moment must pass, so the real time the kills
# land at only chooses the cases.
#   KillAndResume.sh GAME KILLS SEED
set -u
game=$1
kills=$2
seed=$3

# In memory where the system has it: every save is synced, and the disk would set the pace.
base=/dev/shm
[ -d "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/tavrinel-kill.XXXXXX")
trap 'rm -rf "$work"' EXIT
save=$work/run.save
play=("$game" --headless --seed "$seed" --bot smart)

expected=$("${play[@]}" | tail -n 2) || exit 1
# Kills are drawn within the time a whole run takes here.
start=$(date +%s%N)
"${play[@]}" --save "$work/timing.save" >/dev/null
span=$((($(date +%s%N) - start) / 1000))
[ "$span" -gt 0 ] || span=1

RANDOM=$seed
for i in $(seq 1 "$kills"); do
  rm -f "$save" "$save".*
  "${play[@]}" --save "$save" >/dev/null &
  pid=$!
  delay=$(((RANDOM * 32768 + RANDOM) % span))
  sleep "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  got=$("${play[@]}" --save "$save" | tail -n 2)
  if [ "$got" != "$expected" ]; then
    echo "kill $i of $kills, ${delay} µs into a run of seed $seed: the resumed run ended"
    echo "$got"
    echo "instead of"
    echo "$expected"
    exit 1
  fi
done
echo "$kills kills, every resumed run ended as the unbroken one"
