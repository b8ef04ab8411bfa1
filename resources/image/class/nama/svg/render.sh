#!/usr/bin/env bash
# Renders the beauty and sticker panels' buttons into the PNGs the program loads (1x and 2x).
# Run when a source changes; the PNGs are committed, the build does not run this.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
img=$(cd "$here/../.." && pwd)
stickers=$(cd "$here/../../../../../platform/vostra/stickers" && pwd)
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
g++ -std=c++17 -fPIC -o "$tmp/render_buttons" "$here/render_buttons.cpp" $(pkg-config --cflags --libs Qt5Svg Qt5Gui Qt5Core)
mkdir -p "$img/nama/sticker"
QT_QPA_PLATFORM=offscreen "$tmp/render_buttons" "$stickers" "$here" "$img"
