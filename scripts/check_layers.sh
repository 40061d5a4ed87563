#!/usr/bin/env bash
# Fails when a file under src/ includes a folder its layer may not use.
# usage: scripts/check_layers.sh [SRC_DIR]   (default: the src/ beside this script)
#
# A layer may use its own folder and the layers before it; folders of the same rank are
# siblings and use neither each other:
#   0 platform (sdl/, store/, headless/ included)
#   1 tables, record
#   2 rules
#   3 flow        music, sounds, relays, the small components the battle plays through, and the
#                 kit every screen is built with (menu_builder.hpp, menu_text.hpp)
#   4 battle
#   5 activities, boss   quests, fast quests, the mine, the reward screens; the boss mode
#   6 screens     the in-game menu and its pages, which show the activities and the dungeons
#   7 scenes
#   8 app         the executables' start-up and every fivefold-tool subcommand (app/tool/)
# CMakeLists.txt links each layer's library to the same layers.
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}

declare -A rank=(
  [platform]=0
  [tables]=1 [record]=1
  [rules]=2
  [flow]=3
  [battle]=4
  [activities]=5 [boss]=5
  [screens]=6
  [scenes]=7
  [app]=8
)

bad=0
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=${rest#*:}
  rel=${file#"$src"/}
  from=${rel%%/*}
  [[ $text =~ include[[:space:]]*\"([^\"]*)\" ]] || continue
  inc=${BASH_REMATCH[1]}
  [[ $inc == */* ]] || continue
  to=${inc%%/*}
  if [[ -z ${rank[$from]+x} ]]; then
    echo "src/$rel:$line: folder $from/ has no layer (add it to scripts/check_layers.sh)"
    bad=1
    continue
  fi
  if [[ -z ${rank[$to]+x} ]]; then
    echo "src/$rel:$line: includes $inc: folder $to/ has no layer"
    bad=1
    continue
  fi
  [[ $from == "$to" ]] && continue
  ((rank[$to] < rank[$from])) && continue
  echo "src/$rel:$line: $from -> $to ($inc): $from may not use $to"
  bad=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src" --include='*.cpp' --include='*.hpp' --include='*.h' | sort -t: -k1,1 -k2,2n)

if ((bad)); then
  echo "layer check failed; see the layer order at the top of scripts/check_layers.sh" >&2
  exit 1
fi
