#!/usr/bin/env bash
# Killing the game hard while it saves never leaves a record that cannot be read, and every
# save reported done is there after the kill.
set -euo pipefail
tool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unset FIVEFOLD_PASSPHRASE
kills=${FIVEFOLD_KILLS:-60}

last=0
for ((i = 1; i <= kills; i++)); do
  "$tool" save stress --profile "$dir" >"$dir/out" 2>"$dir/err" &
  pid=$!
  # A slow start (a loaded machine, the sanitizers) must not leave every kill before the first
  # save: the kill comes at a random moment after saving has begun.
  for _ in $(seq 1 200); do grep -q '^saved' "$dir/out" 2>/dev/null && break; sleep 0.02; done
  sleep "0.$(printf '%03d' $((RANDOM % 150 + 20)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -s "$dir/err" ]; then echo "run $i:"; cat "$dir/err"; exit 1; fi
  done_=$(grep -E '^saved [0-9]+$' "$dir/out" | tail -1 | cut -d' ' -f2 || true)
  if ! json=$("$tool" save show --profile "$dir" 2>"$dir/err"); then
    # Killed before the first save finished: no record yet, which is fine; anything else is not.
    if [ "$last" -eq 0 ] && [ -z "$done_" ] && grep -q "no player record" "$dir/err"; then continue; fi
    echo "unreadable after kill $i:"; cat "$dir/err"; exit 1
  fi
  gold=$(printf '%s' "$json" | grep -oE '"gold":[0-9]+' | cut -d: -f2)
  # Durable when reported; at most the one save under way when the kill came on top.
  lo=${done_:-$last}
  if [ "$gold" -lt "$lo" ] || [ "$gold" -gt $((lo + 1)) ]; then
    echo "kill $i: stored gold $gold, reported $lo"; exit 1
  fi
  last=$gold
done
[ "$last" -gt 1 ] || { echo "too few saves ($last)"; exit 1; }
# The backup is the save before the last one.
"$tool" save restore --profile "$dir"
"$tool" save show --profile "$dir" | grep -q "\"gold\":$((last - 1)),"
echo "ok: $kills kills, $last saves"
