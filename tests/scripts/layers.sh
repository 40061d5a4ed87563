#!/usr/bin/env bash
# The tree keeps to the layer order, in its includes, its links and its calls; and in a copy of it
# every kind of wrong use planted is caught, naming its file: an include of a higher layer, quoted
# and angled, in a source and in a header; a sibling's and a lower rank's include (by the include
# check, and by the compiler, which cannot find a header of a layer not linked); an include by a
# path out of its folder (by the include check); a hand-declared call into a higher layer with no
# include (by the link check on the planted object beside the build's own); links against the
# order in CMakeLists.txt.
# usage: layers.sh GAME TOOL DATA BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${4:?usage: layers.sh GAME TOOL DATA BUILD_DIR}
check=$root/scripts/check_layers.sh
NM=$(sed -n 's/^CMAKE_NM:FILEPATH=//p' "$build/CMakeCache.txt")
export NM=${NM:-nm}
bash "$check"
bash "$check" --links "$build/layers/manifest.tsv"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
tree=$dir/tree
mkdir "$tree"
cp -r "$root/CMakeLists.txt" "$root/cmake" "$root/packaging" "$root/src" "$root/scripts" "$tree/"
# Appends line $2 to file $1 of the copy; prints the file and the new line's number.
plant() { printf '%s\n' "$2" >>"$tree/$1"; echo "$1:$(wc -l <"$tree/$1")"; }
quoted=$(plant src/flow/music.cpp '#include "battle/game_script.hpp"')
angled=$(plant src/record/utf8.hpp '#include <scenes/scenes.hpp>')
sibling=$(plant src/activities/fast_quest.cpp '#include <boss/dungeon_script.hpp>')
across=$(plant src/tables/mad_utils.cpp '#include "record/game_data.hpp"')
climbing=$(plant src/rules/formatting.cpp '#include "../scenes/scenes.hpp"')
climbing_angled=$(plant src/rules/formatting.cpp '#include <platform/../battle/game_script.hpp>')
plant src/flow/frame_rate.cpp 'class Game_Script { public: void PLAYDATASAVE(); };' >/dev/null
plant src/flow/frame_rate.cpp 'void plantedSave(Game_Script& g) { g.PLAYDATASAVE(); }' >/dev/null
plant CMakeLists.txt 'target_link_libraries(fivefold_rules PRIVATE fivefold_boss)' >/dev/null
plant CMakeLists.txt 'target_link_libraries(fivefold_boss PRIVATE fivefold_activities)' >/dev/null

fail() { echo "$1"; cat "$2"; exit 1; }
expect() { grep -qE -- "$1" "$2" || fail "not reported: $1" "$2"; }

# The include check, before any build.
if bash "$check" "$tree/src" >"$dir/includes" 2>&1; then fail "the planted includes passed the include check" "$dir/includes"; fi
expect "^$quoted: flow -> battle \(battle/game_script.hpp\)" "$dir/includes"
expect "^$angled: record -> scenes \(scenes/scenes.hpp\)" "$dir/includes"
expect "^$sibling: activities -> boss" "$dir/includes"
expect "^$across: tables -> record" "$dir/includes"
expect "^$climbing: includes \.\./scenes/scenes\.hpp: name a header by its layer" "$dir/includes"
expect "^$climbing_angled: includes platform/\.\./battle/game_script\.hpp: name a header by its layer" "$dir/includes"
[ "$(grep -c '^src/' "$dir/includes")" = 6 ] || fail "unexpected reports" "$dir/includes"

# The compiler: the copy configured, only the planted objects built.
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
cmake -S "$tree" -B "$tree/build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release ${cxx:+"-DCMAKE_CXX_COMPILER=$cxx"} \
  -DFIVEFOLD_TESTS=OFF -DFIVEFOLD_BENCH=OFF >"$dir/configure" 2>&1 || fail "the copy did not configure" "$dir/configure"
objects=(src/flow/music.cpp.o src/record/utf8.cpp.o src/activities/fast_quest.cpp.o src/tables/mad_utils.cpp.o
         src/flow/frame_rate.cpp.o)
if make -C "$tree/build" -k -j 3 "${objects[@]}" >"$dir/compile" 2>&1; then
  fail "the planted includes compiled" "$dir/compile"
fi
expect "/$quoted:[0-9]+: fatal error: .?battle/game_script\\.hpp" "$dir/compile"
expect "record/$(basename "$angled"):[0-9]+: fatal error: .?scenes/scenes\\.hpp" "$dir/compile"
expect "/$sibling:[0-9]+: fatal error: .?boss/dungeon_script\\.hpp" "$dir/compile"
expect "/$across:[0-9]+: fatal error: .?record/game_data\\.hpp" "$dir/compile"
planted=$tree/build/CMakeFiles/fivefold_flow.dir/src/flow/frame_rate.cpp.o
[ -f "$planted" ] || fail "the planted call did not compile" "$dir/compile"

# The link check: the build's own objects with the planted one in its place.
sed "s#[^;[:space:]]*/fivefold_flow.dir/src/flow/frame_rate.cpp.o#$planted#" "$build/layers/manifest.tsv" >"$dir/manifest.tsv"
grep -qF "$planted" "$dir/manifest.tsv" || fail "no frame_rate.cpp.o in the manifest" "$build/layers/manifest.tsv"
if bash "$check" --links "$dir/manifest.tsv" >"$dir/calls" 2>&1; then fail "the planted call passed the link check" "$dir/calls"; fi
expect "^src/flow/frame_rate.cpp: uses Game_Script::PLAYDATASAVE\(\) of battle: flow may not use battle$" "$dir/calls"
[ "$(grep -c '^src/' "$dir/calls")" = 1 ] || fail "unexpected reports" "$dir/calls"

# The links of the copy's CMakeLists.txt.
if bash "$check" --links "$tree/build/layers/manifest.tsv" >"$dir/links" 2>&1; then fail "the planted links passed" "$dir/links"; fi
expect "^CMakeLists.txt: fivefold_rules links fivefold_boss: rules may not use boss$" "$dir/links"
expect "^CMakeLists.txt: fivefold_boss links fivefold_activities: boss may not use activities$" "$dir/links"
[ "$(grep -c '^CMakeLists.txt' "$dir/links")" = 2 ] || fail "unexpected reports" "$dir/links"
cat "$dir/includes" "$dir/calls" "$dir/links"
grep -h "fatal error" "$dir/compile"
