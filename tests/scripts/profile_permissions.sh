#!/usr/bin/env bash
# The profile is the player's alone whatever the umask: its folder 0700, its files 0600 (the
# database with its -wal and -shm, device-id, the lock), and an older profile's files tightened.
set -euo pipefail
game=$1
tool=$2
data=$3
dir=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$dir"' EXIT

mode() { stat -c %a "$1"; }
private() {  # folder, then the files that must be there
  local folder=$1; shift
  [ "$(mode "$folder")" = 700 ] || { echo "$folder is $(mode "$folder")"; exit 1; }
  for f in "$@"; do
    [ -f "$folder/$f" ] || { echo "no $folder/$f"; ls -la "$folder"; exit 1; }
    [ "$(mode "$folder/$f")" = 600 ] || { echo "$folder/$f is $(mode "$folder/$f")"; exit 1; }
  done
}

# The game's first start, looked at while it runs (the -wal and -shm files go when it ends).
(umask 000 && exec "$game" --headless --scene GamePlay --seconds 1000000000 --data "$data" --profile "$dir/game" 2>"$dir/log") &
pid=$!
for _ in $(seq 100); do [ -f "$dir/game/prefs.sqlite3-wal" ] && grep -q "seed" "$dir/log" && break; sleep 0.1; done
private "$dir/game" prefs.sqlite3 prefs.sqlite3-wal prefs.sqlite3-shm device-id lock
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=

# The tool making a profile by writing; a read makes none.
(umask 000 && "$tool" pref list --profile "$dir/read/deeper" >/dev/null)
[ ! -e "$dir/read" ] || { echo "a read made a profile"; exit 1; }
(umask 000 && "$tool" pref set bgm 1 --profile "$dir/write")
private "$dir/write" prefs.sqlite3 lock
echo '{"gold":5}' >"$dir/rec.json"
(umask 000 && "$tool" save import "$dir/rec.json" --profile "$dir/save")
private "$dir/save" prefs.sqlite3 lock

# A profile left open by an older version: its files are tightened, its folder left as it is.
mkdir -m 755 "$dir/old"
"$tool" pref set bgm 1 --profile "$dir/old"
printf '0123456789abcdef0123456789abcdef\n' >"$dir/old/device-id"
chmod 644 "$dir/old/prefs.sqlite3" "$dir/old/device-id"
chmod 755 "$dir/old"
"$game" --headless --scene GamePlay --seconds 1 --data "$data" --profile "$dir/old" 2>"$dir/log"
[ "$(mode "$dir/old")" = 755 ]
for f in prefs.sqlite3 device-id lock; do [ "$(mode "$dir/old/$f")" = 600 ] || { echo "old $f: $(mode "$dir/old/$f")"; exit 1; }; done
[ "$("$tool" pref get bgm --profile "$dir/old")" = 1 ]
[ "$(cat "$dir/old/device-id")" = 0123456789abcdef0123456789abcdef ]
echo ok
