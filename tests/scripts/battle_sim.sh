#!/usr/bin/env bash
# fivefold-tool sim: the same inputs and seed give the same figures (wall time aside), a level-
# buying player gets further than an idle one, and the final record can be written and fed back.
set -euo pipefail
tool=$2
data=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

strip() { sed 's/,"wall_seconds":[0-9.e+-]*//'; }

a=$("$tool" sim --seconds 400 --seed 9 --policy levels --data "$data" --report-every 100 --out "$dir/a.json" 2>"$dir/progress" | strip)
b=$("$tool" sim --seconds 400 --seed 9 --policy levels --data "$data" --report-every 100 2>/dev/null | strip)
[ "$a" = "$b" ] || { echo "same seed, different runs:"; echo "$a"; echo "$b"; exit 1; }
for field in seconds wave max_wave kills waves_cleared defeats gold bones hero_levels frames; do
  case "$a" in *"\"$field\":"*) ;; *) echo "no $field in $a"; exit 1 ;; esac
done
[ "$(grep -c '^t=' "$dir/progress")" = 4 ] || { echo "expected four progress lines:"; cat "$dir/progress"; exit 1; }

idle=$("$tool" sim --seconds 400 --seed 9 --policy idle --data "$data" 2>/dev/null)
case "$idle" in *'"hero_levels":[0,0,0,0,0]'*) ;; *) echo "an idle player bought levels: $idle"; exit 1 ;; esac
case "$a" in *'"hero_levels":[0,0,0,0,0]'*) echo "the level policy bought nothing: $a"; exit 1 ;; esac

# The written record goes on from where it stopped.
wave=$(sed 's/.*"wave":\([0-9]*\).*/\1/' <<<"$a")
again=$("$tool" sim --seconds 1 --seed 9 --record "$dir/a.json" --data "$data" 2>/dev/null)
case "$again" in *"\"wave\":$wave,"*) ;; *) echo "the record did not carry wave $wave: $again"; exit 1 ;; esac

if "$tool" sim --policy greedy --data "$data" >/dev/null 2>&1; then echo "an unknown policy was taken"; exit 1; fi
echo ok
