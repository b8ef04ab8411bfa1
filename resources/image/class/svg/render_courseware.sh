#!/usr/bin/env bash
# Turns the SVG sources of the drawing tools (bottom tool bar, volume popup, pens, colours, teaching
# mask, courseware strip, pen cursor) into the PNGs the program loads (1x and 2x), with the renderer
# of the sign-in artwork.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
img=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
g++ -std=c++17 -fPIC -o "$tmp/render_pngs" "$img/login/svg/render_pngs.cpp" $(pkg-config --cflags --libs Qt5Svg Qt5Gui Qt5Core)
cd "$here"
mkdir -p "$img/class/pens"
args=()
for name in icon_teaching_mask icon_pen_t icon_text_t icon_teaching_plan icon_teaching_audio icon_teaching_video \
    icon_lycan icon_plan_disabled icon_audio_disabled icon_video_disabled ColorPalette_normal ColorPalette_hover \
    clear icon_undo_t playback icon_beauty tips tips_disable icon_down pbbackground \
    mask_small_on mask_small_off mask_big_on mask_big_off mask_slider1 mask_slider2 \
    zoomIn zoomOut zoomReset prev Next countStart countStop swtich_material_normal swtich_material_disable cursorPen; do
  args+=("$name.svg" "$img/class/$name.png")
done
for name in pen1 pen2 pen3 pen4 pen5 pen6 pen7; do
  args+=("pens/$name.svg" "$img/class/pens/$name.png" "pens/${name}_disable.svg" "$img/class/pens/${name}_disable.png")
done
args+=(pens/white_board.svg "$img/class/pens/white_board.png" pens/white_board_check.svg "$img/class/pens/white_board_check.png")
QT_QPA_PLATFORM=offscreen "$tmp/render_pngs" "${args[@]}"
