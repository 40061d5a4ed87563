#!/usr/bin/env bash
# The options by taps: a player signs in to a services folder, changes the frame rate, the
# multi-upgrade count, a potion slider, an automatic switch and the language, starts the game
# again and finds them kept; fivefold-tool services reads the folder and refuses a bad one.
set -euo pipefail
game=$1
tool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$tool" pref set HELP 1 --profile "$dir/p" >/dev/null

# Signing in answers on a later frame, after real time on the client's thread, while a headless
# run steps as fast as it can: run the signed-in game until the answer has come.
for try in 1 2 3 4 5 6 7 8 9 10; do
  "$game" --headless --scene GamePlay --seed 3 --profile "$dir/p" --services-dir "$dir/svc" --services-name Ada \
    --seconds 120 2>"$dir/log0" || { cat "$dir/log0"; exit 1; }
  [ "$("$tool" pref get Auto_Login --profile "$dir/p" 2>/dev/null)" = 1 ] && break
  [ "$try" = 10 ] && { echo "never signed in"; cat "$dir/log0"; exit 1; }
  sleep 0.2
done

# The pause overlay scrolls: the frame rate shows after one step down, the first hero's
# automation after two, the multi-upgrade row and the language after four.
cat >"$dir/change.txt" <<SCRIPT
0.5 tap-object Btn_Pause
0.6 tap-object UI_INVEN_ALL_2_Pause/Scroll_Down
0.8 tap-object UI_INVEN_ALL_2_Pause/Scroll/Row_Fps/BTN_toFPS_2
0.9 tap-object UI_INVEN_ALL_2_Pause/Scroll_Down
1.0 tap-object UI_INVEN_ALL_2_Pause/Scroll/Row_Auto_0/autoskill
1.1 tap-object UI_INVEN_ALL_2_Pause/Scroll/Row_Auto_0/Slider_Potion_Auto
1.2 tap-object UI_INVEN_ALL_2_Pause/Scroll_Down
1.3 tap-object UI_INVEN_ALL_2_Pause/Scroll_Down
1.4 tap-object UI_INVEN_ALL_2_Pause/Scroll/Row_Multy/BTN_upgrade_multy_3
# The language change reloads the scene, so it comes last.
2.5 tap-object UI_INVEN_ALL_2_Pause/Scroll/Row_Language/tolang
2.7 tap-object BTN_LANGUAGE_6
5.0 quit
SCRIPT
"$game" --headless --scene GamePlay --seed 3 --profile "$dir/p" --services-dir "$dir/svc" --services-name Ada \
  --script "$dir/change.txt" 2>"$dir/log1" || { cat "$dir/log1"; exit 1; }
if grep -E "error|hidden" "$dir/log1"; then exit 1; fi

# A second start without the sign-in options: everything as the taps left it.
cat >"$dir/again.txt" <<SCRIPT
0.5 tap-object Btn_Pause
0.7 screenshot $dir/again.png
1.0 quit
SCRIPT
"$game" --headless --scene GamePlay --seed 3 --profile "$dir/p" --script "$dir/again.txt" 2>"$dir/log2" || {
  cat "$dir/log2"; exit 1; }
want() {
  local got
  got=$("$tool" pref get "$1" --profile "$dir/p")
  [ "$got" = "$2" ] || { echo "$1 is $got, not $2"; exit 1; }
}
want fps 2
want UPGRADE_MULTY 3
want SKILL_AUTO_0 1
want Language 6
want GPC_NAME Ada
want GPC_FOLDER "$dir/svc"
want Auto_Login 1
slider=$("$tool" pref get POTION_USE_FLOAT_0 --profile "$dir/p")
awk -v v="$slider" 'BEGIN { exit !(v >= 0.1 && v < 0.7) }' || { echo "slider kept $slider"; exit 1; }
[ -s "$dir/again.png" ]

# The tool reads the folder the profile signed in to, and names what is wrong with a bad one.
"$tool" services show --profile "$dir/p" | grep -qx $'file\t'"$dir/svc/services.sqlite3"
"$tool" services achievements --services-dir "$dir/svc" --player Ada | grep -q $'achievement.1\tfloor 50\tlocked'
"$tool" services leaderboard --services-dir "$dir/svc" --board 1 --player Ada | grep -qE $'Ada\t(#[0-9]+\t|not on the board)'
before=$(sha256sum "$dir/svc/services.sqlite3")
fail() {
  if "$tool" services show "$@" 2>"$dir/err"; then echo "services show $* did not fail"; exit 1; fi
  [ "$(wc -l <"$dir/err")" -eq 1 ] || { cat "$dir/err"; exit 1; }
}
fail --services-dir "$dir/none"
grep -q "no such folder" "$dir/err"
mkdir "$dir/empty"
fail --services-dir "$dir/empty"
grep -q "no services database there" "$dir/err"
mkdir "$dir/bad" && head -c 8192 /dev/urandom >"$dir/bad/services.sqlite3"
fail --services-dir "$dir/bad"
grep -q "cannot read the services folder" "$dir/err"
fail --profile "$dir/unsigned"
grep -q "give --services-dir" "$dir/err"
[ "$(sha256sum "$dir/svc/services.sqlite3")" = "$before" ] || { echo "the tool changed the folder"; exit 1; }
echo ok
