#!/usr/bin/env bash
# The short soak: a few dozen hard kills during saves and rebirths leave no unreadable store and
# lose no save reported done (`make soak` runs a thousand).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/../../scripts/soak.sh" "$2" "${FIVEFOLD_KILLS:-40}"
