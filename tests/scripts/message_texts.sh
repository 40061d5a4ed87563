#!/usr/bin/env bash
# The messages the game shows the player come from the text tables: no toast, system message,
# notice or sign-in answer is built from an English literal in the code. Only "MAX LV", the
# artifact page's own word, and the effects test scene's sample lines are written out. A copy
# with English planted in each kind of message is caught line by line.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

scan() {  # a source tree; prints each message written in English
  (cd "$1" && grep -rnE '(SystemMessage|Toast|message)\(\s*"[^"]*[A-Za-z]{3}|Label_(Notice|Found|Toast|Account|Folder)->(setText\(|text = )"[^"]*[A-Za-z]{3}|Label>\("[^"]*Loading' \
                 src --include='*.cpp' | grep -v '^src/scenes/feedback_test.cpp:' | grep -v 'SystemMessage("MAX LV"') || true
}

found=$(scan "$root")
if [ -n "$found" ]; then
  echo "messages written in English in the code:"
  echo "$found"
  exit 1
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$root/src" "$dir/src"
printf 'void a() { Toast("Scene not ready"); }\n' >>"$dir/src/flow/lobby_script.cpp"
printf 'void b() { message("Saved to the cloud", 1); }\n' >>"$dir/src/screens/game_script_option.cpp"
printf 'void c() { Label_Found->setText("No such folder"); }\n' >>"$dir/src/flow/lobby_script.cpp"
printf 'void d() { o.add<ff::Label>("[FFFF66]Loading...[-]", 36); }\n' >>"$dir/src/scenes/loading_toboss.cpp"
[ "$(scan "$dir" | wc -l)" = 4 ] || { scan "$dir"; echo "planted English messages were not all caught"; exit 1; }
