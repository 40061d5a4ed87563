#!/usr/bin/env bash
# Inputs that used to hang or mislead: numbers an option cannot mean are refused with a message
# naming the option; a file that is a FIFO, a device or a directory is refused at once, by name;
# an input without end is cut off; a write that fails says so.
set -euo pipefail
game=$1
tool=$2
data=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unset FIVEFOLD_PASSPHRASE
p=(--profile "$dir/p")

fails() {  # fails WANT CMD...: a non-zero exit within 20 s, WANT on stderr
  local want=$1; shift
  set +e
  timeout 20 "$@" >"$dir/out" 2>"$dir/err" </dev/null
  local rc=$?
  set -e
  [ "$rc" -ne 124 ] || { echo "hangs: $*"; exit 1; }
  [ "$rc" -ne 0 ] || { echo "accepted: $*"; cat "$dir/err"; exit 1; }
  grep -qF -- "$want" "$dir/err" || { echo "$*: wanted '$want', got:"; cat "$dir/err"; exit 1; }
}

# Numbers of the command lines.
for s in nan inf -inf -1 1e10 1e999 ""; do
  fails "--seconds: " "$game" --headless --seconds "$s" "${p[@]}"
  fails "--seconds: " "$tool" sim --seconds "$s" --data "$data"
done
for s in nan 0 -5; do fails "--report-every: " "$tool" sim --seconds 1 --report-every "$s" --data "$data"; done
for seed in -1 18446744073709551616 99999999999999999999999 0x10 1.5 " 7"; do
  fails "--seed: \"$seed\" is not a seed" "$game" --headless --seconds 0 --seed "$seed" "${p[@]}"
  fails "--seed: " "$tool" sim --seconds 1 --seed "$seed" --data "$data"
  fails "--seed: " "$tool" rules call GetHeroData 0 0 --seed "$seed" --data "$data"
done
for n in 0 -720 100001; do
  fails "--screen-width: " "$game" --headless --seconds 0 --screen-width "$n" "${p[@]}"
  fails "--screen-height: " "$game" --headless --seconds 0 --screen-height "$n" "${p[@]}"
done
# An option error exits with status 1, as every other error; --help and --version with 0.
for cmd in "$game --headless --seconds nan" "$game --no-such-option" "$tool sim --seed -1" "$tool no-such-command" "$tool"; do
  set +e
  $cmd "${p[@]}" >/dev/null 2>&1 </dev/null
  rc=$?
  set -e
  [ "$rc" -eq 1 ] || { echo "$cmd: exit status $rc, not 1"; exit 1; }
done
"$game" --help >/dev/null
"$game" --version >/dev/null
"$tool" --help >/dev/null
"$tool" sim --help >/dev/null
# The ends of the ranges are taken.
"$game" --headless --seconds 0 --seed 18446744073709551615 --screen-width 1 --data "$data" "${p[@]}" 2>"$dir/err"
grep -q "seed 18446744073709551615 " "$dir/err"
"$tool" sim --seconds 0 --seed 0 --data "$data" | grep -q '"frames":0,'

# Files that are not regular files, and one without end.
mkfifo "$dir/fifo"
mkdir "$dir/folder"
for f in fifo folder; do
  fails "cannot read $dir/$f: is a" "$tool" save import "$dir/$f" "${p[@]}"
  fails "cannot read $dir/$f: is a" "$tool" sim --record "$dir/$f" --seconds 1 --data "$data"
  fails "cannot read $dir/$f: is a" "$tool" rules call GetDps --record "$dir/$f" --data "$data"
  fails "cannot read the script $dir/$f: is a" "$game" --headless --seconds 1 --script "$dir/$f" "${p[@]}"
done
fails "cannot read /dev/zero: is a device, not a regular file" "$tool" save import /dev/zero "${p[@]}"
fails "standard input: is larger than 4 MiB" sh -c "'$tool' save decode </dev/zero"
fails "standard input: is larger than 4 MiB" sh -c "'$tool' save encode </dev/zero"
head -c 5000000 /dev/zero >"$dir/huge.json"
fails "cannot read $dir/huge.json: is larger than 4 MiB" "$tool" save import "$dir/huge.json" "${p[@]}"
printf '0.5 tap nan 10\n' >"$dir/nan.txt"
fails "nan.txt:1: tap takes two numbers" "$game" --headless --script "$dir/nan.txt" "${p[@]}"
printf 'inf quit\n' >"$dir/inf.txt"
fails "inf.txt:1: expected a time in seconds" "$game" --headless --script "$dir/inf.txt" "${p[@]}"

# A table that is a FIFO, a directory or a device: the check and the game name it and stop.
for kind in fifo folder device; do
  rm -rf "$dir/data"
  cp -r "$data" "$dir/data"
  rm "$dir/data/tables/Level.csv"
  case $kind in
    fifo) mkfifo "$dir/data/tables/Level.csv"; why="is a pipe (FIFO), not a regular file" ;;
    folder) mkdir "$dir/data/tables/Level.csv"; why="is a directory, not a file" ;;
    device) ln -s /dev/zero "$dir/data/tables/Level.csv"; why="is a device, not a regular file" ;;
  esac
  fails "the tables have problems" "$tool" tables check --data "$dir/data"
  grep -qF "$dir/data/tables/Level.csv: $why" "$dir/out" || { cat "$dir/out"; exit 1; }
  fails "$dir/data/tables/Level.csv: $why" "$game" --headless --seconds 1 --data "$dir/data" "${p[@]}"
  fails "$dir/data/tables/Level.csv: $why" "$tool" rules call GetDps --data "$dir/data"
done

# Writes that fail are reported.
fails "/dev/full: cannot write (No space left on device)" "$game" --headless --seconds 0 --screenshot /dev/full --data "$data" "${p[@]}"
grep -q "cannot write the screenshot /dev/full" "$dir/err"
fails "/dev/full: cannot write (No space left on device)" "$tool" sim --seconds 0 --out /dev/full --data "$data"
echo ok
