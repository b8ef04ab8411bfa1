#!/usr/bin/env bash
# Builds the small renderer and turns every SVG source here into the PNGs the program loads.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
img=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
g++ -std=c++17 -fPIC -o "$tmp/render_pngs" "$here/render_pngs.cpp" $(pkg-config --cflags --libs Qt5Svg Qt5Gui Qt5Core zlib)
cd "$here"
QT_QPA_PLATFORM=offscreen "$tmp/render_pngs" \
  background_mainframe.svg "$img/background/background_mainframe.png" \
  head-line.svg "$img/background/head-line.png" \
  common_close.svg "$img/class/common_close.png" \
  close.svg "$img/class/close.png" \
  btn_close.svg "$img/class/btn_close.png" \
  icon_setting.svg "$img/class/icon_setting.png" \
  login_bg.svg "$img/login/login_bg.png" \
  default_avatar.svg "$img/login/default_avatar.png" \
  check_box.svg "$img/login/check_box.png" \
  check_box_checked.svg "$img/login/check_box_checked.png" \
  noSignal.svg "$img/login/noSignal.png" \
  signalStrong.svg "$img/login/signalStrong.png" \
  signalWeak.svg "$img/login/signalWeak.png" \
  signalBad.svg "$img/login/signalBad.png"
