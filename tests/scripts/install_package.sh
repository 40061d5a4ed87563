#!/usr/bin/env bash
# The Debian package CPack builds: it carries the build's version, declares the libraries, fonts
# and fontconfig the game needs, holds the installed tree under /usr, and unpacked into an empty
# root its game runs headless from another folder on its own data. Skipped (exit 77) where cpack
# or dpkg-deb is missing.
set -euo pipefail
build=$4
for p in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$p" >/dev/null || { echo "skipped: $p is not installed"; exit 77; }
done
[ -f "$build/CPackConfig.cmake" ] || { echo "skipped: $build has no package rules"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$dir/out" >"$dir/cpack.log" 2>&1 || { cat "$dir/cpack.log"; fail "cpack failed"; }
debs=("$dir"/out/fivefold_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one fivefold_*.deb, got: ${debs[*]}"
deb=${debs[0]}

version=$(dpkg-deb -f "$deb" Version)
[ "$("$1" --version)" = "fivefold $version" ] || fail "the package's version $version is not the game's: $("$1" --version)"
[ "$(basename "$deb")" = "fivefold_${version}_$(dpkg --print-architecture).deb" ] || fail "package file name: $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Package)" = fivefold ] || fail "the package is not named fivefold"

depends=$(dpkg-deb -f "$deb" Depends)
for want in libsdl2-2.0 libsdl2-image libsdl2-ttf libsdl2-mixer libsqlite3 libssl libcurl libfontconfig \
            fontconfig fonts-dejavu-core fonts-wqy-microhei fonts-thai-tlwg; do
  grep -qE "(^|, )$want" <<<"$depends" || fail "the package does not depend on $want: $depends"
done

dpkg-deb -c "$deb" | awk '{print $NF}' >"$dir/contents"
id=org.fivefold.Fivefold
for f in ./usr/bin/fivefold ./usr/bin/fivefold-tool ./usr/share/fivefold/data/tables/Monster.csv \
         ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/$id.svg ./usr/share/icons/hicolor/256x256/apps/$id.png \
         ./usr/share/man/man6/fivefold.6.gz ./usr/share/man/man6/fivefold-tool.6.gz; do
  grep -qxF "$f" "$dir/contents" || fail "the package does not hold $f"
done
grep -v '^\./usr/' "$dir/contents" | grep -vxF './' && fail "the package puts files outside /usr"

# Unpacked into an empty root: the game finds the data beside it, wherever that root is.
dpkg-deb -x "$deb" "$dir/root"
mkdir "$dir/elsewhere"
cd "$dir/elsewhere"
env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$dir/xdg" SDL_AUDIODRIVER=dummy \
  "$dir/root/usr/bin/fivefold" --headless --seconds 1 --screenshot shot.png 2>"$dir/game.log" \
  || { cat "$dir/game.log"; fail "the packaged game did not run"; }
[ -s shot.png ] || fail "no screenshot from the packaged game"
echo ok
