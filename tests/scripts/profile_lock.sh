#!/usr/bin/env bash
# One game at a time on a profile: a second game, and every tool command that writes, is turned
# away while a game runs; commands that only read still work; a killed game leaves no lock.
set -euo pipefail
game=$1
tool=$2
data=$3
dir=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
unset FIVEFOLD_PASSPHRASE
p=(--profile "$dir/p")

refused() {  # the command fails, saying the game holds the profile (and which, while its lock file tells)
  if "$@" >"$dir/out" 2>"$dir/err"; then echo "not refused while the game runs: $*"; exit 1; fi
  local which=" (process $pid)"
  [ -e "$dir/p/lock" ] || which=
  grep -q "the game is already running with the profile $dir/p$which" "$dir/err" || { echo "$*:"; cat "$dir/err"; exit 1; }
}

echo '{"gold":5}' >"$dir/rec.json"
"$tool" save import "$dir/rec.json" "${p[@]}"
"$tool" pref set bgm 1 "${p[@]}"

# Headless, the game runs its steps as fast as it can: this is long enough to outlast the checks.
"$game" --headless --scene GamePlay --seconds 1000000000 --data "$data" "${p[@]}" --seed 1 2>"$dir/first" &
pid=$!
for _ in $(seq 100); do grep -q "^fivefold: seed 1 " "$dir/first" && break; sleep 0.1; done
grep -q "^fivefold: seed 1 " "$dir/first" || { cat "$dir/first"; echo "the first game did not start"; exit 1; }

refused "$game" --headless --scene GamePlay --seconds 1 --data "$data" "${p[@]}"
grep -q "^fivefold: error: the game is already running" "$dir/err"
refused "$tool" pref set bgm 0 "${p[@]}"
refused "$tool" pref delete bgm "${p[@]}"
refused "$tool" save import "$dir/rec.json" "${p[@]}"
refused "$tool" save restore "${p[@]}"
grep -q "close it first" "$dir/err"

# The lock does not hang on the lock file: deleted while the game runs, a second game and a
# writing tool are still turned away.
rm "$dir/p/lock"
refused "$game" --headless --scene GamePlay --seconds 1 --data "$data" "${p[@]}"
refused "$tool" save import "$dir/rec.json" "${p[@]}"

# Reading goes on beside the game.
"$tool" pref get bgm "${p[@]}" >/dev/null
"$tool" pref list "${p[@]}" >/dev/null
"$tool" save show "${p[@]}" | grep -q '"gold":'
"$tool" save export "${p[@]}" >/dev/null
# Another profile is another lock.
"$tool" pref set bgm 1 --profile "$dir/other"

# The profile folder replaced under the game, and a second game started in the new one: the
# first stops saving into the profile it lost, and says so; the second keeps the profile.
mv "$dir/p" "$dir/p.old"
mkdir -m 700 "$dir/p"
cp "$dir/p.old/prefs.sqlite3" "$dir/p.old/prefs.saves" "$dir/p.old/device-id" "$dir/p/"
"$game" --headless --scene GamePlay --seconds 1000000000 --data "$data" "${p[@]}" --seed 2 2>"$dir/second" &
second=$!
for _ in $(seq 100); do grep -q "^fivefold: seed 2 " "$dir/second" && break; sleep 0.1; done
kill -TERM "$pid"  # its last save
wait "$pid" 2>/dev/null || true
pid=$second
grep -q "This game no longer saves: the profile folder $dir/p was replaced while it ran" "$dir/first" || { cat "$dir/first"; echo "the first game saved on into a profile it lost"; exit 1; }
refused "$game" --headless --scene GamePlay --seconds 1 --data "$data" "${p[@]}"
# A lock file deleted under a game is made again at its next save (here its last).
rm "$dir/p/lock"
kill -TERM "$pid"
wait "$pid" 2>/dev/null || true
[ "$(cat "$dir/p/lock" 2>/dev/null)" = "fivefold $pid" ] || { cat "$dir/second"; ls -la "$dir/p"; echo "the game did not lock a new lock file"; exit 1; }
pid=
rm -rf "$dir/p.old"

# A game that dies leaves nothing behind: the next start and the next write go through.
"$game" --headless --scene GamePlay --seconds 1000000000 --data "$data" "${p[@]}" --seed 1 2>"$dir/first" &
pid=$!
for _ in $(seq 100); do grep -q "^fivefold: seed 1 " "$dir/first" && break; sleep 0.1; done
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=
"$tool" pref set bgm 0 "${p[@]}"
[ "$("$tool" pref get bgm "${p[@]}")" = 0 ]
"$game" --headless --scene GamePlay --seconds 1 --data "$data" "${p[@]}" 2>"$dir/again" || { cat "$dir/again"; exit 1; }

# A writing tool holds the profile as long as it writes.
"$tool" save stress "${p[@]}" >"$dir/stress" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q '^saved' "$dir/stress" && break; sleep 0.1; done
if "$game" --headless --scene GamePlay --seconds 1 --data "$data" "${p[@]}" 2>"$dir/err"; then echo "the game started beside a writing tool"; exit 1; fi
grep -q "fivefold-tool (process $pid) is changing the profile" "$dir/err" || { cat "$dir/err"; exit 1; }
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=
echo ok
