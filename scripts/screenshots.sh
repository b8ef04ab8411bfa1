#!/usr/bin/env bash
# Takes screenshots of the program's windows under Xvfb into a folder, so anyone can look at them
# (the teacher edition's home window too, before and after clock-in, in both languages).
#   scripts/screenshots.sh [out-dir]     (default: ./screenshots; nothing of it is committed)
# Every test named tst_screens_* saves its PNGs into $TARVO_SCREENSHOT_DIR when that is set. They run
# under Xvfb beside a private PulseAudio with the test camera (run_isolated.sh xvfb), so the device
# test's pages (tst_screens_devices) show a real level and a moving test picture.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$src/build}
out=$(mkdir -p "${1:-$src/screenshots}" && cd "${1:-$src/screenshots}" && pwd)
bash "$src/scripts/install-deps.sh"
BUILD_DIR="$build" bash "$src/scripts/build.sh"
TARVO_SCREENSHOT_DIR="$out" ctest --test-dir "$build" -R '^tst_screens_' --output-on-failure
echo "screenshots in $out:"
ls -1 "$out"
