#!/usr/bin/env bash
# fivefold-tool sim --policy rebirth: the lasting currencies go, each on its cheapest affordable
# purchase, as the price rules order them; and over six hours from a new player every run after
# the first reaches wave 50 sooner than the first did.
set -euo pipefail
tool=$2
data=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# A member of a one-line JSON text: a number, or the first N entries of an array.
get() { grep -oE "\"$2\":(\[[^]]*\]|[^,}]*)" <<<"$1" | head -1 | sed -E "s/^\"$2\"://; s/^\[//; s/\]$//" | cut -d, -f"1-${3:-1000}"; }

# One second from a record with a little of each: the first spending round buys, in price order,
# six power-ups at 100 bones (the first in slot order among equal prices), plus levels of 5 keys
# for heroes 0 and 1 (hero 0's second costs 3 + 5 = 8) and five special draws of 2 honor, all for
# hero 0 while it can improve; the 100 gems buy nothing (the max-ups cost 500, the one gem
# artifact 1,600).
"$tool" sim --seconds 0 --data "$data" --out "$dir/new.json" >/dev/null
sed -E 's/"gem":[0-9.e+]+/"gem":100/; s/"key":[0-9.e+]+/"key":12/; s/"Honer":[0-9.e+]+/"Honer":10/; s/"bone":[0-9.e+]+/"bone":600/' \
  "$dir/new.json" >"$dir/rich.json"
"$tool" sim --seconds 1 --policy rebirth --record "$dir/rich.json" --data "$data" --out "$dir/spent.json" >/dev/null
r=$(cat "$dir/spent.json")
bad=""
expect() { [ "$2" = "$3" ] || bad+="$1: $2, expected $3"$'\n'; }
expect bones "$(get "$r" bone)" 0
expect keys "$(get "$r" key)" 2
expect honor "$(get "$r" Honer)" 0
expect gems "$(get "$r" gem)" 100
expect "plus levels" "$(get "$r" HeroPlus)" "1,1,0,0,0"
expect ranks "$(get "$r" HeroRank)" "0,0,0,0,0"
expect power-ups "$(get "$r" UpgradeLv_PowerUp 8)" "1,1,1,1,1,1,0,0"
expect max-ups "$(get "$r" UpgradeLv 3)" "0,0,0"
expect artifacts "$(get "$r" ArtipactLv 18)" "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"
unlocked=$(get "$r" Sp_1_bool | tr ',' '\n' | grep -c true || true)
levels=$(get "$r" Sp_1 | tr ',' '+')
# Each draw unlocks an ability or raises an unlocked one: five draws, five steps.
expect "hero 0's draws" "$((unlocked + levels))" 5
expect "the others' abilities unlocked" "$(for h in 2 3 4 5; do get "$r" Sp_${h}_bool; echo; done | tr ',' '\n' | grep -c true || true)" 0
[ -z "$bad" ] || { printf '%s' "$bad"; exit 1; }

for seed in 1 2 3; do
  "$tool" sim --seconds 21600 --seed "$seed" --policy rebirth --data "$data" --report-every 1e9 >"$dir/run_$seed.json" 2>/dev/null &
done
wait
for seed in 1 2 3; do
  j=$(cat "$dir/run_$seed.json")
  rebirths=$(get "$j" rebirths)
  # Every finished run ends at wave 50; the last one is still going.
  waves=$(get "$j" run_max_waves | tr ',' '\n')
  [ "$(wc -l <<<"$waves")" -eq $((rebirths + 1)) ] || { echo "seed $seed: runs and rebirths disagree: $j"; exit 1; }
  [ "$(head -n "$rebirths" <<<"$waves" | awk '$1 < 50' | wc -l)" -eq 0 ] || { echo "seed $seed: a run ended below 50: $j"; exit 1; }
  get "$j" run_wave50_seconds | tr ',' '\n' | awk -v seed="$seed" '
    $1 < 0 { next }
    n == 0 { first = $1 }
    n > 0 && $1 >= first { printf "seed %s: run %d took %s s to wave 50, the first %s s\n", seed, n + 1, $1, first; slow = 1 }
    { ++n }
    END {
      if (n < 3) { printf "seed %s: only %d runs reached wave 50\n", seed, n; exit 1 }
      exit slow
    }'
done
echo ok
