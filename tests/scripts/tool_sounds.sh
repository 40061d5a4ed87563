#!/usr/bin/env bash
# fivefold-tool sounds: the list names every clip once, export writes playable WAV files.
set -euo pipefail
tool="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

list="$("$tool" sounds list)"
[ "$(printf '%s\n' "$list" | wc -l)" -eq 26 ] || { echo "expected 26 clips"; printf '%s\n' "$list"; exit 1; }
printf '%s\n' "$list" | grep -q $'^sfx_click\teffect\t.*AudioSound_ 0; AudioSound_Click 0' || { echo "click row"; exit 1; }
printf '%s\n' "$list" | grep -q $'^bgm_boss_2\tmusic\t.*\t-12.0 dBFS\tGAME_BGM_BOSS 1,3,5,7,9$' || { echo "boss row"; exit 1; }

"$tool" sounds export "$work/out" --clip sfx_coin --clip bgm_menu > "$work/written"
[ "$(wc -l < "$work/written")" -eq 2 ] || { echo "two files expected"; exit 1; }
[ "$(ls "$work/out" | tr '\n' ' ')" = "bgm_menu.wav sfx_coin.wav " ] || { ls "$work/out"; exit 1; }
[ "$(head -c 4 "$work/out/sfx_coin.wav")" = "RIFF" ] || { echo "not a RIFF file"; exit 1; }
[ "$(dd if="$work/out/sfx_coin.wav" bs=1 skip=8 count=4 status=none)" = "WAVE" ] || { echo "not a WAVE file"; exit 1; }

"$tool" sounds export "$work/all" > /dev/null
[ "$(ls "$work/all" | wc -l)" -eq 26 ] || { echo "export of all clips"; exit 1; }

if "$tool" sounds export "$work/none" --clip sfx_nothing 2> "$work/err"; then
  echo "an unknown clip must fail"; exit 1
fi
grep -q 'no sound "sfx_nothing"' "$work/err" || { cat "$work/err"; exit 1; }
echo ok
