#!/usr/bin/env bash
# A damaged save file: the tool's looks name the damage and show what reads (never "no player
# record"), the game mends it, says so and keeps the damaged file in damaged/, restore works on
# it, and save salvage takes the record out of a damaged copy.
set -euo pipefail
game=$1
tool=$2
data=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unset FIVEFOLD_PASSPHRASE
p=$dir/profile

flip() {  # flip every bit of the byte at offset $2 of file $1
  local byte
  byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
  printf "$(printf '\\%03o' $((byte ^ 255)))" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null
}
expect() {  # the file holds the text
  grep -q -- "$1" "$2" || { echo "wanted '$1' in:"; cat "$2"; exit 1; }
}

# A first run writes the settings and a new player; an import makes it a player with progress
# (the new player becomes the backup).
"$game" --headless --scene GamePlay --seconds 1 --profile "$p" --data "$data" 2>/dev/null
echo '{"gold":777}' >"$dir/rec.json"
"$tool" save import "$dir/rec.json" --profile "$p"

# The page with the settings and the record loses its type: SQLite calls the database malformed.
off=$(grep -obUa POTION_USE_FLOAT_4 "$p/prefs.sqlite3" | head -1 | cut -d: -f1)
flip "$p/prefs.sqlite3" $((off / 4096 * 4096))
cp "$p/prefs.sqlite3" "$dir/damaged.sqlite3"

"$tool" save show --profile "$p" >"$dir/out" 2>"$dir/err"
expect '"gold":777,' "$dir/out"
expect "is damaged" "$dir/err"
cmp -s "$p/prefs.sqlite3" "$dir/damaged.sqlite3" || { echo "a look changed the damaged file"; exit 1; }

# The game mends it and says so.
"$game" --headless --scene GamePlay --seconds 1 --profile "$p" --data "$data" 2>"$dir/err"
expect "The save file was damaged" "$dir/err"
kept=$(ls "$p"/damaged/prefs-*.sqlite3)
cmp "$kept" "$dir/damaged.sqlite3"
[ "$(stat -c %a "$kept")" = 600 ]
"$tool" save show --profile "$p" >"$dir/out" 2>"$dir/err"
expect '"gold":777,' "$dir/out"
[ ! -s "$dir/err" ] || { echo "mended, yet:"; cat "$dir/err"; exit 1; }

# restore on a damaged database mends it first.
mkdir "$dir/second"
cp "$dir/damaged.sqlite3" "$dir/second/prefs.sqlite3"
"$tool" save restore --profile "$dir/second" 2>"$dir/err"
expect "damaged file is kept" "$dir/err"
"$tool" save show --profile "$dir/second" | grep -q '"gold":0,'
"$tool" save restore --profile "$dir/second"
"$tool" save show --profile "$dir/second" | grep -q '"gold":777,'

# salvage: the damaged copy the game kept gives the record back to another profile.
"$tool" save salvage "$kept" --profile "$dir/third" >"$dir/out"
expect "imported the record in $kept" "$dir/out"
"$tool" save show --profile "$dir/third" | grep -q '"gold":777,'
# ... and names the file that holds none.
head -c 8192 /dev/urandom >"$dir/noise.sqlite3"
if "$tool" save salvage "$dir/noise.sqlite3" --profile "$dir/third" 2>"$dir/err"; then echo "salvaged noise"; exit 1; fi
expect "no player record in $dir/noise.sqlite3" "$dir/err"
"$tool" save show --profile "$dir/third" | grep -q '"gold":777,'

# A changed byte in the schema: a column's name that no longer fits, a table's name SQLite puts in
# its message. The game starts with the record, mends, keeps the file and tells it, escaped.
for what in 'id INTEGER PRIMARY KEY' 'prefs (key'; do
  q=$dir/schema
  rm -rf "$q"
  "$game" --headless --scene GamePlay --seconds 1 --profile "$q" --data "$data" 2>/dev/null
  "$tool" save import "$dir/rec.json" --profile "$q"
  off=$(grep -obUa "$what" "$q/prefs.sqlite3" | head -1 | cut -d: -f1)
  flip "$q/prefs.sqlite3" $((off + 1))
  cp "$q/prefs.sqlite3" "$dir/schema.sqlite3"
  "$game" --headless --scene GamePlay --seconds 1 --profile "$q" --data "$data" 2>"$dir/err" || { echo "$what: did not start"; cat "$dir/err"; exit 1; }
  expect "The save file was damaged" "$dir/err"
  if LC_ALL=C grep -q $'[\x80-\xff]' "$dir/err"; then echo "$what: raw bytes told:"; cat -v "$dir/err"; exit 1; fi
  cmp "$(ls "$q"/damaged/prefs-*.sqlite3)" "$dir/schema.sqlite3"
  "$tool" save show --profile "$q" | grep -q '"gold":777,'
done
echo ok
