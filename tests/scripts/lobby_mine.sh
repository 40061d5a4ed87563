#!/usr/bin/env bash
# From the lobby to the mine and back, by taps: the options opened in the lobby's very first
# frame and closed again, the mine started, the rock tapped, a gem waited for and collected,
# then back to the lobby, which answers a tap again. The stored record holds the gem.
set -euo pipefail
game=$1 tool=$2 data=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat >"$dir/lobby_mine.txt" <<SCRIPT
0 tap-object Btn_Option
0.3 tap-object UI_OPTION/Btn_Close
0.6 tap-object UI_NORMAL/Btn_Mine
1.0 tap-object BTN_START
1.2 tap-object Rock
1.3 tap-object Rock
1.4 tap-object Rock
61.5 screenshot $dir/gem.png
62.0 tap-object BTN_GETGEM
62.3 tap-object Btn_Back
62.6 tap-object UI_NORMAL/UI_TOPFORM/Btn_Option
62.9 screenshot $dir/back.png
63.0 quit
SCRIPT
"$game" --headless --data "$data" --seed 3 --profile "$dir/p" --scene 3_Lobby --script "$dir/lobby_mine.txt" \
  2>"$dir/log" || { echo "the way to the mine and back broke off:"; cat "$dir/log"; exit 1; }
test -s "$dir/gem.png" && test -s "$dir/back.png"
gem=$("$tool" save show --profile "$dir/p" | grep -oE '"gem":[-0-9.e+]+' | head -1 | cut -d: -f2 | awk '{ printf "%d", $1 }')
[ "$gem" -eq 1 ] || { echo "the record holds $gem gems, not the one mined"; exit 1; }
[ "$("$tool" pref get MineGem --profile "$dir/p")" = 0 ] || { echo "gems still wait in the mine"; exit 1; }
[ "$("$tool" pref get FirstMineGet --profile "$dir/p")" = 1 ] || { echo "FirstMineGet is not set"; exit 1; }
