#!/usr/bin/env bash
# Kills a saving game hard at random moments, KILLS times (half of them during plain saves, half
# during rebirths), and reports how many kills left a store that cannot be read and the most
# progress a kill lost: saves reported done and then missing, and saves made but not yet reported.
# Exits non-zero when any store is unreadable or a reported save is lost.
# Usage: soak.sh TOOL [KILLS]
set -uo pipefail
tool=$1
kills=${2:-1000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unset FIVEFOLD_PASSPHRASE

field() { printf '%s' "$1" | grep -oE "\"$2\":-?[0-9.e+]+" | head -1 | cut -d: -f2; }

unreadable=0 lostReported=0 lostUnreported=0 last=0 runs=0
for ((i = 1; i <= kills; i++)); do
  rebirths=$((i % 2 == 0))
  p=$dir/$rebirths
  if [ "$rebirths" = 1 ]; then "$tool" save stress --rebirths --profile "$p" >"$dir/out" 2>"$dir/err" &
  else "$tool" save stress --profile "$p" >"$dir/out" 2>"$dir/err" &
  fi
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 200 + 10)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if ! json=$("$tool" save show --profile "$p" 2>"$dir/show"); then
    grep -q "no player record" "$dir/show" && ! [ -s "$dir/out" ] && continue
    unreadable=$((unreadable + 1))
    echo "kill $i: unreadable: $(head -1 "$dir/show")" >&2
    rm -rf "$p"
    continue
  fi
  if [ "$rebirths" = 1 ]; then
    # "rebirth N" is printed once rebirth N is durable; the record is that one or a later one.
    n=$(grep -E '^rebirth [0-9]+$' "$dir/out" | tail -1 | cut -d' ' -f2)
    stored=$(field "$json" MAX_REBIRTH)
    [ -n "$n" ] && [ "$stored" -lt "$n" ] && { lostReported=$((lostReported > n - stored ? lostReported : n - stored)); echo "kill $i: rebirth $n reported, $stored stored" >&2; }
    runs=$((runs + 1))
    continue
  fi
  reported=$(grep -E '^saved [0-9]+$' "$dir/out" | tail -1 | cut -d' ' -f2)
  reported=${reported:-$last}
  stored=$(field "$json" gold)
  if [ "$stored" -lt "$reported" ]; then
    lostReported=$((lostReported > reported - stored ? lostReported : reported - stored))
    echo "kill $i: save $reported reported, $stored stored" >&2
  fi
  # The save under way when the kill came is lost when it is not stored: progress lost is counted
  # from the save after the last one reported.
  lost=$((reported + 1 - stored))
  [ "$lost" -gt "$lostUnreported" ] && lostUnreported=$lost
  last=$stored
done
echo "soak: $kills kills, $unreadable left an unreadable store, $lostReported reported saves lost, at most $lostUnreported save lost by a kill (the one under way)"
[ "$unreadable" -eq 0 ] && [ "$lostReported" -eq 0 ] && [ "$lostUnreported" -le 1 ]
