#!/usr/bin/env bash
# fivefold-tool sim --policy rebirth: the lasting currencies go, each on its cheapest affordable
# purchase, as the price rules order them; and over six hours from a new player every run after
# the first reaches wave 50 sooner than the first did.
set -euo pipefail
tool=$2
data=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# One second from a record with a little of each: the first spending round buys, in price order,
# six power-ups at 100 bones (the first in slot order among equal prices), plus levels of 5 keys
# for heroes 0 and 1 (hero 0's second costs 3 + 5 = 8), one special draw of 10 honor for hero 0,
# and the two gem artifacts at 40 (artifacts 8 and 15, before 17; the max-ups cost 500).
"$tool" sim --seconds 0 --data "$data" --out "$dir/new.json" >/dev/null
python3 - "$dir/new.json" "$dir/rich.json" <<'MAKE'
import json, sys
r = json.load(open(sys.argv[1]))
r.update(gem=100, key=12, Honer=10, bone=600)
json.dump(r, open(sys.argv[2], "w"))
MAKE
"$tool" sim --seconds 1 --policy rebirth --record "$dir/rich.json" --data "$data" --out "$dir/spent.json" >/dev/null
python3 - "$dir/spent.json" <<'CHECK'
import json, sys
r = json.load(open(sys.argv[1]))
want = {"bone": 0, "key": 2, "Honer": 0, "gem": 20, "HeroPlus": [1, 1, 0, 0, 0], "HeroRank": [0] * 5}
got = {k: r[k] for k in want}
bad = [f"{k}: {got[k]!r}, expected {want[k]!r}" for k in want if got[k] != want[k]]
if r["UpgradeLv_PowerUp"][:8] != [1] * 6 + [0, 0]:
    bad.append(f"power-ups {r['UpgradeLv_PowerUp'][:8]}")
if r["UpgradeLv"][:3] != [0, 0, 0]:
    bad.append(f"max-ups {r['UpgradeLv'][:3]}")
if [i for i, v in enumerate(r["ArtipactLv"][:18]) if v] != [8, 15]:
    bad.append(f"artifacts {r['ArtipactLv'][:18]}")
if sum(r["Sp_1_bool"]) != 1 or any(sum(r[f"Sp_{h}_bool"]) for h in range(2, 6)):
    bad.append("one special draw for hero 0")
if bad:
    print("\n".join(bad))
    sys.exit(1)
CHECK

for seed in 1 2 3; do
  "$tool" sim --seconds 21600 --seed "$seed" --policy rebirth --data "$data" --report-every 1e9 >"$dir/run_$seed.json" 2>/dev/null &
done
wait
for seed in 1 2 3; do
  python3 - "$dir/run_$seed.json" "$seed" <<'CHECK'
import json, sys
j = json.loads(open(sys.argv[1]).read())
runs = [t for t in j["run_wave50_seconds"] if t >= 0]
if len(runs) < 3:
    sys.exit(f"seed {sys.argv[2]}: only {len(runs)} runs reached wave 50: {j}")
if len(j["run_max_waves"]) != j["rebirths"] + 1 or any(w < 50 for w in j["run_max_waves"][:-1]):
    sys.exit(f"seed {sys.argv[2]}: every finished run ends at wave 50: {j['run_max_waves']}")
slow = [t for t in runs[1:] if t >= runs[0]]
if slow:
    sys.exit(f"seed {sys.argv[2]}: later runs no faster than the first ({runs[0]} s): {slow}")
CHECK
done
echo ok
