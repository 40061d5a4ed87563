#!/usr/bin/env bash
# A player at floor 50 opens the rebirth panel, performs a rebirth by taps, sees the rebirth
# screen and then the new run at floor 1; the record kept a restore point of the run before.
set -euo pipefail
game=$1
tool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unset FIVEFOLD_PASSPHRASE

"$tool" pref set HELP 1 --profile "$dir/p" >/dev/null
"$game" --headless --scene GamePlay --seconds 0.2 --profile "$dir/p" 2>/dev/null
"$tool" save show --profile "$dir/p" |
  sed -E 's/"ClearStage":[0-9]+/"ClearStage":50/; s/"MAX_DUNGEON":[0-9]+/"MAX_DUNGEON":50/; s/"gold":[0-9.e+]+/"gold":4321/' >"$dir/at50.json"
"$tool" save import "$dir/at50.json" --profile "$dir/p"

cat >"$dir/tour.txt" <<SCRIPT
1.5 tap-object Btn_Rebirth
1.7 screenshot $dir/panel.png
2.0 tap-object UI_INVEN_7_Rebirth/BTN_REBIRTH_ACTIVE/BTN_REBIRTH
2.5 screenshot $dir/loading.png
# The rebirth screen is gone after its three seconds; the battle's own objects answer again.
6.5 tap-object Btn_Pause
6.7 screenshot $dir/wave1.png
6.8 quit
SCRIPT
"$game" --headless --scene GamePlay --seed 3 --profile "$dir/p" --script "$dir/tour.txt" 2>"$dir/log" || { cat "$dir/log"; exit 1; }
if grep -E "error|not found" "$dir/log"; then exit 1; fi
for shot in panel loading wave1; do
  [ -s "$dir/$shot.png" ] || { echo "no $shot.png"; exit 1; }
done
json=$("$tool" save show --profile "$dir/p")
printf '%s' "$json" | grep -q '"MAX_REBIRTH":1,' || { echo "no rebirth: $json"; exit 1; }
printf '%s' "$json" | grep -qE '"ClearStage":[01],' || { echo "not back at wave 1: $json"; exit 1; }
printf '%s' "$json" | grep -q '"key":100,' || { echo "keys: $json"; exit 1; }
[ "$("$tool" pref get KEY_STRING_INS --profile "$dir/p")" = "100" ] || { echo "KEY_STRING_INS"; exit 1; }
"$tool" save restore-points --profile "$dir/p" | grep -qE '^1	.*	50	4321	0	0$' || {
  "$tool" save restore-points --profile "$dir/p"; exit 1; }
echo ok
