#!/usr/bin/env bash
# The game runs headless to its time limit, refuses to start without a display, and reports bad scripts.
set -euo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$game" --headless --scene GamePlay --seconds 5 --profile "$dir/p" --seed 1 2>"$dir/log"

set +e
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --profile "$dir/p" --seconds 1 2>"$dir/nodisplay"
rc=$?
set -e
[ "$rc" -eq 2 ] || { echo "expected exit 2 without a display, got $rc"; exit 1; }
grep -q "no display" "$dir/nodisplay"

printf '0.5 tap 10 10\n1 fly away\n' >"$dir/bad.txt"
if "$game" --headless --script "$dir/bad.txt" --profile "$dir/p" 2>"$dir/badlog"; then
  echo "a bad script was accepted"; exit 1
fi
grep -q "bad.txt:2: unknown action" "$dir/badlog"

if "$game" --headless --scene NoSuchScene --seconds 1 --profile "$dir/p" 2>"$dir/scene"; then
  echo "an unknown scene was accepted"; exit 1
fi
grep -q 'unknown scene "NoSuchScene"' "$dir/scene"
echo ok
