#!/usr/bin/env bash
# fivefold-tool sim --policy player, seeds 1-5, over a day: every currency flows and every system
# is bought. In the first 6 hours: at least 1,500 gems earned; for gold, gems, keys, bones, honor
# and material at least half of what came in spent; at least 5 purchases each of plus, specials,
# armor, power-ups, artifacts, max-ups and equipment; at least 5 dungeon clears. Over the day:
# the best wave of each 6-hour block beats the block before; after the first rebirth no 2 hours
# pass without a new best wave or a rebirth; the first boss falls between 3 and 8 minutes and the
# first rebirth comes between 30 and 90 minutes; potions are drunk in boss fights. And the ledger
# adds up: what a new player holds, plus what came in, less what went out, is what the record
# holds at the end, for every lasting currency and count.
set -euo pipefail
tool=$2
data=$3
command -v python3 >/dev/null || { echo "python3 is needed to read the reports"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$tool" sim --seconds 0 --data "$data" --out "$dir/new.json" >/dev/null 2>&1
for seed in 1 2 3 4 5; do
  "$tool" sim --policy player --seconds 21600 --seed "$seed" --data "$data" --report-every 1e9 --out "$dir/rec_$seed.json" \
    >"$dir/six_$seed.json" 2>/dev/null &
  "$tool" sim --policy player --seconds 86400 --seed "$seed" --data "$data" --report-every 1e9 >"$dir/day_$seed.json" 2>/dev/null &
done
wait
python3 - "$dir" <<'PY'
import json, sys
d = sys.argv[1]
bad = []
new = json.load(open(f"{d}/new.json"))
held = lambda r: {"gem": r["gem"], "key": r["key"], "bone": r["bone"], "honor": r["Honer"], "material": sum(r["Material_Armor"]),
                  "soulstone": r["SoulStone"], "potion": r["PotionHave"], "ticket": r["RaidTicket"]}
for seed in range(1, 6):
    end = held(json.load(open(f"{d}/rec_{seed}.json")))
    six = json.load(open(f"{d}/six_{seed}.json"))
    day = json.load(open(f"{d}/day_{seed}.json"))
    fail = lambda what: bad.append(f"seed {seed}: {what}")
    earned, spent, bought = six["earned"], six["spent"], six["bought"]
    for c, amount in end.items():
        if abs(held(new)[c] + earned[c] - spent[c] - amount) > 1e-6 * max(1, amount):
            fail(f"{c}: {held(new)[c]} + {earned[c]} - {spent[c]} is not the {amount} held at the end")
    if earned["gem"] < 1500: fail(f"{earned['gem']} gems earned in 6 hours")
    for c in ["gold", "gem", "key", "bone", "honor", "material"]:
        if earned[c] <= 0 or spent[c] < earned[c] / 2: fail(f"{c}: {spent[c]} spent of {earned[c]} earned")
    for k in ["plus", "specials", "armor", "powerups", "artifacts", "maxups", "equipment"]:
        if bought[k] < 5: fail(f"{bought[k]} {k} bought in 6 hours")
    if six["dungeons"]["cleared"] < 5: fail(f"{six['dungeons']['cleared']} dungeon clears in 6 hours")
    hours = day["max_wave_by_hour"]
    blocks = [max(hours[i:i + 6]) for i in range(0, len(hours), 6)]
    if len(blocks) != 4 or any(b <= a for a, b in zip(blocks, blocks[1:])): fail(f"best waves by 6-hour block {blocks}")
    stall = day["longest_stall_seconds"]
    if not 0 <= stall <= 7200: fail(f"{stall} s without a new best wave or a rebirth")
    if not 180 <= day["first_boss_clear_seconds"] <= 480: fail(f"first boss at {day['first_boss_clear_seconds']} s")
    first = day["rebirth_times"][0] if day["rebirth_times"] else -1
    if not 1800 <= first <= 5400: fail(f"first rebirth at {first} s")
    if day["spent"]["potion"] <= 0: fail("no potion drunk in boss fights")
if bad:
    print("\n".join(bad))
    sys.exit(1)
print("ok")
PY
