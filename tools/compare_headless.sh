#!/usr/bin/env bash
# Plays the same headless runs, battles and shop turns with two builds of the game and fails when
# any output differs byte for byte. For changes that must not change what the game does (speed
# work): build the commit before the change into another folder and compare it with this one.
#
#   tools/compare_headless.sh OLD_BINARY NEW_BINARY [SEEDS]
#
# SEEDS (12 by default) is how many seeds each kind of play is tried with.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 OLD_BINARY NEW_BINARY [SEEDS]" >&2
  exit 2
fi
old=$1
new=$2
seeds=${3:-12}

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
  for bot in greedy random smart; do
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

mkdir -p "$work/old" "$work/new"
while read -r name args; do
  printf '%s\0%s\0%s\0%s\0' "$old" "$work/old" "$name" "$args"
  printf '%s\0%s\0%s\0%s\0' "$new" "$work/new" "$name" "$args"
done <"$plays" | xargs -0 -n 4 -P "$(nproc)" bash -c 'play "$@"' _

differ=0
while read -r name args; do
  if ! cmp -s "$work/old/$name" "$work/new/$name"; then
    echo "differs: $args"
    diff "$work/old/$name" "$work/new/$name" | head -10
    differ=$((differ + 1))
  fi
done <"$plays"
total=$(wc -l <"$plays")
echo "$((total - differ)) passed, $differ failed"
[ "$differ" = 0 ]
