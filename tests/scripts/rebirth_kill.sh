#!/usr/bin/env bash
# Killing the game hard while a rebirth saves: afterwards the stored record is either the run
# before the rebirth or the one after it, never a mix, and the restore point of that rebirth
# and the rebirth screen's keys exist exactly when the record after it does. The restore points can be listed and put back.
set -euo pipefail
tool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unset FIVEFOLD_PASSPHRASE
kills=${FIVEFOLD_KILLS:-40}

field() { printf '%s' "$1" | grep -oE "\"$2\":-?[0-9.e+]+" | head -1 | cut -d: -f2; }

for ((i = 1; i <= kills; i++)); do
  "$tool" save stress --rebirths --profile "$dir" >"$dir/out" 2>"$dir/err" &
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 150 + 20)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -s "$dir/err" ]; then echo "run $i:"; cat "$dir/err"; exit 1; fi
  if ! json=$("$tool" save show --profile "$dir" 2>"$dir/err"); then
    if grep -q "no player record" "$dir/err" && ! [ -s "$dir/out" ]; then continue; fi
    echo "unreadable after kill $i:"; cat "$dir/err"; exit 1
  fi
  wave=$(field "$json" ClearStage)
  n=$(field "$json" MAX_REBIRTH)
  gold=$(field "$json" gold)
  points=$("$tool" save restore-points --profile "$dir")
  count=$(printf '%s\n' "$points" | grep -cE '^[0-9]+	' || true)
  [ "$count" -le 5 ] || { echo "kill $i: $count restore points kept"; exit 1; }
  newest=$(printf '%s\n' "$points" | grep -E '^[0-9]+	' | head -1 || true)
  # The rebirth screen's keys are the last rebirth's: its honor key names it (none before one).
  honor=$("$tool" pref get HONER_INS --profile "$dir" 2>/dev/null || echo none)
  [ "$honor" = "$([ "$n" -gt 0 ] && echo "$n" || echo none)" ] || { echo "kill $i: rebirth $n with the keys of $honor"; exit 1; }
  if [ "$wave" = 50 ]; then
    # The run before rebirth n+1: its gold names it, and no point of that rebirth exists yet.
    [ "$gold" = "$((n * 1000 + 7))" ] || { echo "kill $i: a mixed record: $json"; exit 1; }
    if [ "$n" -gt 0 ]; then
      [ "$(printf '%s' "$newest" | cut -f3,4)" = "50	$(((n - 1) * 1000 + 7))" ] || { echo "kill $i: run $n, newest point: $newest"; exit 1; }
    else
      [ "$count" -eq 0 ] || { echo "kill $i: a point before any rebirth"; exit 1; }
    fi
  elif [ "$wave" = 0 ]; then
    # After rebirth n: its point holds the run before it.
    [ "$gold" = 0 ] || { echo "kill $i: a mixed record: $json"; exit 1; }
    [ "$(printf '%s' "$newest" | cut -f3,4)" = "50	$(((n - 1) * 1000 + 7))" ] || { echo "kill $i: rebirth $n, newest point: $newest"; exit 1; }
  else
    echo "kill $i: wave $wave"; exit 1
  fi
done

# Putting a point back: the record is the run it kept, and the record it replaced is the backup.
"$tool" save stress --rebirths --count 2 --profile "$dir" >/dev/null
point=$("$tool" save restore-points --profile "$dir" | grep -E '^[0-9]+	' | sed -n 2p)
number=$(printf '%s' "$point" | cut -f1)
before=$("$tool" save show --profile "$dir")
"$tool" save restore --point "$number" --profile "$dir"
after=$("$tool" save show --profile "$dir")
[ "$(field "$after" ClearStage)" = 50 ] && [ "$(field "$after" gold)" = "$(printf '%s' "$point" | cut -f4)" ] ||
  { echo "restore --point $number gave $after"; exit 1; }
"$tool" save restore --profile "$dir"
[ "$("$tool" save show --profile "$dir")" = "$before" ] || { echo "the record before the restore is not the backup"; exit 1; }
if "$tool" save restore --point 999999 --profile "$dir" 2>"$dir/err"; then echo "a missing point was restored"; exit 1; fi
grep -q "no restore point 999999" "$dir/err" || { cat "$dir/err"; exit 1; }
echo "ok: $kills kills"
