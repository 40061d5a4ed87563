#!/usr/bin/env bash
# The script example of the README plays as it stands in the battle scene: every line acts
# (an object it names is there to tap), the screenshot is written and the game quits cleanly.
set -euo pipefail
game=$(realpath "$1")
data=$(realpath "$3")
readme=$(dirname "$0")/../../README.md
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The first fenced block after the "### Scripts" heading.
awk '/^### Scripts/ { found = 1 } found && /^```/ { if (inside) exit; inside = 1; next } inside' "$readme" >"$dir/script.txt"
[ -s "$dir/script.txt" ] || { echo "no script example found in the README"; exit 1; }
cd "$dir"
if ! "$game" --headless --scene GamePlay --data "$data" --profile "$dir/p" --seconds 10 --script script.txt 2>"$dir/log"; then
  cat "$dir/log"
  exit 1
fi
[ -s shot.png ] || { echo "the example's screenshot was not written"; cat "$dir/log"; exit 1; }
echo ok
