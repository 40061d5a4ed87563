#!/usr/bin/env bash
# The game in a real window on a virtual X server: it runs for two seconds, takes a tap and a
# screenshot, and exits cleanly. Skipped where no virtual X server is installed.
set -euo pipefail
game=$1
data=$3
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo skipped
  exit 0
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '1 screenshot %s\n1.2 tap 360 990\n' "$dir/window.png" >"$dir/script.txt"
# The system's GL driver and D-Bus library keep a few allocations until exit, which a sanitizer
# build would report as leaks of ours; the unit tests check the renderer's own memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# xvfb-run -a picks a free display number, which another run starting at the same moment can
# take first; such a start fails with "no display", so it gets a few more tries.
ok=0
for attempt in 1 2 3; do
  if SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x1280x24" \
      "$game" --data "$data" --profile "$dir/p" --seconds 2 --script "$dir/script.txt" 2>"$dir/log"; then
    ok=1
    break
  fi
  grep -q "no display" "$dir/log" || break
  sleep 1
done
if [ "$ok" != 1 ]; then
  cat "$dir/log"
  exit 1
fi
grep -q "drawing with SDL's .* renderer" "$dir/log" || { echo "no window was opened"; cat "$dir/log"; exit 1; }
[ -s "$dir/window.png" ] || { echo "no screenshot"; cat "$dir/log"; exit 1; }
# The PNG is the window's size: 540 x 960 by default.
size=$(od -An -tu1 -j16 -N8 "$dir/window.png" | tr -s ' ')
[ "$size" = " 0 0 2 28 0 0 3 192" ] || { echo "unexpected screenshot size:$size"; exit 1; }
echo ok
