#!/usr/bin/env bash
# The game's sound as a player hears it: each scene played for 30 s in a window (under Xvfb when
# there is no display), captured by SDL's disk audio driver (S16 stereo 44.1 kHz) and measured with
# ffmpeg's BS.1770 meter: integrated loudness, 4x oversampled true peak, and the samples at full
# scale (with the number of separate bursts they come in).
#   bench/sound_scenes.sh GAME TOOL [SECONDS] [KEEPDIR]     (ONLY=prefix: just the scenes named so)
set -euo pipefail
game=$1
tool=$2
seconds=${3:-30}
keep=${4:-}
for need in ffmpeg python3; do
  command -v "$need" >/dev/null || { echo "sound scenes: $need is missing, skipped"; exit 0; }
done
run=()
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "sound scenes: no display and no xvfb-run, skipped"; exit 0; }
  run=(xvfb-run -a -n $((200 + RANDOM % 700)) -s "-screen 0 800x1400x24")
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unset FIVEFOLD_PASSPHRASE

# A script tapping `what` every `every` seconds from `from` to the end.
taps() {
  local from=$1 every=$2
  shift 2
  python3 - "$from" "$every" "$seconds" "$@" <<'PY'
import sys
t, every, end = float(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
what = sys.argv[4:]
i = 0
while t < end - 0.5:
    print(f"{t:.2f} tap-object {what[i % len(what)]}")
    t += every
    i += 1
PY
}

scene() {  # name, start scene, script file ("" for none), then pref KEY=VALUE...
  local name=$1 start=$2 script=$3
  shift 3
  [[ -n "${ONLY:-}" && "$name" != $ONLY* ]] && return 0
  local p="$dir/$name"
  mkdir -p "$p"
  "$tool" pref set FIRST_PLAY 1 --profile "$p" >/dev/null
  for kv in "$@"; do "$tool" pref set "${kv%%=*}" "${kv#*=}" --profile "$p" >/dev/null; done
  local args=(--profile "$p" --scene "$start" --seconds "$seconds" --seed 7)
  [ -n "$script" ] && args+=(--script "$script")
  for _ in 1 2 3; do  # a display another run took at the same moment: try again
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$p/out.raw" "${run[@]}" "$game" "${args[@]}" >/dev/null 2>"$p/log" || true
    grep -q "no display" "$p/log" || break
  done
  local raw="$p/out.raw"
  [ -s "$raw" ] || { printf '%-34s no capture (%s)\n' "$name" "$(tail -1 "$p/log")"; return; }
  local meter
  meter=$(ffmpeg -nostats -hide_banner -f s16le -ar 44100 -ac 2 -i "$raw" -af ebur128=peak=true -f null - 2>&1 | sed -n '/Summary:/,$p')
  local lufs tp
  lufs=$(awk '/^ *I:/ {print $2}' <<<"$meter" | tail -1)
  tp=$(awk '/^ *Peak:/ {print $2}' <<<"$meter" | tail -1)
  local clip
  clip=$(python3 - "$raw" <<'PY'
import array, sys
a = array.array("h")
a.frombytes(open(sys.argv[1], "rb").read())
full, events, last = 0, 0, -10**9
for i, s in enumerate(a):
    if s >= 32767 or s <= -32767:
        full += 1
        if i - last > 2 * 441:   # bursts 10 ms apart count as separate events
            events += 1
        last = i
print(f"{full} in {events} events" if full else "0")
PY
)
  printf '%-34s %7s dBTP  %7s LUFS-I  %s at full scale\n' "$name" "$tp" "$lufs" "$clip"
  [ -n "$keep" ] && mkdir -p "$keep" && cp "$raw" "$keep/$name.raw"
  return 0
}

m=UI_ALL_ACTIVE/UI_INVEN_0_Hero/Levels
taps 1.0 0.35 ENEMYOB_0 ENEMYOB_1 "$m/Row_0/Btn_Upgrade" ENEMYOB_2 "$m/Row_1/Btn_Upgrade" ENEMYOB_3 "$m/Row_2/Btn_Upgrade" >"$dir/battle.txt"
taps 1.0 0.25 Rock >"$dir/mine.txt"
sed -i '1i 0.5 tap-object BTN_START' "$dir/mine.txt"

echo "scene ($seconds s)                  true peak   loudness    samples"
scene "Stage battle played"   GamePlay "$dir/battle.txt" HELP=1 SKILL_AUTO_0=1 SKILL_AUTO_1=1 SKILL_AUTO_2=1 SKILL_AUTO_3=1 SKILL_AUTO_4=1
scene "Mine, rock taps"       10_Mine "$dir/mine.txt"
scene "Splash and lobby"      NextScene_Alpha_Main ""
scene "Boss fight"            BossPlay "" SKILL_AUTO_BOSS=1
scene "Battle under the help page" GamePlay ""
