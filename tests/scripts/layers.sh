#!/usr/bin/env bash
# Every include in src/ keeps to the layer order; wrong ones planted in a copy (a lower layer
# using a higher one, one sibling using another, across record and tables) are each caught with
# their file and line.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check=$root/scripts/check_layers.sh
bash "$check"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$root/src" "$dir/src"
printf '#include "scenes/scenes.hpp"\n' >>"$dir/src/record/utf8.hpp"
printf '#include "record/game_data.hpp"\n' >>"$dir/src/tables/mad_utils.cpp"
printf '#include "boss/boss.hpp"\n' >>"$dir/src/activities/fast_quest.cpp"
if bash "$check" "$dir/src" >"$dir/out" 2>&1; then echo "wrong includes passed the check"; exit 1; fi
line=$(wc -l <"$root/src/record/utf8.hpp")
grep -q "^src/record/utf8.hpp:$((line + 1)): record -> scenes" "$dir/out"
grep -q "^src/tables/mad_utils.cpp:[0-9]*: tables -> record" "$dir/out"
grep -q "^src/activities/fast_quest.cpp:[0-9]*: activities -> boss" "$dir/out"
[ "$(grep -c '^src/' "$dir/out")" = 3 ] || { cat "$dir/out"; exit 1; }
