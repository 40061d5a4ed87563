#!/usr/bin/env bash
# Prints one hash per group of fight runs, for checking that a change of structure changes no
# behaviour: the sim (levels, idle, rebirth; seeds 1-5; 30 game minutes) and the boss fights
# (types 0-4, floors 1, 5, 10, 30) from a new player and from a strong record. `wall_seconds`
# is left out. Usage: scripts/fight_hashes.sh [path/to/fivefold-tool]
set -euo pipefail
tool=${1:-./build/release/fivefold-tool}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
strip() { sed -E 's/,?"wall_seconds":[0-9.e+-]+//'; }

for policy in levels idle rebirth; do
  for seed in 1 2 3 4 5; do
    "$tool" sim --policy "$policy" --seed "$seed" --seconds 1800 --out "$dir/rec.json" 2>/dev/null | strip
    cat "$dir/rec.json"; echo
  done
done | sha256sum | sed 's/ .*/  sim/'

"$tool" sim --seconds 0 --out "$dir/new.json" >/dev/null 2>&1
sed -E 's/"HeroLv":\[[^]]*\]/"HeroLv":[400,380,360,340,320]/; s/"HeroRank":\[[^]]*\]/"HeroRank":[6,6,6,6,6]/;
        s/"HeroPlus":\[[^]]*\]/"HeroPlus":[60,60,60,60,60]/; s/"PotionHave":[0-9]+/"PotionHave":20/' \
  "$dir/new.json" >"$dir/strong.json"
for rec in new strong; do
  for type in 0 1 2 3 4; do
    for floor in 1 5 10 30; do
      "$tool" sim --dungeon "$type:$floor" --seed 1 --record "$dir/$rec.json" 2>/dev/null | strip
    done
  done | sha256sum | sed "s/ .*/  dungeon-$rec/"
done
