#!/usr/bin/env bash
# The in-game menu in the battle scene: a player meets the help, pages through it, buys hero
# levels one at a time and many at a time, opens every tab and overlay, and each step is drawn.
set -euo pipefail
game=$1
tool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat >"$dir/tour.txt" <<SCRIPT
0.4 screenshot $dir/help.png
0.5 tap-object UI_INVEN_ALL_4_Help/OB_BTN_HELP_RIGHT
0.6 tap-object UI_INVEN_ALL_4_Help/OB_BTN_HELP_RIGHT
0.7 tap-object UI_INVEN_ALL_4_Help/OB_BTN_HELP_RIGHT
0.75 tap-object UI_INVEN_ALL_4_Help/OB_BTN_HELP_RIGHT
0.8 tap-object UI_INVEN_ALL_4_Help/OB_BTN_HELP_RIGHT_X
1.0 tap-object UI_INVEN_0_Hero/Levels/Row_0/Btn_Upgrade
1.1 tap-object UI_INVEN_0_Hero/Levels/Row_2/Btn_Upgrade_All
1.2 screenshot $dir/heroes.png
1.3 tap-object UI_BOT_POS/Tab_6
1.4 tap-object UI_BOT_POS/Tab_1
1.5 tap-object UI_BOT_POS/Tab_4
1.6 tap-object UI_INVEN_4_Shop/SubTab_4
1.7 tap-object UI_BOT_POS/Tab_0
1.8 tap-object UI_INVEN_0_Hero/Levels/Row_3/Portrait
1.9 screenshot $dir/hero_info.png
2.0 tap-object UI_INVEN_ALL_1_HeroInfor/Btn_Close
2.1 tap-object Btn_Pause
2.2 screenshot $dir/pause.png
2.3 tap-object UI_INVEN_ALL_2_Pause/Btn_Resume
2.4 tap-object Btn_Quest
2.5 tap-object UI_INVEN_ALL_3_Quest/Btn_Close
2.6 quit
SCRIPT

"$game" --headless --scene MenuTest --profile "$dir/p" --seed 3 --script "$dir/tour.txt" 2>"$dir/log" || {
  cat "$dir/log"; exit 1; }
if grep -E "error|not found" "$dir/log"; then exit 1; fi
for shot in help heroes hero_info pause; do
  [ -s "$dir/$shot.png" ] || { echo "no $shot.png"; exit 1; }
done
# Closing the help once stores that it was seen.
[ "$("$tool" pref get HELP --profile "$dir/p")" = "1" ] || { echo "HELP was not stored"; exit 1; }
echo ok
