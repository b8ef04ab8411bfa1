#!/usr/bin/env bash
# Turns the award, like-picker and voice-list SVG sources into the PNGs the program loads (1x and
# 2x), with the renderer of the sign-in artwork. The like frames come from make_like_frames.cpp.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
img=$(cd "$here/../../.." && pwd)
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
g++ -std=c++17 -fPIC -o "$tmp/render_pngs" "$img/login/svg/render_pngs.cpp" $(pkg-config --cflags --libs Qt5Svg Qt5Gui Qt5Core)
cd "$here"
mkdir -p "$img/background" "$img/class/award"
args=()
for n in crown medal Transformers doll car arovane; do
  args+=("$n.svg" "$img/background/$n.png" "${n}_hover.svg" "$img/background/${n}_hover.png")
done
args+=(praise.svg "$img/background/praise.png" light.svg "$img/background/light.png"
       background.svg "$img/background/background.png")
for n in crown_big medal_big flower_big doll_big car_big ball_big rope more btn_video_close \
         icon_audio_play icon_audio_pause icon_audio_download X_up X_hover; do
  args+=("$n.svg" "$img/class/$n.png")
done
for n in trophy love fairy_stick car great thumbs; do
  args+=("like_$n.svg" "$img/class/$n.png")
done
for id in $(seq 7 20); do
  args+=("$id.svg" "$img/class/award/$id.png" "${id}_big.svg" "$img/class/award/${id}_big.png")
done
QT_QPA_PLATFORM=offscreen "$tmp/render_pngs" "${args[@]}"
