#!/usr/bin/env bash
# `cmake --install` into a temporary prefix puts the executables, the data, the desktop entry, the
# icons, the metadata and the man pages in their places; the installed game, started from another
# folder with no --data, finds the installed data (a table broken there stops it) and keeps its
# profile in the XDG folder; both executables print the version the package carries.
set -euo pipefail
build=$4
[ -f "$build/cmake_install.cmake" ] || { echo "skipped: $build has no install rules"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
prefix=$dir/opt/fivefold
fail() { echo "$*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$dir/install.log" || { cat "$dir/install.log"; fail "the install failed"; }

id=org.fivefold.Fivefold
for f in bin/fivefold bin/fivefold-tool share/fivefold/data/tables/Monster.csv share/fivefold/data/text/Language.csv \
         share/fivefold/data/art/Icon_Sword.svg share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/256x256/apps/$id.png; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/bin/fivefold" ] && [ -x "$prefix/bin/fivefold-tool" ] || fail "the executables are not executable"
for page in fivefold fivefold-tool; do
  ls "$prefix/share/man/man6/$page.6"* >/dev/null 2>&1 || fail "no man page for $page"
done
# The bitmap icon is a 256 x 256 PNG with something drawn on it.
png=$prefix/share/icons/hicolor/256x256/apps/$id.png
[ "$(od -An -tx1 -N8 "$png" | tr -d ' ')" = 89504e470d0a1a0a ] || fail "the 256 px icon is not a PNG"
read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
[ "$w" = 256 ] && [ "$h" = 256 ] || fail "the icon is $w x $h, not 256 x 256"
[ "$(stat -c %s "$png")" -gt 1000 ] || fail "the icon is blank"

# The version: one for the package, the executables, the man pages and the metadata.
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || fail "no package version in $build/CPackConfig.cmake"
[ "$("$prefix/bin/fivefold" --version)" = "fivefold $version" ] || fail "fivefold --version: $("$prefix/bin/fivefold" --version)"
[ "$("$prefix/bin/fivefold-tool" --version)" = "fivefold-tool $version" ] || fail "fivefold-tool --version differs from $version"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metadata's release is not $version"

# Started from an empty folder, with the profile in XDG_DATA_HOME.
mkdir "$dir/elsewhere"
cd "$dir/elsewhere"
env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$dir/xdg" SDL_AUDIODRIVER=dummy \
  "$prefix/bin/fivefold" --headless --seconds 1 --screenshot shot.png 2>"$dir/game.log" \
  || { cat "$dir/game.log"; fail "the installed game did not run from another folder"; }
[ "$(od -An -tx1 -N4 shot.png | tr -d ' ')" = 89504e47 ] || fail "no screenshot"
[ -s "$dir/xdg/fivefold/prefs.sqlite3" ] || fail "the profile is not in \$XDG_DATA_HOME/fivefold"
[ -z "$(ls -A "$dir/elsewhere" | grep -v '^shot.png$')" ] || fail "the game left files in the folder it started in: $(ls -A)"
XDG_DATA_HOME="$dir/xdg" "$prefix/bin/fivefold-tool" save show >/dev/null || fail "the installed tool does not read the installed game's profile"

# The data it ran on is the installed one: with a table broken there the game refuses to start
# (the source tree's, and any other, is untouched).
echo "not a table" >"$prefix/share/fivefold/data/tables/Monster.csv"
if env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$dir/xdg" "$prefix/bin/fivefold" --headless --seconds 1 2>"$dir/broken.log"; then
  fail "the installed game ran with its installed tables broken: it reads data from elsewhere"
fi
grep -qF "$prefix/share/fivefold/data/tables/Monster.csv" "$dir/broken.log" || { cat "$dir/broken.log"; fail "the refusal does not name the installed table"; }
"$prefix/bin/fivefold-tool" tables check >"$dir/check.log" 2>&1 && fail "the installed tool checked other tables than the installed ones"
echo ok
