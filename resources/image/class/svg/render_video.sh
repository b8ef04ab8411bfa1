#!/usr/bin/env bash
# Turns the video tiles' and the full view's SVG sources into the PNGs the program loads (1x and
# 2x), with the renderer of the sign-in artwork.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
img=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
g++ -std=c++17 -fPIC -o "$tmp/render_pngs" "$img/login/svg/render_pngs.cpp" $(pkg-config --cflags --libs Qt5Svg Qt5Gui Qt5Core)
cd "$here"
args=()
for name in icon_audio icon_video icon_DrawEnable icon_effect icon_like touch_normal touch_disable \
    zoomInVideo zoomInVideo_Hover zoomOutVideo zoomOutVideo_Hover praise \
    icon_signal1 icon_signal2 icon_signal3 icon_signal4 icon_zoomOut_big; do
  args+=("$name.svg" "$img/class/$name.png")
done
QT_QPA_PLATFORM=offscreen "$tmp/render_pngs" "${args[@]}"
