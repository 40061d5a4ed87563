#!/usr/bin/env bash
# fivefold-tool sounds: the list names every clip once with its loudness, true peak and DC offset;
# export writes playable WAV files.
set -euo pipefail
tool="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

list="$("$tool" sounds list)"
[ "$(printf '%s\n' "$list" | wc -l)" -eq 31 ] || { echo "expected 31 clips"; printf '%s\n' "$list"; exit 1; }
printf '%s\n' "$list" | grep -q $'^sfx_click\teffect\t.*AudioSound_ 0; AudioSound_Click 0' || { echo "click row"; exit 1; }
printf '%s\n' "$list" | grep -q $'^bgm_boss_2\tmusic\t.*\t-18.0 LUFS-I\t-[0-9.]* dBTP\t.*\t0.0000 DC\tGAME_BGM_BOSS 1,3,5,7,9$' || { echo "boss row"; exit 1; }
# Every clip at or under -1 dBTP and centred.
printf '%s\n' "$list" | awk -F'\t' '{ tp = $5 + 0; dc = $7 + 0; if (tp > -1 || dc > 0.002 || dc < -0.002) { print "clip " $1 ": " $5 ", " $7; bad = 1 } } END { exit bad }' || exit 1

"$tool" sounds export "$work/out" --clip sfx_coin --clip bgm_menu > "$work/written"
[ "$(wc -l < "$work/written")" -eq 2 ] || { echo "two files expected"; exit 1; }
[ "$(ls "$work/out" | tr '\n' ' ')" = "bgm_menu.wav sfx_coin.wav " ] || { ls "$work/out"; exit 1; }
[ "$(head -c 4 "$work/out/sfx_coin.wav")" = "RIFF" ] || { echo "not a RIFF file"; exit 1; }
[ "$(dd if="$work/out/sfx_coin.wav" bs=1 skip=8 count=4 status=none)" = "WAVE" ] || { echo "not a WAVE file"; exit 1; }

"$tool" sounds export "$work/all" > /dev/null
[ "$(ls "$work/all" | wc -l)" -eq 31 ] || { echo "export of all clips"; exit 1; }

if "$tool" sounds export "$work/none" --clip sfx_nothing 2> "$work/err"; then
  echo "an unknown clip must fail"; exit 1
fi
grep -q 'no sound "sfx_nothing"' "$work/err" || { cat "$work/err"; exit 1; }
echo ok
