#!/usr/bin/env bash
# fivefold-tool pref: set values of each kind, read them back, list, delete, and fail clearly.
set -euo pipefail
tool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$tool" pref set Language 3 --profile "$dir"
"$tool" pref set POTION_USE_FLOAT_0 0.7 --profile "$dir"
"$tool" pref set VERSION v1 --profile "$dir"
[ "$("$tool" pref get Language --profile "$dir")" = 3 ]
[ "$("$tool" pref get POTION_USE_FLOAT_0 --profile "$dir")" = 0.7 ]
[ "$("$tool" pref get VERSION --profile "$dir")" = v1 ]
"$tool" pref list --profile "$dir" | grep -q $'^Language\tint\t3$'
"$tool" pref delete VERSION --profile "$dir"
if "$tool" pref get VERSION --profile "$dir" 2>"$dir/err"; then echo "deleted key still there"; exit 1; fi
grep -q 'no key "VERSION"' "$dir/err"
[ "$(wc -l <"$dir/err")" -eq 1 ]
echo ok
