#!/usr/bin/env bash
# Holds src/ to the layer order.
# usage: scripts/check_layers.sh [SRC_DIR]          every include, quoted or angled, of every file
#                                                   under SRC_DIR (default: the src/ beside this script)
#        scripts/check_layers.sh --links MANIFEST   every layer's links, and every symbol its objects
#                                                   use (MANIFEST: build/<preset>/layers/manifest.tsv)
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
# CMakeLists.txt gives each layer an include root of its own, seen only where the layer is linked;
# the include check fails before the compiler would, with the edge, and also on an include that
# climbs out of its folder ("../"); the link check catches what no include shows (a hand-declared
# call, a link against the order).
set -euo pipefail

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

# True when layer $1 may use layer $2.
may_use() { [[ $1 == "$2" || $1 == app ]] || ((rank[$2] < rank[$1])); }

check_includes() {
  local src=$1 bad=0 hit file rest line text rel from inc to
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    text=${rest#*:}
    rel=${file#"$src"/}
    from=${rel%%/*}
    if [[ $text =~ include[[:space:]]*\"([^\"]*)\" ]]; then
      inc=${BASH_REMATCH[1]}
    elif [[ $text =~ include[[:space:]]*\<([^\>]*)\> ]]; then
      inc=${BASH_REMATCH[1]}
      # Angled: a system header unless its folder is a layer's or it climbs.
      [[ $inc == *..* || ( $inc == */* && -n ${rank[${inc%%/*}]+x} ) ]] || continue
    else
      continue
    fi
    # A path out of a folder ("../battle/x.hpp", "platform/../battle/x.hpp") goes round the
    # include roots.
    if [[ $inc == /* || $inc == *..* ]]; then
      echo "src/$rel:$line: includes $inc: name a header by its layer (\"layer/file.hpp\"), not by a path"
      bad=1
      continue
    fi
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
    may_use "$from" "$to" && continue
    echo "src/$rel:$line: $from -> $to ($inc): $from may not use $to"
    bad=1
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$src" \
             --include='*.cpp' --include='*.hpp' --include='*.h' | sort -t: -k1,1 -k2,2n)
  if ((bad)); then
    echo "layer check failed; see the layer order at the top of scripts/check_layers.sh" >&2
    exit 1
  fi
}

check_links() {
  local manifest=$1 nm=${NM:-nm} bad=0 layer deps objs dep to
  local -a layers=()
  local -A links=() objects=()
  while IFS=$'\t' read -r layer deps objs; do
    [[ -n $layer ]] || continue
    if [[ -z ${rank[$layer]+x} ]]; then
      echo "$manifest: layer $layer has no rank (add it to scripts/check_layers.sh)"
      bad=1
      continue
    fi
    layers+=("$layer")
    links[$layer]=""
    objects[$layer]=${objs//;/ }
    for dep in ${deps//;/ }; do
      [[ $dep =~ ^fivefold_([a-z_]+)$ && -n ${rank[${BASH_REMATCH[1]}]+x} ]] || continue
      to=${BASH_REMATCH[1]}
      if ! may_use "$layer" "$to" || [[ $layer == "$to" ]]; then
        echo "CMakeLists.txt: fivefold_$layer links fivefold_$to: $layer may not use $to"
        bad=1
      fi
      links[$layer]+=" $to"
    done
  done <"$manifest"
  # A link against the order makes the symbols' verdict meaningless: stop here.
  if ((bad)); then
    echo "layer check failed; see the layer order at the top of scripts/check_layers.sh" >&2
    exit 1
  fi

  # What each layer reaches through its links, static libraries pulling in their own links.
  local -A reach=()
  local changed=1 l d e
  for l in "${layers[@]}"; do reach[$l]=" $l${links[$l]} "; done
  while ((changed)); do
    changed=0
    for l in "${layers[@]}"; do
      for d in ${reach[$l]}; do
        for e in ${links[$d]:-}; do
          [[ ${reach[$l]} == *" $e "* ]] && continue
          reach[$l]+="$e "
          changed=1
        done
      done
    done
  done

  # (global: the EXIT trap reads it after the function returned)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  for l in "${layers[@]}"; do
    # shellcheck disable=SC2086 # one word per object
    "$nm" -A -P -g --defined-only ${objects[$l]} | awk -v l="$l" '{ print $2, l }'
  done | sort -u >"$work/defined"
  for l in "${layers[@]}"; do
    # shellcheck disable=SC2086
    "$nm" -A -P -u ${objects[$l]} | awk -v l="$l" '{ print $2, l, $1 }'
  done >"$work/used"

  local ranks="" reaches=""
  for l in "${!rank[@]}"; do ranks+="$l=${rank[$l]} "; done
  for l in "${layers[@]}"; do
    d=${reach[$l]# }
    d=${d% }
    reaches+="$l=${d// /,} "
  done
  awk -v ranks="$ranks" -v reaches="$reaches" '
    BEGIN {
      n = split(ranks, a, " ")
      for (i = 1; i <= n; i++) { split(a[i], kv, "="); rank[kv[1]] = kv[2] + 0 }
      n = split(reaches, a, " ")
      for (i = 1; i <= n; i++) {
        split(a[i], kv, "="); m = split(kv[2], r, ",")
        for (j = 1; j <= m; j++) reach[kv[1], r[j]] = 1
      }
    }
    NR == FNR { def[$1] = def[$1] " " $2; next }
    ($1 in def) {
      sym = $1; l = $2; file = $3
      m = split(def[sym], by, " ")
      found = 0; against = ""; unlinked = ""
      for (i = 1; i <= m; i++) {
        if ((l, by[i]) in reach) { found = 1; break }
        if (l == "app" || rank[by[i]] < rank[l]) unlinked = by[i]; else against = by[i]
      }
      if (found) next
      sub(/:$/, "", file); sub(/.*\/CMakeFiles\/[^\/]*\.dir\//, "", file); sub(/\.o$/, "", file)
      if (against != "")
        printf "%s: uses %s of %s: %s may not use %s\n", file, sym, against, l, against
      else
        printf "%s: uses %s of %s, which fivefold_%s does not link\n", file, sym, unlinked, l
    }' "$work/defined" "$work/used" | c++filt | sort -u >"$work/errors"
  if [[ -s $work/errors ]]; then
    cat "$work/errors"
    echo "layer check failed; see the layer order at the top of scripts/check_layers.sh" >&2
    exit 1
  fi
}

if [[ ${1:-} == --links ]]; then
  check_links "${2:?usage: check_layers.sh --links MANIFEST}"
else
  check_includes "${1:-$(cd "$(dirname "$0")/../src" && pwd)}"
fi
