#!/usr/bin/env bash
# fivefold-tool save: show, export, import, restore, encode, decode and key, and clear failures.
set -euo pipefail
tool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unset FIVEFOLD_PASSPHRASE
p=(--profile "$dir/profile")

fails() {  # the command fails with exactly one line on stderr that contains the text
  local want=$1; shift
  if "$@" >"$dir/out" 2>"$dir/err"; then echo "should have failed: $*"; exit 1; fi
  [ "$(wc -l <"$dir/err")" -eq 1 ] || { echo "not one line:"; cat "$dir/err"; exit 1; }
  grep -qF -- "$want" "$dir/err" || { echo "wanted '$want', got:"; cat "$dir/err"; exit 1; }
}

[ "$("$tool" save key gameData)" = 3e40efbfbd4f654b5defbfbd13544900efbfbd53efbfbdefbfbd ]
fails "no player record" "$tool" save show "${p[@]}"
fails "no player record" "$tool" save export "${p[@]}"
fails "no backup record" "$tool" save restore "${p[@]}"

# encode / decode need no store; decode applies the reading rules.
[ "$(echo '{"a":1}' | "$tool" save encode)" = 1DkSSu1aWig= ]
json=$(echo '{"gold":5,"Unknown":{"x":1},"HeroLv":[1,2,3]}' | "$tool" save encode | "$tool" save decode)
case $json in '{"UserName":null,"playerName":null,"playerLevel":0,"playerExp":0,"gold":5,'*'"HeroLv":[1,2,3],'*) ;; *) echo "decode: $json"; exit 1 ;; esac
case $json in *Unknown*) echo "unknown member kept"; exit 1 ;; esac
fails "not a JSON object" sh -c "echo '[1]' | '$tool' save encode"
fails "not a stored record" sh -c "echo 'AAAA' | '$tool' save decode"

# import a record's JSON, then a stored value; restore swaps them back and forth.
echo '{"gold":5}' >"$dir/first.json"
"$tool" save import "$dir/first.json" "${p[@]}"
first=$("$tool" save show "${p[@]}")
case $first in *'"gold":5,'*) ;; *) echo "show: $first"; exit 1 ;; esac
[ "$("$tool" save export "${p[@]}" | "$tool" save decode)" = "$first" ]
echo '{"gold":6}' | "$tool" save encode >"$dir/second.txt"
"$tool" save import "$dir/second.txt" "${p[@]}"
[ "$("$tool" save export "${p[@]}")" = "$(cat "$dir/second.txt")" ]
"$tool" save restore "${p[@]}"
[ "$("$tool" save show "${p[@]}")" = "$first" ]
"$tool" save restore "${p[@]}"
[ "$("$tool" save show "${p[@]}")" = '{"gold":6}' ] || { echo "restore twice"; exit 1; }

# Invalid input changes nothing.
before=$("$tool" save export "${p[@]}")
echo '{"gold":"lots"}' >"$dir/bad.json"
fails "is not a player record" "$tool" save import "$dir/bad.json" "${p[@]}"
echo 'AAAAAAAAAAA=' >"$dir/bad.txt"
fails "is not a player record" "$tool" save import "$dir/bad.txt" "${p[@]}"
fails "cannot read" "$tool" save import "$dir/missing" "${p[@]}"
# What the game would have to clamp is refused by the member's name, as JSON or as a stored value.
for bad in '{"ClearStage":-1}:ClearStage' '{"ClearStage":-2147483648}:ClearStage' '{"gold":null}:gold' \
           '{"MAX_DUNGEON":-3}:MAX_DUNGEON' '{"gold":1e308}:gold' '{"gold":-1e308}:gold' '{"gem":-1000000}:gem' \
           '{"MAX_REBIRTH":-1}:MAX_REBIRTH' '{"RaidTicket":2147483647}:RaidTicket' '{"HeroLv":[2147483647]}:HeroLv[0]' \
           '{"HeroLv":[0,-2147483648]}:HeroLv[1]' '{"PotionHave":99}:PotionHave' '{"SoulStone":99}:SoulStone'; do
  echo "${bad%:*}" >"$dir/range.json"
  fails "cannot use ${bad##*:}:" "$tool" save import "$dir/range.json" "${p[@]}"
  "$tool" save encode <"$dir/range.json" >"$dir/range.txt"
  fails "cannot use ${bad##*:}:" "$tool" save import "$dir/range.txt" "${p[@]}"
done
awk 'BEGIN { printf "{\"HeroLv\":["; for (i = 0; i < 1000000; i++) printf (i ? ",1" : "1"); print "]}" }' >"$dir/long.json"
fails "cannot use HeroLv: 1000000 elements" "$tool" save import "$dir/long.json" "${p[@]}"
[ "$("$tool" save export "${p[@]}")" = "$before" ]
# What the game saves by itself is in range: the records of long runs of every policy import.
for policy in levels rebirth; do
  "$tool" sim --policy "$policy" --seconds 3600 --seed 3 --out "$dir/played.json" >/dev/null 2>&1
  "$tool" save import "$dir/played.json" "${p[@]}"
done

# The passphrase is a setting: the option, else the environment.
fails "does not decode" "$tool" save show "${p[@]}" --passphrase other
echo '{"gold":7}' | FIVEFOLD_PASSPHRASE=mine "$tool" save encode >"$dir/mine.txt"
"$tool" save decode --passphrase mine <"$dir/mine.txt" | grep -q "\"gold\":7,"
fails "not a stored record" sh -c "'$tool' save decode <'$dir/mine.txt'"
echo ok
