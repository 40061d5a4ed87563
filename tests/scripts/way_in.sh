#!/bin/bash
# A new player on a Korean device and network goes the whole way in: the splash, the Korean
# terms (both ticked), the start-up screen, the lobby, the stage selection, the map loading
# screen and the map, into the battle. Each tap names an object of the scene it expects, so a
# scene that is not there fails the run.
set -euo pipefail
game=$1 tool=$2 data=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/way.txt" <<'EOT'
4.5 tap-object UI_0_ALL/UI_CHECKIMG_KOREA/Box/Check_0
4.7 tap-object UI_0_ALL/UI_CHECKIMG_KOREA/Box/Check_1
5.3 screenshot start.png
7.6 tap-object UI_NORMAL/Btn_Play
8.0 tap-object UIOB_MAP_0/Stage_1
12.5 tap-object SkillBar/Skill_0
12.6 quit
EOT
cd "$dir"
"$game" --headless --data "$data" --profile "$dir/p" --seed 1 --device-language Korean --country kr \
  --script way.txt 2>"$dir/log" || { echo "the way in broke off:"; cat "$dir/log"; exit 1; }
[ -s start.png ] || { echo "no screenshot of the start-up screen"; cat "$dir/log"; exit 1; }
for key in GDPR_COUNTY_AGREE GDPR_AGREE_KOREA STAGE; do
  [ "$("$tool" pref get "$key" --profile "$dir/p")" = 1 ] || { echo "$key is not 1"; exit 1; }
done
if "$tool" pref get GDPR_COUNTY --profile "$dir/p" >/dev/null 2>&1; then
  echo "a Korean network was shown the European consent"; exit 1
fi
