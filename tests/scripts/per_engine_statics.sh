#!/usr/bin/env bash
# Every static `instance` (and the battle's `Game_State`) in src/ is declared FF_PER_ENGINE, so it
# belongs to its engine; a plain static one planted in a copy is caught with its file and line.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# A static data member named like a registration that is not an engine's: `static [inline] T* instance = …;`
# or `static T* instance;`, the buff panel's spelling and Game_State included. The thread's
# aliases of a member (`static inline thread_local T*& Instance = instance;`) are the member itself.
pattern='^\s*static\s+(inline\s+)?(constinit\s+)?[A-Za-z_][A-Za-z_0-9:<>]*\s*\*\s*(instance|insntace|Instance)\s*(=|;|\{)|^\s*static\s+(inline\s+)?int\s+Game_State\b'
find_plain() { grep -rnE "$pattern" "$1" --include='*.hpp' --include='*.cpp' | sed "s|^$1/|src/|" || true; }

found=$(find_plain "$root/src")
if [ -n "$found" ]; then
  echo "static members that are not per engine (declare them FF_PER_ENGINE):"
  echo "$found"
  exit 1
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$root/src" "$dir/src"
printf 'struct Planted {\n  static inline Planted* instance = nullptr;\n};\n' >>"$dir/src/record/utf8.hpp"
printf 'struct Planted2 {\n  static int Game_State;\n  static Planted2* insntace;\n};\n' >>"$dir/src/flow/policy.hpp"
out=$(find_plain "$dir/src")
line=$(wc -l <"$root/src/record/utf8.hpp")
grep -q "^src/record/utf8.hpp:$((line + 2)):" <<<"$out" || { echo "a plain static instance was not caught"; echo "$out"; exit 1; }
[ "$(grep -c "^src/flow/policy.hpp:" <<<"$out")" = 2 ] || { echo "a plain Game_State or insntace was not caught"; echo "$out"; exit 1; }
echo "every static instance is per engine"
