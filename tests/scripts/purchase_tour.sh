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
"$game" --headless --scene GamePlay --seconds 0.2 --profile "$dir/p" 2>/dev/null
# Floor 10 reached before opens the artifact and armor tabs; the run itself is at floor 1.
"$tool" save show --profile "$dir/p" |
  sed -E 's/"MAX_DUNGEON":[0-9]+/"MAX_DUNGEON":10/; s/"key":[0-9.e+]+/"key":100/; s/"Honer":[0-9.e+]+/"Honer":25/;
          s/"bone":[0-9.e+]+/"bone":1000/; s/"gem":[0-9.e+]+/"gem":1000/; s/"PotionHave":[0-9]+/"PotionHave":0/;
          s/"Material_Armor":\[[0-9]+/"Material_Armor":[50/' >"$dir/rich.json"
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
"$game" --headless --scene GamePlay --seed 3 --profile "$dir/p" --script "$dir/tour.txt" 2>"$dir/log" || { cat "$dir/log"; exit 1; }
if grep -E "error|not found" "$dir/log"; then cat "$dir/log"; exit 1; fi
[ -s "$dir/special.png" ] || { echo "no special.png"; exit 1; }

json=$("$tool" save show --profile "$dir/p")
# A member of the one-line record: a number, or the first N entries of an array.
get() { grep -oE "\"$1\":(\[[^]]*\]|[^,}]*)" <<<"$json" | head -1 | sed -E "s/^\"$1\"://; s/^\[//; s/\]$//" | cut -d, -f"1-${2:-1000}"; }
bad=""
expect() { [ "$2" = "$3" ] || bad+="$1: $2, expected $3"$'\n'; }
unlocked() { get "$1" | tr ',' '\n' | grep -c true || true; }

# Prices of the first level of each, from the price rules.
power_up=$((0 * 0 * 100 + 100))       # power-up: L^2 x 100 + 100 below level 5
max_up=$((1000 * 0 * 0 + 500))        # max-up: 1000 L^2 + 500
artifact=$((10 + 0 * 0 * (10 / 2)))   # artifact 2 (hero damage), base price 10: c + L^2 x (c / 2)
rank=$((0 * 0 * 1600 + 400))          # armor rank: r^2 x 1600 + 400 below rank 4
equipment=$((0 * 0 * 10 + 10))        # equipment piece: L^2 x 10 + 10 below level 5
plus=$((3 * 0 + 0 + 5))               # plus level: 3 P + truncated 0.5 P^2 + 5
special=2                             # one special draw (the game sets 2 honor)
buff=100                              # 1 200 s of a buff
potions=30                            # a hundred potions

expect bones "$(get bone)" $((1000 - power_up - rank))
expect gems "$(get gem)" $((1000 - max_up - buff - potions))
expect keys "$(get key)" $((100 - artifact - plus))
expect honor "$(get Honer)" $((25 - special))
expect materials "$(get Material_Armor 5)" "$((50 - equipment)),0,0,0,0"
expect gold "$(get gold)" 0

expect power-ups "$(get UpgradeLv_PowerUp 10)" "1,0,0,0,0,0,0,0,0,0"
expect max-ups "$(get UpgradeLv 3)" "1,0,0"
expect artifacts "$(get ArtipactLv 18)" "0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"
expect ranks "$(get HeroRank)" "1,0,0,0,0"
expect "hero 0's equipment" "$(get Hero_A_1 5)" "1,0,0,0,0"
for h in 2 3 4 5; do expect "hero $((h - 1))'s equipment" "$(get Hero_A_$h 5)" "0,0,0,0,0"; done
expect "plus levels" "$(get HeroPlus)" "1,0,0,0,0"
# A new hero's first draw always unlocks one of its four abilities, at level 0.
expect "hero 0's abilities unlocked" "$(unlocked Sp_1_bool)" 1
expect "hero 0's ability levels" "$(get Sp_1)" "0,0,0,0"
for h in 2 3 4 5; do expect "hero $((h - 1))'s abilities unlocked" "$(unlocked Sp_${h}_bool)" 0; done
# A hundred potions, held to the cap of 3 x 0 + 20 (the max-up bought raises soul stones).
expect potions "$(get PotionHave)" 20
# The buff of slot 0 runs 1 200 s, counted down since it was bought; no other buff runs.
buffs=$(get BuffTime 10)
awk -F, '{ exit !($1 >= 1190 && $1 <= 1200) }' <<<"$buffs" || bad+="buff 0: $buffs"$'\n'
expect "other buffs" "$(cut -d, -f2- <<<"$buffs" | tr ',' '\n' | awk '$1 > 0' | wc -l)" 0
expect "hero levels" "$(get HeroLv)" "0,0,0,0,0"
expect kills "$(get MAX_KILLMONSTER)" 0
[ -z "$bad" ] || { printf '%s' "$bad"; exit 1; }
echo ok
