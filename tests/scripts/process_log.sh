#!/usr/bin/env bash
# The game's standard error is the process log: English, and each thing said once. A first start,
# a second one on the saved game, and a battle lost again and again (a boss wave against heroes of
# level 0) write only ASCII and no line twice; the game's own debug lines stay on its debug log.
set -euo pipefail
game=$1
tool=$2
data=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
check() {
  local log=$1 what=$2
  if LC_ALL=C grep -n '[^[:print:][:space:]]' "$log" >/dev/null; then
    echo "$what: the process log holds text that is not English:"; LC_ALL=C grep -n '[^[:print:][:space:]]' "$log"; exit 1
  fi
  local twice
  twice=$(sort "$log" | uniq -d)
  [ -z "$twice" ] || { echo "$what: said more than once:"; echo "$twice"; exit 1; }
}
"$game" --headless --scene GamePlay --data "$data" --profile "$dir/p" --seed 1 --seconds 1 2>"$dir/first"
check "$dir/first" "a first start"
grep -q "no saved game yet: a new game begins" "$dir/first" || { echo "a first start says nothing of the new game"; cat "$dir/first"; exit 1; }
"$tool" pref set HELP 1 --profile "$dir/p" >/dev/null
"$tool" save show --profile "$dir/p" | sed 's/"ClearStage":[0-9]*/"ClearStage":10/' >"$dir/boss.json"
"$tool" save import "$dir/boss.json" --profile "$dir/p" >/dev/null
"$game" --headless --scene GamePlay --data "$data" --profile "$dir/p" --seed 1 --seconds 400 2>"$dir/second"
check "$dir/second" "a start on the saved game, with defeats"
grep -q "a saved game was found" "$dir/second" || { echo "a later start says nothing of the saved game"; cat "$dir/second"; exit 1; }
# Lost at the boss, the party starts the stage again: the record is back below wave 10.
"$tool" save show --profile "$dir/p" | grep -q '"ClearStage":[1-9],' || { echo "the party never lost"; exit 1; }
echo ok
