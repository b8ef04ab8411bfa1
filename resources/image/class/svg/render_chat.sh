#!/usr/bin/env bash
# Turns the chat's SVG sources (tool row, screen cut, picture viewer, translate box) into the PNGs
# the program loads (1x and 2x), with the renderer of the sign-in artwork.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
img=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
g++ -std=c++17 -fPIC -o "$tmp/render_pngs" "$img/login/svg/render_pngs.cpp" $(pkg-config --cflags --libs Qt5Svg Qt5Gui Qt5Core)
cd "$here"
args=()
for name in icon_pic icon_cut screen_shot_app btnTrant cutCursor icon_save icon_close icon_send \
    image_min image_max image_resume close2 image_pre nextImage image_zoomIn image_reset image_zoomOut bkwndTrans; do
  args+=("$name.svg" "$img/class/$name.png")
done
QT_QPA_PLATFORM=offscreen "$tmp/render_pngs" "${args[@]}"
