#!/usr/bin/env bash
# A game started with another passphrase than its save was made with stops with one line and
# status 1, and changes not a byte of the profile: after a clean close and after a kill that
# left the log behind. With the right passphrase again the player is where they were.
set -euo pipefail
game=$1
tool=$2
data=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unset FIVEFOLD_PASSPHRASE
p=$dir/profile
line="the saved game is enciphered with another passphrase; start with the one it was saved with, or move the profile aside"

profileHash() {  # every file's name and bytes
  (cd "$p" && find . -type f -print0 | sort -z | xargs -0 sha256sum) | sha256sum
}
refused() {  # $1: what; the game with another passphrase, on the default way in and on a scene
  local before status
  before=$(profileHash)
  for scene in "" GamePlay; do
    set +e
    FIVEFOLD_PASSPHRASE=another "$game" --headless ${scene:+--scene "$scene"} --seconds 2 --profile "$p" --data "$data" >"$dir/out" 2>"$dir/err"
    status=$?
    set -e
    [ "$status" = 1 ] || { echo "$1: status $status"; cat "$dir/err"; exit 1; }
    grep -qF "$line" "$dir/err" || { echo "$1: not told:"; cat "$dir/err"; exit 1; }
    [ "$(grep -c . "$dir/err")" = 1 ] || { echo "$1: more than one line:"; cat "$dir/err"; exit 1; }
    [ "$(profileHash)" = "$before" ] || { echo "$1: the profile changed"; ls -la "$p"; exit 1; }
    [ ! -e "$p/damaged" ] || { echo "$1: something was kept aside"; exit 1; }
  done
}

"$game" --headless --scene GamePlay --seconds 2 --profile "$p" --data "$data" 2>/dev/null
echo '{"gold":4321}' >"$dir/rec.json"
"$tool" save import "$dir/rec.json" --profile "$p"
refused "after a clean close"

# Killed while it plays: the log holds its last saves.
"$game" --headless --scene GamePlay --seconds 1000000 --profile "$p" --data "$data" 2>/dev/null &
pid=$!
for _ in $(seq 1 300); do [ -s "$p/prefs.sqlite3-wal" ] && break; sleep 0.02; done
sleep 0.5
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
[ -s "$p/prefs.sqlite3-wal" ] || { echo "no log left by the kill"; exit 1; }
refused "after a kill"

# The right passphrase again: no new game, the record read as it was.
"$game" --headless --scene GamePlay --seconds 1 --profile "$p" --data "$data" 2>"$dir/err"
if grep -q "new game" "$dir/err"; then cat "$dir/err"; exit 1; fi
"$tool" save show --profile "$p" | grep -qE '"gold":[0-9]' || exit 1
[ "$("$tool" save show --profile "$p" | grep -oE '"gold":[0-9]+' | cut -d: -f2)" -ge 4321 ]
echo ok
