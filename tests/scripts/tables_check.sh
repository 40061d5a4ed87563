#!/usr/bin/env bash
# The shipped tables pass the check; broken copies fail it, and the game's start-up, with the
# file and line at fault. The text command prints texts by number and language.
set -euo pipefail
game=$1
tool=$2
data=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$tool" tables check --data "$data" >"$dir/check" || { cat "$dir/check"; echo "the shipped tables fail the check"; exit 1; }
grep -Eq '^csv_Level +.*tables/Level.csv +100 rows$' "$dir/check"
grep -q '^0 problems, ' "$dir/check"

[ "$("$tool" text 180 --data "$data")" != "" ]
[ "$("$tool" text 180 --data "$data" --lang 1)" != "$("$tool" text 180 --data "$data")" ]
ru=$("$tool" text 6 --data-text --lang 6 --data "$data")
[ -n "$ru" ] && [ "$ru" != "$("$tool" text 6 --data-text --data "$data")" ]
if "$tool" text 123456 --data "$data" 2>"$dir/err"; then echo "a missing text printed"; exit 1; fi
grep -q "no text 123456 in .*text/Language.csv" "$dir/err"

# A copy with one fault; prints the line number of the row with the given key.
fresh() { rm -rf "$dir/data"; cp -r "$data" "$dir/data"; }
lineof() { awk -F, -v k="$2" 'NR > 1 && $1 + 0 == k { print NR; exit }' "$dir/data/$1"; }
setfield() {  # file key field value
  local n; n=$(lineof "$1" "$2")
  awk -F, -v OFS=, -v n="$n" -v f="$3" -v v="$4" 'NR == n { $f = v } { print }' "$dir/data/$1" >"$dir/t" && mv "$dir/t" "$dir/data/$1"
  echo "$n"
}
expect_problem() {  # what to find in the check's output
  if "$tool" tables check --data "$dir/data" >"$dir/out"; then echo "a broken copy passed: $1"; exit 1; fi
  grep -qF -- "$1" "$dir/out" || { cat "$dir/out"; echo "missing: $1"; exit 1; }
}

fresh
n=$(setfield tables/Level.csv 12 5 9999)
expect_problem "$dir/data/tables/Level.csv:$n: MAP_M2: monster 9999 is not in"

fresh
n=$(setfield tables/Fastquest.csv 5 4 3)
expect_problem "$dir/data/tables/Fastquest.csv:$n: Q_QUEST_TYPE_1: goal kind 3 (equipment draws) is never counted"

fresh
n=$(setfield text/Language.csv 180 2 "Ced,ric")
expect_problem "$dir/data/text/Language.csv:$n: 13 fields where 12 are read"

fresh
n=$(setfield tables/Monster.csv "$(awk -F, 'NR == 2 { print $1 + 0 }' "$data/tables/Monster.csv")" 7 lots)
where="$dir/data/tables/Monster.csv:$n: E_HP: \"lots\" is not a number"
expect_problem "$where"
# The game shows the same one line at start-up and stops.
if "$game" --headless --scene LanguageTest --data "$dir/data" --profile "$dir/p" --seconds 1 2>"$dir/game"; then
  echo "the game ran on a broken table"; exit 1
fi
grep -qF -- "$where" "$dir/game" || { cat "$dir/game"; exit 1; }

# The game runs the same check before its first scene: what the check refuses, the game refuses,
# with the check's first problem (the file and line at fault), before any scene can trip on it.
same_refusal() {  # what the change was
  if "$tool" tables check --data "$dir/data" >"$dir/out" 2>/dev/null; then echo "the check passed: $1"; exit 1; fi
  local first
  first=$(awk -v d="$dir/data/" 'index($0, d) == 1 { print; exit }' "$dir/out")
  [ -n "$first" ] || { cat "$dir/out"; exit 1; }
  if "$game" --headless --scene GamePlay --data "$dir/data" --profile "$dir/p" --seconds 1 2>"$dir/game"; then
    echo "the game ran on tables the check refuses: $1"; exit 1
  fi
  grep -qxF -- "fivefold: error: $first" "$dir/game" || { echo "$1: wanted $first"; cat "$dir/game"; exit 1; }
  if grep -q "unordered_map" "$dir/game"; then cat "$dir/game"; exit 1; fi
}
fresh; : >"$dir/data/tables/Level.csv"; same_refusal "an empty Level.csv"
fresh; head -1 "$data/tables/Weapon.csv" >"$dir/data/tables/Weapon.csv"; same_refusal "a Weapon.csv without rows"
fresh; setfield tables/Level.csv 12 5 9999 >/dev/null; same_refusal "a stage naming no monster"
fresh; setfield tables/Fastquest.csv 5 6 -3 >/dev/null; same_refusal "a negative quest target"
fresh; setfield tables/Monster.csv "$(awk -F, 'NR == 2 { print $1 + 0 }' "$data/tables/Monster.csv")" 2 $'Sl\xffme' >/dev/null
same_refusal "a monster name that is not UTF-8"
echo ok
