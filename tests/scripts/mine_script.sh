#!/usr/bin/env bash
# The mine played through a script: start it, tap the rock, wait for a gem, collect it; the
# stored record holds the gem afterwards.
set -euo pipefail
game=$1
tool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$tool" pref set HELP 1 --profile "$dir" >/dev/null
cat >"$dir/mine.txt" <<SCRIPT
0.2 tap-object BTN_START
0.5 tap-object Rock
0.6 tap-object Rock
0.7 tap-object Rock
61.0 screenshot $dir/running.png
61.5 tap-object BTN_GETGEM
62.0 quit
SCRIPT
"$game" --headless --seed 3 --profile "$dir" --scene 10_Mine --seconds 70 --script "$dir/mine.txt" 2>"$dir/log"
test -s "$dir/running.png"
gem=$("$tool" save show --profile "$dir" | grep -oE '"gem":[-0-9.e+]+' | head -1 | cut -d: -f2 | awk '{ printf "%d", $1 }')
first=$("$tool" pref get FirstMineGet --profile "$dir")
waiting=$("$tool" pref get MineGem --profile "$dir")
[ "$gem" -ge 1 ] || { echo "no gem in the record: $gem"; exit 1; }
[ "$first" = 1 ] || { echo "FirstMineGet is $first"; exit 1; }
[ "$waiting" = 0 ] || { echo "MineGem is $waiting after the collection"; exit 1; }
new=$("$tool" save show --profile "$dir" | grep -oE '"gem":[-0-9.e+]+' | head -1 | cut -d: -f2)
echo "mine: collected, the record holds $new gems"
