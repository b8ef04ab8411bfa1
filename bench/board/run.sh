#!/usr/bin/env bash
# The drawing board beside bare QPainter work, medians and ratios as JSON lines.
#   BUILD_DIR=<build folder> bench/board/run.sh [rounds]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$src/build}
bench=$build/bench/bench_board
[ -x "$bench" ] || { echo "missing $bench (build first)" >&2; exit 1; }
QT_QPA_PLATFORM=offscreen "$bench" --rounds "${1:-30}"
