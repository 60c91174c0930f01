#!/usr/bin/env bash
# Plays the same headless runs, battles and shop turns with two builds of the game, or with one
# build against the outputs stored in tests/baseline/, and fails when any output differs byte for
# byte. For changes that must not change what the game does (speed work): build the commit before
# the change into another folder and compare it with this one, or compare a build with the baseline.
#
#   tools/compare_headless.sh OLD_BINARY NEW_BINARY [SEEDS]
#   tools/compare_headless.sh --check BINARY [FOLDER]   # against the stored outputs (tests/baseline)
#   tools/compare_headless.sh --save BINARY [FOLDER]    # stores this build's outputs there
#
# SEEDS (12 by default) is how many seeds each kind of play is tried with; the baseline keeps 4.
# A change that moves a seeded output saves a new baseline in the same commit, and says why.
set -euo pipefail

usage() {
  echo "usage: $0 OLD_BINARY NEW_BINARY [SEEDS] | --check BINARY [FOLDER] | --save BINARY [FOLDER]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
baseline_seeds=4
mode=pair
case $1 in
  --check | --save)
    mode=${1#--}
    binary=$2
    folder=${3:-$(cd "$(dirname "$0")/.." && pwd)/tests/baseline}
    seeds=$baseline_seeds
    ;;
  -*) usage ;;
  *)
    old=$1
    new=$2
    seeds=${3:-12}
    ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

teams=(
  "Squire,Archer:5@Sword,,Cleric"
  "Knight:11@Shield,Brawler:3@Thorns,Beekeeper,Archer:11@Sword,Warlock:0@Clover"
  "Beekeeper,Beekeeper:2,Hexer@Bomb"
  "Apprentice,Bard,GoblinPickpocket,TavernRat,Squire"
  "Mimic@HoneyMead,Alchemist,Quartermaster,Berserker@DragonTooth"
  "Ghost@PhoenixFeather,Troll,StormMage,Lich,Dragon@IronHelm"
)
actions=(
  "buy 0 0; roll; freeze 1; feed 0 0; buy 1 1; move 1 0; sell 0; battle"
  "buy 0 0; buy 1 1; buy 2 2; move 0 2; roll; roll; battle"
  "freezeb 0; buy 0 4; feed 1 4; sell 4; wait 3; buy 2 0; battle"
)

# One line per play: a name for the output file, then the arguments.
plays=$work/plays
: >"$plays"
for seed in $(seq 1 "$seeds"); do
  for bot in greedy random smart novice; do
    echo "run-$bot-$seed --headless --runs 2 --seed $seed --bot $bot" >>"$plays"
  done
  for t in "${!teams[@]}"; do
    turn=$((1 + (seed * 3 + t) % 12))
    tier=$((1 + (seed + t) % 4))
    echo "battle-$t-$seed battle --seed $seed --turn $turn --max-tier $tier --coins $((seed % 7)) --team '${teams[$t]}'" >>"$plays"
  done
  for a in "${!actions[@]}"; do
    lost=$([ $((seed % 2)) = 0 ] && echo --lost || true)
    echo "shop-$a-$seed shop --seed $seed --turn $((1 + seed % 9)) $lost --actions '${actions[$a]}'" >>"$plays"
  done
done

play() {
  local binary=$1 out=$2 name=$3
  shift 3
  # The exit status is part of the output.
  (eval "\"$binary\" $*" >"$out/$name" 2>&1; echo "exit $?" >>"$out/$name") || true
}
export -f play

# Plays every play with BINARY into the folder OUT, on every core.
play_all() {
  local binary=$1 out=$2
  mkdir -p "$out"
  while read -r name args; do
    printf '%s\0%s\0%s\0%s\0' "$binary" "$out" "$name" "$args"
  done <"$plays" | xargs -0 -n 4 -P "$(nproc)" bash -c 'play "$@"' _
}

case $mode in
  pair)
    play_all "$old" "$work/old"
    play_all "$new" "$work/new"
    expected=$work/old
    ;;
  save)
    rm -rf "$folder"
    play_all "$binary" "$folder"
    cp "$plays" "$folder/PLAYS"
    echo "saved $(wc -l <"$plays") outputs in $folder"
    exit 0
    ;;
  check)
    [ -d "$folder" ] || { echo "no baseline in $folder (make one with --save)" >&2; exit 2; }
    play_all "$binary" "$work/new"
    expected=$folder
    ;;
esac

differ=0
while read -r name args; do
  if ! cmp -s "$expected/$name" "$work/new/$name"; then
    echo "differs: $args"
    diff "$expected/$name" "$work/new/$name" | head -10 || true
    differ=$((differ + 1))
  fi
done <"$plays"
total=$(wc -l <"$plays")
echo "$((total - differ)) passed, $differ failed"
[ "$differ" = 0 ]
