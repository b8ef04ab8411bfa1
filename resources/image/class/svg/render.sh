#!/usr/bin/env bash
# Turns the class window's SVG sources into the PNGs the program loads (1x and 2x), with the
# renderer of the sign-in artwork.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
img=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
g++ -std=c++17 -fPIC -o "$tmp/render_pngs" "$img/login/svg/render_pngs.cpp" $(pkg-config --cflags --libs Qt5Svg Qt5Gui Qt5Core)
cd "$here"
QT_QPA_PLATFORM=offscreen "$tmp/render_pngs" \
  logo.svg "$img/class/logo.png" \
  btn_min.svg "$img/class/btn_min.png" \
  window_maximize.svg "$img/class/window_maximize.png"
