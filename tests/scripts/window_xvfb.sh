#!/usr/bin/env bash
# The game in a real window on a virtual X server: it runs for two seconds, takes a tap and a
# screenshot, and exits cleanly. Then full screen, without a window manager and with one: started
# with --fullscreen the window covers the screen, F11 brings back the 540 x 960 window, F11 again
# the full screen, and each time the X window shows the whole picture (not the corner of a
# larger one). While the software renderer draws, the GL driver the probe tried is not loaded.
# Skipped (exit 77) where no virtual X server is installed, and where xdotool or xwd is missing
# (full screen) or openbox is (its window-manager half): what can run still runs and must pass.
set -euo pipefail

if [ "${1:-}" = --inside ]; then
  # Runs on the virtual X server: $2 game, $3 tool, $4 data, $5 work folder, $6 none|openbox.
  game=$2 tool=$3 data=$4 dir=$5 wm=$6
  fail() { echo "$wm: $*"; cat "$dir/log-$wm" 2>/dev/null; exit 1; }
  if [ "$wm" = openbox ]; then
    openbox >/dev/null 2>&1 &
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
      sleep 0.1
    done
  fi
  read -r screen_w screen_h < <(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
  "$tool" pref set HELP 1 --profile "$dir/p-$wm" >/dev/null
  "$game" --scene GamePlay --data "$data" --profile "$dir/p-$wm" --fullscreen --seconds 60 2>"$dir/log-$wm" &
  pid=$!
  trap 'kill $pid 2>/dev/null || true' EXIT
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Fivefold$' | head -1) || true
  [ -n "$win" ] || fail "no window appeared"

  # The red, green and blue of pixel (x, y) of an xwd capture.
  pixel() {
    local -a h b
    read -ra h < <(od -An -tu4 --endian=big -N100 -w100 "$1")
    # header size, colour map entries of 12 bytes, then rows of bytes_per_line
    local off=$((h[0] + h[19] * 12 + $3 * h[12] + $2 * (h[11] / 8)))
    read -ra b < <(od -An -tu1 -j "$off" -N3 "$1")
    if [ "${h[7]}" = 0 ]; then echo "${b[2]} ${b[1]} ${b[0]}"; else echo "${b[0]} ${b[1]} ${b[2]}"; fi
  }
  # True when the window is w x h and shows the whole 9:16 picture: its left and right edges
  # carry the header, the skill bar and the menu (never the black of the bars), and the bars
  # beside it, if any, are black.
  shows_whole() {
    local w=$1 h=$2 shot=$dir/shot-$wm.xwd
    local gw gh
    gw=$(xwininfo -id "$win" | sed -n 's/^ *Width: //p')
    gh=$(xwininfo -id "$win" | sed -n 's/^ *Height: //p')
    [ "$gw" = "$w" ] && [ "$gh" = "$h" ] || { where="window is ${gw}x${gh}"; return 1; }
    xwd -id "$win" -silent >"$shot" 2>/dev/null || { where="no capture"; return 1; }
    # The fitted picture, as the renderer places it: one scale, centred.
    local pw ph x0 y0
    if ((w * 1280 <= h * 720)); then pw=$w ph=$((w * 1280 / 720)); else ph=$h pw=$((h * 720 / 1280)); fi
    x0=$(((w - pw) / 2)) y0=$(((h - ph) / 2))
    local ry y
    for ry in 50 735 1000 1200; do
      y=$((y0 + ry * ph / 1280))
      for x in $((x0 + 2)) $((x0 + pw - 3)); do
        [ "$(pixel "$shot" "$x" "$y")" != "0 0 0" ] || { where="no picture at ($x, $y)"; return 1; }
      done
    done
    if ((x0 > 4)); then
      for x in $((x0 / 2)) $((w - 1 - x0 / 2)); do
        [ "$(pixel "$shot" "$x" $((h / 2)))" = "0 0 0" ] || { where="picture beyond its place at ($x, $((h / 2)))"; return 1; }
      done
    fi
  }
  expect_whole() {
    local where=""
    for _ in $(seq 100); do
      shows_whole "$1" "$2" && return 0
      sleep 0.1
    done
    fail "$3: not the whole picture in a $1x$2 window ($where)"
  }
  expect_whole "$screen_w" "$screen_h" "--fullscreen"
  if grep -q "draws on the CPU" "$dir/log-$wm"; then
    ! grep -qE 'libLLVM|_dri\.so|libGLX_mesa' "/proc/$pid/maps" || fail "the GL driver stays loaded though the software renderer draws"
  fi
  xdotool key --window "$win" F11
  expect_whole 540 960 "F11 out of full screen"
  xdotool key --window "$win" F11
  expect_whole "$screen_w" "$screen_h" "F11 into full screen"
  exit 0
fi

game=$1
tool=$2
data=$3
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: no xvfb-run"
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '1 screenshot %s\n1.2 tap 360 990\n' "$dir/window.png" >"$dir/script.txt"
# The system's GL driver and D-Bus library keep a few allocations until exit, which a sanitizer
# build would report as leaks of ours; the unit tests check the renderer's own memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER=dummy
# An X server with no client left resets, and a client connecting meanwhile is turned away:
# -noreset, as the game connects more than once while it starts.
server="-screen 0 1024x1280x24 -noreset"
# xvfb-run -a picks a free display number, which another run starting at the same moment can
# take first; such a start fails with "no display", so it gets a few more tries.
ok=0
for attempt in 1 2 3; do
  if xvfb-run -a -s "$server" \
      "$game" --scene GamePlay --data "$data" --profile "$dir/p" --seconds 2 --script "$dir/script.txt" 2>"$dir/log"; then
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

if ! command -v xdotool >/dev/null 2>&1 || ! command -v xwd >/dev/null 2>&1; then
  echo "skipped: the window passed, full screen not checked (no xdotool or xwd)"
  exit 77
fi
skipped=""
for wm in none openbox; do
  if [ "$wm" = openbox ] && ! command -v openbox >/dev/null 2>&1; then
    skipped="full screen under a window manager not checked (no openbox)"
    continue
  fi
  for attempt in 1 2 3; do
    if xvfb-run -a -s "$server" bash "$0" --inside "$game" "$tool" "$data" "$dir" "$wm" >"$dir/out-$wm" 2>&1; then
      break
    fi
    if [ "$attempt" = 3 ] || ! grep -q "no display" "$dir/out-$wm"; then
      cat "$dir/out-$wm"
      exit 1
    fi
    sleep 1
  done
done
if [ -n "$skipped" ]; then
  echo "skipped: the rest passed, $skipped"
  exit 77
fi
echo ok
