#!/usr/bin/env bash
# The commands that only look (pref list/get, save show/export/restore-points, services ...) leave
# every byte of the profile and of the services folder as it was, -wal and -shm files included: on
# a profile a killed game left with its log, on one whose log is damaged, and on a missing one.
set -euo pipefail
game=$1
tool=$2
data=$3
dir=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
unset FIVEFOLD_PASSPHRASE
p=$dir/p

# Every file (name, mode and bytes) of the folders.
state() { (cd "$dir" && find p svc -type f -printf '%p %m\n' | sort && find p svc -type f -print0 | sort -z | xargs -0 sha256sum); }
looks() {
  "$tool" pref list --profile "$p" >/dev/null
  "$tool" pref get bgm --profile "$p" >/dev/null
  "$tool" save show --profile "$p" >/dev/null
  "$tool" save export --profile "$p" >/dev/null
  "$tool" save restore-points --profile "$p" >/dev/null
  "$tool" services show --profile "$p" >/dev/null
  "$tool" services leaderboard --profile "$p" >/dev/null
  "$tool" services achievements --services-dir "$dir/svc" >/dev/null
}
unchanged() {  # what: the looks change nothing
  local before after
  before=$(state)
  looks 2>"$dir/err" || { cat "$dir/err"; echo "$1: a look failed"; exit 1; }
  after=$(state)
  [ "$before" = "$after" ] || { echo "$1: a look changed the profile"; diff <(echo "$before") <(echo "$after"); exit 1; }
}

"$tool" pref set bgm 1 --profile "$p"
# A game signed in to a services folder, killed while it plays: its -wal and -shm stay behind.
"$game" --headless --scene GamePlay --seconds 1000000000 --data "$data" --profile "$p" --seed 2 \
  --services-dir "$dir/svc" --services-name Ada 2>"$dir/log" &
pid=$!
for _ in $(seq 100); do [ -f "$p/prefs.sqlite3-wal" ] && [ -f "$dir/svc/services.sqlite3" ] && grep -q "a new game begins" "$dir/log" && break; sleep 0.1; done
sleep 0.5
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=
[ -f "$p/prefs.sqlite3-wal" ] && [ -f "$p/prefs.sqlite3-shm" ] || { ls -la "$p"; echo "no log left behind"; exit 1; }
[ -s "$p/prefs.sqlite3-wal" ] || { echo "the log is empty"; exit 1; }
unchanged "a log left by a kill"

# A damaged frame in the log: the looks warn, and still change nothing.
size=$(stat -c %s "$p/prefs.sqlite3-wal")
printf '\xff\xff\xff\xff' | dd of="$p/prefs.sqlite3-wal" bs=1 seek=$((size - 100)) conv=notrunc status=none
unchanged "a damaged log"

# No -shm (a copy of the files, say): none is made.
rm -f "$p/prefs.sqlite3-shm"
unchanged "a log without its -shm"

# A profile that is not there stays not there.
"$tool" pref list --profile "$dir/none" >/dev/null
"$tool" save export --profile "$dir/none" >/dev/null 2>&1 || true
[ ! -e "$dir/none" ] || { echo "a look made a profile"; ls -laR "$dir/none"; exit 1; }
echo ok
