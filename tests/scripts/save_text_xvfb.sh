#!/usr/bin/env bash
# The save as text through the desktop's clipboard, in a real window on a virtual X server: the
# game's Export save puts the stored value on the X clipboard (read there by xclip while the game
# runs); the record is then changed by the tool, the text put back on the clipboard by xclip, and
# the game's Import save shows it beside the record and, applied, brings it back with the record
# it replaced kept as a restore point. Skipped (exit 77) where xvfb-run or xclip is missing.
set -euo pipefail

# The pause overlay's account group shows its save-text row after five steps down.
open_row() {
  echo "0.8 tap-object Btn_Pause"
  for i in 1 2 3 4 5; do echo "1.$i tap-object UI_INVEN_ALL_2_Pause/Scroll_Down"; done
}

if [ "${1:-}" = --inside ]; then
  game=$2 tool=$3 data=$4 dir=$5
  # 1: exported, and read off the clipboard while the game still runs.
  { open_row; echo "1.9 tap-object UI_INVEN_ALL_2_Pause/Scroll/Row_SaveText/toexport_save"; echo "6 quit"; } >"$dir/export.txt"
  "$game" --scene GamePlay --data "$data" --profile "$dir/p" --script "$dir/export.txt" 2>"$dir/log-export" &
  pid=$!
  for _ in $(seq 50); do
    xclip -o -selection clipboard >"$dir/clip" 2>/dev/null && [ -s "$dir/clip" ] && break
    sleep 0.1
  done
  wait $pid || { cat "$dir/log-export"; echo "the exporting game failed"; exit 1; }
  [ -s "$dir/clip" ] || { cat "$dir/log-export"; echo "nothing came on the clipboard"; exit 1; }
  "$tool" save decode <"$dir/clip" | grep -q '"gem":777,' || { echo "the clipboard's save is not the record"; exit 1; }

  # 2: played on elsewhere; the text goes back on the clipboard and is imported and applied.
  "$tool" save show --profile "$dir/p" | sed 's/"gem":777,/"gem":5,/' >"$dir/changed.json"
  "$tool" save import "$dir/changed.json" --profile "$dir/p" >/dev/null
  xclip -i -selection clipboard <"$dir/clip"
  { open_row
    echo "1.9 tap-object UI_INVEN_ALL_2_Pause/Scroll/Row_SaveText/toimport_save"
    echo "2.3 screenshot $dir/compare.png"
    echo "2.5 tap-object Compare/to_cloud_apply"
    echo "5 quit"; } >"$dir/import.txt"
  "$game" --scene GamePlay --data "$data" --profile "$dir/p" --script "$dir/import.txt" 2>"$dir/log-import" \
    || { cat "$dir/log-import"; echo "the importing game failed"; exit 1; }
  [ -s "$dir/compare.png" ] || { cat "$dir/log-import"; echo "no comparison screenshot"; exit 1; }
  "$tool" save show --profile "$dir/p" | grep -q '"gem":777,' || { cat "$dir/log-import"; echo "the imported save was not applied"; exit 1; }
  "$tool" save restore-points --profile "$dir/p" | grep -qv "no restore points" || { echo "the replaced record is no restore point"; exit 1; }
  exit 0
fi

game=$1 tool=$2 data=$3
for p in xvfb-run xclip; do
  command -v "$p" >/dev/null || { echo "skipped: $p is not installed"; exit 77; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$tool" pref set HELP 1 --profile "$dir/p" >/dev/null
"$game" --headless --scene GamePlay --seconds 1 --data "$data" --profile "$dir/p" 2>/dev/null
"$tool" save show --profile "$dir/p" | sed 's/"gem":[0-9]*,/"gem":777,/' >"$dir/start.json"
"$tool" save import "$dir/start.json" --profile "$dir/p" >/dev/null
cp -r "$dir/p" "$dir/start"
# The system's GL driver and D-Bus library keep a few allocations until exit, which a sanitizer
# build would report as leaks of ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy
# -noreset: the game connects more than once while it starts, and a server with no client left
# resets and turns away who connects meanwhile. xvfb-run -a picks a free display number, which
# another run starting at the same moment can take first: such a run fails with "no display" and
# gets a few more tries, from the same start.
for attempt in 1 2 3; do
  if xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" --inside "$game" "$tool" "$data" "$dir" >"$dir/out" 2>&1; then
    echo ok
    exit 0
  fi
  grep -q "no display" "$dir"/log-* 2>/dev/null || break
  rm -rf "$dir/p" "$dir"/log-* && cp -r "$dir/start" "$dir/p"
  sleep 1
done
cat "$dir/out" "$dir"/log-* 2>/dev/null
exit 1
