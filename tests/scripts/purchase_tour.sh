#!/usr/bin/env bash
# A player with keys, honor, bones, gems and materials buys one of everything by taps: a power-up,
# a max-up, an artifact, an armor rank, an equipment level, a plus level, a special draw, a buff
# for gems and a potion pack. The record afterwards holds exactly the levels and balances the
# price rules give for the first level of each. Every tap comes before the party's first kill
# (about six seconds in), so the battle adds nothing to the balances.
set -euo pipefail
game=$1
tool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unset FIVEFOLD_PASSPHRASE

"$tool" pref set HELP 1 --profile "$dir/p" >/dev/null
"$game" --headless --seconds 0.2 --profile "$dir/p" 2>/dev/null
# Floor 10 reached before opens the artifact and armor tabs; the run itself is at floor 1.
"$tool" save show --profile "$dir/p" | python3 -c '
import json, sys
r = json.load(sys.stdin)
r.update(MAX_DUNGEON=10, key=100, Honer=25, bone=1000, gem=1000, PotionHave=0)
r["Material_Armor"][0] = 50
print(json.dumps(r))' >"$dir/rich.json"
"$tool" save import "$dir/rich.json" --profile "$dir/p"

m=UI_ALL_ACTIVE
cat >"$dir/tour.txt" <<SCRIPT
0.5 tap-object $m/UI_BOT_POS/Tab_1
0.6 tap-object $m/UI_INVEN_1_Power/PowerUps/Page_0/Btn_Powerup_0/OB_UPGRADE
0.7 tap-object $m/UI_INVEN_1_Power/SubTab_1
0.8 tap-object $m/UI_INVEN_1_Power/MaxUps/MAXUP_ALL/Btn_Maxup_0/OB_UPGRADE
0.9 tap-object $m/UI_BOT_POS/Tab_3
1.0 tap-object $m/UI_INVEN_3_Artifact/Artifacts/Page_0/Btn_Artifact_2/OB_UPGRADE
1.1 tap-object $m/UI_BOT_POS/Tab_5
1.2 tap-object $m/UI_INVEN_5_Armor/Ranks/Hero_0/Button_HeroArmor
1.3 tap-object $m/UI_BOT_POS/Tab_0
1.4 tap-object $m/UI_INVEN_0_Hero/SubTab_1
1.5 tap-object $m/UI_INVEN_0_Hero/Hero_Page_1/BTN_ALL_ARMOR/Hero_0/Btn_Equipment_0/OB_UPGRADE
1.6 tap-object $m/UI_INVEN_0_Hero/SubTab_2
1.7 tap-object $m/UI_INVEN_0_Hero/Hero_Page_2/Buff_0/Btn_Gem
1.8 tap-object $m/UI_INVEN_0_Hero/SubTab_3
1.9 tap-object $m/UI_INVEN_0_Hero/Potions/Buy/Btn_Buy
2.0 tap-object $m/UI_INVEN_0_Hero/SubTab_0
2.1 tap-object $m/UI_INVEN_0_Hero/Levels/Row_0/Portrait
2.2 tap-object UI_INVEN_ALL_1_HeroInfor/Page_0/Btn_Upgrade_Plus
2.3 tap-object UI_INVEN_ALL_1_HeroInfor/Tab_1
2.4 tap-object UI_INVEN_ALL_1_HeroInfor/Page_1/Btn_Sp_Up
2.6 screenshot $dir/special.png
2.8 quit
SCRIPT
"$game" --headless --seed 3 --profile "$dir/p" --script "$dir/tour.txt" 2>"$dir/log" || { cat "$dir/log"; exit 1; }
if grep -E "error|not found" "$dir/log"; then cat "$dir/log"; exit 1; fi
[ -s "$dir/special.png" ] || { echo "no special.png"; exit 1; }

"$tool" save show --profile "$dir/p" >"$dir/after.json"
python3 - "$dir/after.json" <<'CHECK'
import json, sys
r = json.load(open(sys.argv[1]))
bad = []
def expect(what, got, want):
    if got != want:
        bad.append(f"{what}: {got!r}, expected {want!r}")

# Prices of the first level of each, from the price rules.
power_up = 0 * 0 * 100 + 100       # power-up: L^2 x 100 + 100 below level 5
max_up = 1000 * 0 * 0 + 500        # max-up: 1000 L^2 + 500
artifact = 10 + 0 * 0 * (10 // 2)  # artifact 2 (hero damage), base price 10: c + L^2 x (c / 2)
rank = 0 * 0 * 1600 + 400          # armor rank: r^2 x 1600 + 400 below rank 4
equipment = 0 * 0 * 10 + 10        # equipment piece: L^2 x 10 + 10 below level 5
plus = 3 * 0 + int(0.5 * 0 * 0) + 5  # plus level: 3 P + x P^2 + 5
special = 10                       # one special draw
buff = 100                         # 1 200 s of a buff
potions = 30                       # a hundred potions

expect("bones", r["bone"], 1000 - power_up - rank)
expect("gems", r["gem"], 1000 - max_up - buff - potions)
expect("keys", r["key"], 100 - artifact - plus)
expect("honor", r["Honer"], 25 - special)
expect("hero 0's material", r["Material_Armor"][0], 50 - equipment)
expect("the other materials", r["Material_Armor"][1:5], [0, 0, 0, 0])
expect("gold", r["gold"], 0)

expect("power-ups", r["UpgradeLv_PowerUp"][:10], [1] + [0] * 9)
expect("max-ups", r["UpgradeLv"][:3], [1, 0, 0])
expect("artifacts", r["ArtipactLv"][:18], [0, 0, 1] + [0] * 15)
expect("ranks", r["HeroRank"], [1, 0, 0, 0, 0])
expect("hero 0's equipment", r["Hero_A_1"][:5], [1, 0, 0, 0, 0])
for h in range(2, 6):
    expect(f"hero {h - 1}'s equipment", r[f"Hero_A_{h}"][:5], [0] * 5)
expect("plus levels", r["HeroPlus"], [1, 0, 0, 0, 0])
# A new hero's first draw always unlocks one of its four abilities, at level 0.
expect("hero 0's abilities unlocked", sum(r["Sp_1_bool"]), 1)
expect("hero 0's ability levels", r["Sp_1"], [0, 0, 0, 0])
for h in range(2, 6):
    expect(f"hero {h - 1}'s abilities", sum(r[f"Sp_{h}_bool"]), 0)
# A hundred potions, held to the cap of 3 x 0 + 20 (the max-up bought raises soul stones).
expect("potions", r["PotionHave"], 20)
# The buff of slot 0 runs 1 200 s, counted down since it was bought; no other buff runs.
if not 1190 <= r["BuffTime"][0] <= 1200:
    bad.append(f"buff 0 time: {r['BuffTime'][0]}")
expect("other buffs", [t for i, t in enumerate(r["BuffTime"][:10]) if i != 0 and t > 0], [])
expect("hero levels", r["HeroLv"], [0, 0, 0, 0, 0])
expect("kills", r["MAX_KILLMONSTER"], 0)
if bad:
    print("\n".join(bad))
    sys.exit(1)
CHECK
echo ok
