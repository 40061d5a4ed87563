#!/usr/bin/env bash
# The window on a virtual X server, in front and behind: with the focus taken away the battle's
# CPU falls well below what it takes with the focus (the benchmark holds it to its figure), and
# with the focus back it draws every frame again. The renderer probe's answer is kept in the
# profile, and a kept answer for other GL drivers is asked again and replaced. Skipped (exit 77)
# without xvfb-run, xdotool or xwininfo.
set -euo pipefail

cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

if [ "${1:-}" = --inside ]; then
  game=$2 data=$3 dir=$4
  fail() { echo "$*"; cat "$dir/log" 2>/dev/null; exit 1; }
  "$game" --scene GamePlay --data "$data" --profile "$dir/p" --window-height 960 --seconds 60 2>"$dir/log" &
  pid=$!
  # The game saves as it stops: waited for, so its profile can be removed.
  trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true' EXIT
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Fivefold$' | head -1) || true
  [ -n "$win" ] || fail "no window appeared"
  root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
  for _ in $(seq 100); do grep -q "first frame is shown" "$dir/log" && break; sleep 0.1; done
  sleep 2  # the scene laid out and running
  xdotool windowfocus "$win"
  sleep 1  # SDL hears of the focus a fifth of a second late
  a=$(cpu "$pid"); sleep 5; b=$(cpu "$pid")
  xdotool windowfocus "$root"
  sleep 1
  c=$(cpu "$pid"); sleep 5; d=$(cpu "$pid")
  front=$((b - a)) back=$((d - c))
  echo "CPU ticks over 5 s: $front with the focus, $back without"
  ((front > 0)) || fail "the window took no CPU with the focus"
  ((back * 3 < front * 2)) || fail "without the focus the window took $back ticks, with it $front"
  # Back in front it draws every frame again.
  xdotool windowfocus "$win"
  sleep 1
  e=$(cpu "$pid"); sleep 5; f=$(cpu "$pid")
  (((f - e) * 2 > front)) || fail "back in front the window took $((f - e)) ticks, before $front"
  exit 0
fi

game=$1
tool=$2
data=$3
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xdotool >/dev/null 2>&1 || ! command -v xwininfo >/dev/null 2>&1; then
  echo "skipped: no xvfb-run, xdotool or xwininfo"
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir" 2>/dev/null || true' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER=dummy
server="-screen 0 1024x1280x24 -noreset"
"$tool" pref set HELP 1 --profile "$dir/p" >/dev/null
# The forecasts run on threads of their own and would add their CPU to the window's.
"$tool" pref set REBIRTH_FORECAST 0 --profile "$dir/p" >/dev/null

# A start probes and keeps the answer; a kept answer for other drivers is asked again.
probe="$dir/p/renderer-probe"
for attempt in 1 2 3; do
  if xvfb-run -a -s "$server" "$game" --scene GamePlay --data "$data" --profile "$dir/p" --seconds 0.5 2>"$dir/log"; then break; fi
  grep -q "no display" "$dir/log" && [ "$attempt" != 3 ] || { cat "$dir/log"; exit 1; }
  sleep 1
done
[ -s "$probe" ] || { echo "no renderer answer kept"; cat "$dir/log"; exit 1; }
[ "$(sed -n 1p "$probe")" = "fivefold renderer probe 1" ] || { echo "unexpected kept answer:"; cat "$probe"; exit 1; }
sed -n 3p "$probe" | grep -qE '^(gpu|none|cpu .+)$' || { echo "unexpected kept answer:"; cat "$probe"; exit 1; }
printf 'fivefold renderer probe 1\nsome other drivers\ngpu\n' >"$probe"
for attempt in 1 2 3; do
  if xvfb-run -a -s "$server" "$game" --scene GamePlay --data "$data" --profile "$dir/p" --seconds 0.5 2>"$dir/log"; then break; fi
  grep -q "no display" "$dir/log" && [ "$attempt" != 3 ] || { cat "$dir/log"; exit 1; }
  sleep 1
done
[ "$(sed -n 2p "$probe")" != "some other drivers" ] || { echo "the answer for other drivers was used"; exit 1; }

for attempt in 1 2 3; do
  if xvfb-run -a -s "$server" bash "$0" --inside "$game" "$data" "$dir" >"$dir/out" 2>&1; then
    cat "$dir/out"
    echo ok
    exit 0
  fi
  if [ "$attempt" = 3 ] || ! grep -q "no display" "$dir/out"; then
    cat "$dir/out"
    exit 1
  fi
  sleep 1
done
