#!/usr/bin/env bash
# Turns the device test's SVG sources here into the PNGs the program loads (1x and 2x), with the
# renderer kept beside the sign-in artwork.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
img=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
g++ -std=c++17 -fPIC -o "$tmp/render_pngs" "$img/login/svg/render_pngs.cpp" $(pkg-config --cflags --libs Qt5Svg Qt5Gui Qt5Core)
mkdir -p "$img/setting"
cd "$here"
QT_QPA_PLATFORM=offscreen "$tmp/render_pngs" \
  device_close.svg "$img/class/device_close.png" \
  devicedetecting.svg "$img/class/devicedetecting.png" \
  icon_menu_triangle.svg "$img/class/icon_menu_triangle.png" \
  speakerOn.svg "$img/setting/speakerOn.png" \
  SpeakerPause.svg "$img/setting/SpeakerPause.png" \
  icon_Good.svg "$img/setting/icon_Good.png" \
  icon_Fault.svg "$img/setting/icon_Fault.png"
