#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev libssl-dev nlohmann-json3-dev libcurl4-openssl-dev libcli11-dev
  libfontconfig-dev fontconfig fonts-dejavu-core fonts-wqy-microhei fonts-thai-tlwg
  libgtest-dev libgmock-dev googletest libbenchmark-dev libxml2-utils
)
# CI also runs the game in a real window under Xvfb, and switches it to full screen there with
# and without a window manager (xdotool presses F11, xwininfo and xwd look at the window).
[ "${FIVEFOLD_CI:-0}" = 1 ] && packages+=(xvfb xauth x11-utils x11-apps xdotool openbox)
# CI validates the installed desktop entry and AppStream metadata too, and reads and fills the
# virtual X server's clipboard (xclip) around the game's export and import of the save.
[ "${FIVEFOLD_CI:-0}" = 1 ] && packages+=(desktop-file-utils appstream xclip)
[ "${FIVEFOLD_FUZZ:-0}" = 1 ] && packages+=(clang libclang-rt-14-dev)
# `make bench` measures the scenes' sound: captured under Xvfb, metered by ffmpeg.
[ "${FIVEFOLD_BENCH:-0}" = 1 ] && packages+=(xvfb xauth ffmpeg)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y "${missing[@]}" || { $sudo apt-get update && $sudo apt-get install -y "${missing[@]}"; }
