#!/usr/bin/env bash
# Turns the SVG sources here into the PNGs the settings and update windows load (1x and 2x),
# with the renderer kept beside the sign-in artwork.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
img=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
g++ -std=c++17 -fPIC -o "$tmp/render_pngs" "$img/login/svg/render_pngs.cpp" $(pkg-config --cflags --libs Qt5Svg Qt5Gui Qt5Core)
cd "$here"
QT_QPA_PLATFORM=offscreen "$tmp/render_pngs" \
  logo.svg "$img/class/logo.png"
