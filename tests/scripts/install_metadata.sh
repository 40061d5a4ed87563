#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass their validators (skipped, exit 77, where
# desktop-file-validate or appstreamcli is not installed); the man pages name every option of
# the game's --help and every command of the tool's, and read without warnings where groff is.
set -euo pipefail
game=$1 tool=$2 build=$4
src=$(cd "$(dirname "$0")/../.." && pwd)
staged=$build/packaging
id=org.fivefold.Fivefold
fail() { echo "$*"; exit 1; }
skipped=()

# The man pages against the executables' own help.
man_text() { sed -e 's/\\-/-/g' "$staged/$1"; }
for opt in $("$game" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  man_text fivefold.6 | grep -q -- "$opt" || fail "fivefold.6 does not name $opt"
done
# The tool's page: each command's heading line (".B save show", ".B pref list | get | set") names
# the command and each of its subcommands.
headings=$(man_text fivefold-tool.6 | sed -n -E 's/^\.BI? //p' | tr -d '"|')
for cmd in $("$tool" --help | awk '/^Subcommands:/{f=1;next} f&&NF{print $1}'); do
  grep -qE "^$cmd( |$)" <<<"$headings" || fail "fivefold-tool.6 does not name the command $cmd"
  for sub in $("$tool" "$cmd" --help | awk '/^Subcommands:/{f=1;next} f&&NF{print $1}'); do
    grep -qE "^$cmd( .*)? $sub( |$)" <<<"$headings" || fail "fivefold-tool.6 does not name $cmd $sub"
  done
done
if command -v groff >/dev/null; then
  for page in fivefold.6 fivefold-tool.6; do
    out=$(groff -man -ww -z "$staged/$page" 2>&1)
    [ -z "$out" ] || fail "$page: $out"
  done
else
  skipped+=(groff)
fi

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$src/packaging/fivefold.desktop" >"$build/desktop-validate.log" 2>&1 \
    || { cat "$build/desktop-validate.log"; fail "desktop-file-validate refused the desktop entry"; }
  # Fed under the name it is installed as: the validator reads the id from the file name.
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
  cp "$src/packaging/fivefold.desktop" "$dir/$id.desktop"
  desktop-file-validate "$dir/$id.desktop" || fail "desktop-file-validate refused $id.desktop"
else
  skipped+=(desktop-file-validate)
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$staged/$id.metainfo.xml" || fail "appstreamcli refused the metadata"
else
  skipped+=(appstreamcli)
fi
if [ ${#skipped[@]} -gt 0 ]; then
  echo "not installed: ${skipped[*]} (apt-get install desktop-file-utils appstream groff-base)"
  [ ${#skipped[@]} -eq 3 ] && exit 77
fi
echo ok
