#!/usr/bin/env bash
# A full disk: started with under 20 kB free the game says once that it cannot save and plays
# on; the tool's writing commands refuse; with room again the game saves. Needs a small tmpfs,
# mounted as root or in a user namespace of its own; skipped (exit 77) where neither is allowed
# (the unit tests cover the same with an SQLite layer that fills up).
set -euo pipefail
game=$1
tool=$2
data=$3
if [ "$(id -u)" -ne 0 ]; then
  if [ -z "${FIVEFOLD_OWN_NAMESPACE:-}" ] && command -v unshare >/dev/null 2>&1 && unshare -rm true 2>/dev/null; then
    exec env FIVEFOLD_OWN_NAMESPACE=1 unshare -rm bash "$0" "$@"
  fi
  echo "skipped: not root, and no user namespace of its own to mount a small disk in"
  exit 77
fi
dir=$(mktemp -d)
disk=$dir/disk
mkdir "$disk"
trap 'umount "$disk" 2>/dev/null || true; rm -rf "$dir"' EXIT
if ! mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null; then
  echo "skipped: a small tmpfs cannot be mounted here"
  exit 77
fi
unset FIVEFOLD_PASSPHRASE
p=$disk/profile
free() { df --output=avail -k "$disk" | tail -1 | tr -d ' '; }

"$game" --headless --scene GamePlay --seconds 1 --profile "$p" --data "$data" 2>/dev/null
echo '{"gold":4242}' >"$dir/rec.json"
"$tool" save import "$dir/rec.json" --profile "$p"
"$tool" pref set bgm 7 --profile "$p"  # the battle writes 1 there when it starts

dd if=/dev/zero of="$disk/fill" bs=1k count=$(($(free) - 12)) 2>/dev/null || true
[ "$(free)" -lt 20 ] || { echo "the disk did not fill: $(free) kB free"; exit 1; }
if ! "$game" --headless --scene GamePlay --seconds 30 --profile "$p" --data "$data" 2>"$dir/err"; then
  echo "the game ended on a full disk:"; cat "$dir/err"; exit 1
fi
grep -q "cannot be written" "$dir/err" || { echo "not told:"; cat "$dir/err"; exit 1; }
[ "$(grep -c "cannot be" "$dir/err")" -eq 1 ] || { echo "told more than once:"; cat "$dir/err"; exit 1; }
[ "$("$tool" pref get bgm --profile "$p")" = 7 ] || { echo "a write reached a full disk"; exit 1; }
"$tool" save show --profile "$p" | grep -q '"gold":4242,'
echo '{"gold":5}' >"$dir/other.json"
for write in "save import $dir/other.json" "pref set bgm 3"; do
  if "$tool" $write --profile "$p" 2>"$dir/err"; then echo "$write on a full disk reported success"; exit 1; fi
  grep -qE "disk I/O error|disk is full" "$dir/err" || { echo "$write:"; cat "$dir/err"; exit 1; }
done

rm "$disk/fill"
"$game" --headless --scene GamePlay --seconds 30 --profile "$p" --data "$data" 2>"$dir/err"
if grep -q "cannot be" "$dir/err"; then echo "room again, yet:"; cat "$dir/err"; exit 1; fi
[ "$("$tool" pref get bgm --profile "$p")" = 1 ] || { echo "nothing saved with room again"; exit 1; }
"$tool" save show --profile "$p" | grep -q '"gold":'
echo ok
