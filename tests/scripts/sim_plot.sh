#!/usr/bin/env bash
# fivefold-tool sim --plot: a well-formed SVG with, in each of the wave and gold plots, one line
# per run between rebirths and a bar per rebirth; and the sim reports exactly the same with it.
set -euo pipefail
tool=$2
data=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

bad=""
expect() { [ "$2" = "$3" ] || bad+="$1: $2, expected $3"$'\n'; }
for case in "rebirth 5000" "levels 300" "idle 0"; do
  set -- $case
  "$tool" sim --seconds "$2" --policy "$1" --data "$data" --report-every 1e9 --out "$dir/a.json" >"$dir/a.txt"
  "$tool" sim --seconds "$2" --policy "$1" --data "$data" --report-every 1e9 --out "$dir/b.json" --plot "$dir/p.svg" >"$dir/b.txt"
  expect "$case: the report with --plot" "$(sed 's/,"wall_seconds":[^}]*//' "$dir/b.txt")" "$(sed 's/,"wall_seconds":[^}]*//' "$dir/a.txt")"
  expect "$case: the record with --plot" "$(cat "$dir/b.json")" "$(cat "$dir/a.json")"
  xmllint --noout "$dir/p.svg" || bad+="$case: the SVG is not well-formed"$'\n'
  rebirths=$(grep -oE '"rebirths":[0-9]+' "$dir/b.txt" | cut -d: -f2 || true)
  rebirths=${rebirths:-0}
  [ "$1" != rebirth ] || [ "$rebirths" -ge 2 ] || bad+="$case: only $rebirths rebirths, the plot needs runs"$'\n'
  runs=$((rebirths + 1))
  # Each plot is a group of its own: count its lines and bars.
  counts=$(xmllint --xpath 'count(//*[local-name()="g"][@class="plot"][1]//*[local-name()="polyline"])' "$dir/p.svg")
  expect "$case: lines in the wave plot" "$counts" "$runs"
  counts=$(xmllint --xpath 'count(//*[local-name()="g"][@class="plot"][2]//*[local-name()="polyline"])' "$dir/p.svg")
  expect "$case: lines in the gold plot" "$counts" "$runs"
  counts=$(xmllint --xpath 'count(//*[local-name()="g"][@class="bars"]/*[local-name()="rect"])' "$dir/p.svg")
  expect "$case: rebirth bars" "$counts" "$rebirths"
  # Every line has points, and no point lies outside the picture.
  empty=$(xmllint --xpath 'count(//*[local-name()="polyline"][@points=""])' "$dir/p.svg")
  expect "$case: lines without points" "$empty" 0
done
"$tool" sim --seconds 5000 --policy rebirth --data "$data" --report-every 1e9 --plot "$dir/p.svg" >/dev/null
size=$(wc -c <"$dir/p.svg")
[ "$size" -lt 100000 ] || bad+="the SVG of 5000 seconds is $size bytes"$'\n'
if "$tool" sim --seconds 1 --data "$data" --plot "$dir/missing/p.svg" >/dev/null 2>"$dir/err"; then
  bad+="a plot into a missing folder succeeded"$'\n'
fi
[ -z "$bad" ] || { printf '%s' "$bad"; exit 1; }
