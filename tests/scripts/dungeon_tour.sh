#!/usr/bin/env bash
# A player with two raid tickets and seven potions opens the dungeon tab, enters the first fire
# cave by taps, drinks potions in the fight, wins, leaves, and sweeps the cave just cleared. The
# record then holds the material of the clear twice and of the sweep once, no ticket, fewer
# potions and the cave cleared.
set -euo pipefail
game=$1
tool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unset FIVEFOLD_PASSPHRASE

"$tool" pref set HELP 1 --profile "$dir/p" >/dev/null
"$game" --headless --scene GamePlay --seconds 0.2 --profile "$dir/p" 2>/dev/null
"$tool" pref set SKILL_AUTO_BOSS 1 --profile "$dir/p" >/dev/null
# Floor 45 opens the tab; the ticket clock is full, so no free ticket comes during the tour.
"$tool" save show --profile "$dir/p" |
  sed -E 's/"ClearStage":[0-9]+/"ClearStage":45/; s/"MAX_DUNGEON":[0-9]+/"MAX_DUNGEON":45/;
          s/"RaidTicket":[0-9]+/"RaidTicket":2/; s/"RaidTime":[0-9.e+-]+/"RaidTime":300/;
          s/"PotionHave":[0-9]+/"PotionHave":7/' >"$dir/start.json"
"$tool" save import "$dir/start.json" --profile "$dir/p"
amount=$("$tool" rules call Get_Drop_Armor_Ruby_By_Boss 0 1 | sed -E 's/^\[0,([0-9]+)\]$/\1/')

cat >"$dir/tour.txt" <<SCRIPT
1.0 tap-object UI_BOT_POS/Tab_2
1.2 screenshot $dir/tab.png
1.3 tap-object Btn_Dungeon_1/BTN_ENTER
# In the fight: a potion for every hero, taken only by those hurt.
14 tap-object Hero_0/Btn_Potion
14.1 tap-object Hero_1/Btn_Potion
14.2 tap-object Hero_2/Btn_Potion
14.3 tap-object Hero_3/Btn_Potion
14.4 tap-object Hero_4/Btn_Potion
58 screenshot $dir/clear.png
58.5 tap-object Btn_Exit
63 tap-object UI_BOT_POS/Tab_2
63.3 tap-object Btn_Dungeon_1/BTN_PASS
63.5 screenshot $dir/swept.png
63.6 quit
SCRIPT
"$game" --headless --scene GamePlay --seed 3 --profile "$dir/p" --script "$dir/tour.txt" 2>"$dir/log" || { cat "$dir/log"; exit 1; }
if grep -E "error|not found" "$dir/log"; then exit 1; fi
for shot in tab clear swept; do
  [ -s "$dir/$shot.png" ] || { echo "no $shot.png"; exit 1; }
done
json=$("$tool" save show --profile "$dir/p")
field() { printf '%s' "$json" | grep -oE "\"$1\":(\[[^]]*\]|[0-9]+)" | head -1 | cut -d: -f2; }
[ "$(field RaidTicket)" = 0 ] || { echo "tickets: $(field RaidTicket)"; exit 1; }
[ "$(field Dungeon_Clear | cut -d, -f1)" = "[1" ] || { echo "progress: $(field Dungeon_Clear)"; exit 1; }
[ "$(field Dungeon_Clear | cut -d, -f2)" = 0 ] || { echo "progress: $(field Dungeon_Clear)"; exit 1; }
material=$(field Material_Armor | tr -d '[' | cut -d, -f1)
[ "$material" = $((3 * amount)) ] || { echo "material $material, not 3 x $amount"; exit 1; }
potions=$(field PotionHave)
[ "$potions" -lt 7 ] && [ "$potions" -ge 2 ] || { echo "potions: $potions"; exit 1; }
[ "$("$tool" pref get DUNGEONNUMB --profile "$dir/p")" = 1 ] || { echo "DUNGEONNUMB"; exit 1; }
echo ok
