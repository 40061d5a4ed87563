#!/usr/bin/env bash
# Every key the battle binds, pressed by a script in the battle scene: M buys many levels of the
# cheapest hero only while nothing covers the menu (refused under the pause, the quests and
# the leave question that the back key opens), the other keys open and close what they own and
# switch tabs. The record afterwards holds exactly one purchase of a hundred levels.
set -euo pipefail
game=$1
tool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unset FIVEFOLD_PASSPHRASE

"$tool" pref set HELP 1 --profile "$dir/p" >/dev/null
"$game" --headless --scene GamePlay --seconds 0.2 --profile "$dir/p" 2>/dev/null
"$tool" save show --profile "$dir/p" | sed -E 's/"gold":[0-9.e+]+/"gold":1000000000/' >"$dir/rich.json"
"$tool" save import "$dir/rich.json" --profile "$dir/p"

cat >"$dir/keys.txt" <<SCRIPT
0.3 key 1
0.4 key 2
0.5 key 3
0.6 key 4
0.7 key 5
0.8 key space
0.9 key m
1.0 screenshot $dir/paused.png
1.1 key space
1.2 key q
1.3 key m
1.4 key q
1.5 key tab
1.6 key tab
1.7 key shift+tab
1.8 screenshot $dir/tabs.png
1.9 key m
2.0 key back
2.1 key m
2.2 key back
2.4 quit
SCRIPT
"$game" --headless --scene GamePlay --seed 3 --profile "$dir/p" --script "$dir/keys.txt" 2>"$dir/log" || { cat "$dir/log"; exit 1; }
if grep -E "error|not found" "$dir/log"; then cat "$dir/log"; exit 1; fi
for f in paused tabs; do [ -s "$dir/$f.png" ] || { echo "no $f.png"; exit 1; }; done

levels=$("$tool" save show --profile "$dir/p" | grep -oE '"HeroLv":\[[^]]*\]')
# Every hero's first level costs the same, so the first hero is the cheapest.
[ "$levels" = '"HeroLv":[100,0,0,0,0]' ] || { echo "hero levels: $levels, expected one purchase of 100 for the first"; exit 1; }

# A bad key name is refused with its line.
printf '0.1 key f1\n' >"$dir/bad.txt"
if "$game" --headless --scene GamePlay --profile "$dir/p" --script "$dir/bad.txt" 2>"$dir/bad.log"; then
  echo "a script with an unknown key ran"; exit 1
fi
grep -q "bad.txt:1: key takes one of" "$dir/bad.log" || { cat "$dir/bad.log"; exit 1; }
echo ok
