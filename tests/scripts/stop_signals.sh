#!/usr/bin/env bash
# SIGTERM and SIGINT end the game as its exit button does: a last save of the battle, then status 0.
set -euo pipefail
game=$1
tool=$2
data=$3
dir=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
unset FIVEFOLD_PASSPHRASE

saves() { sed -n 's/^saves 0*\([0-9][0-9]*\) .*/\1/p' "$1/prefs.saves"; }

for signal in TERM INT; do
  p=$dir/$signal
  "$game" --headless --scene GamePlay --seconds 1000000000 --data "$data" --profile "$p" --seed 5 2>"$dir/log" &
  pid=$!
  for _ in $(seq 100); do [ -s "$p/prefs.saves" ] && grep -q "a new game begins" "$dir/log" && break; sleep 0.1; done
  before=$(saves "$p")
  [ -n "$before" ] || { cat "$dir/log"; echo "the game did not save"; exit 1; }
  kill -s "$signal" "$pid"
  set +e
  wait "$pid"
  rc=$?
  set -e
  pid=
  [ "$rc" -eq 0 ] || { cat "$dir/log"; echo "SIG$signal: exit status $rc"; exit 1; }
  grep -q "^fivefold: SIG$signal: saved and stopped" "$dir/log" || { cat "$dir/log"; exit 1; }
  [ "$(saves "$p")" -gt "$before" ] || { echo "SIG$signal: no last save ($before before, $(saves "$p") after)"; exit 1; }
  "$tool" save show --profile "$p" | grep -q '"gold":'
done
echo ok
