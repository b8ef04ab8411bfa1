#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$src/build}
bash "$src/scripts/install-deps.sh"
BUILD_DIR="$build" bash "$src/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure --parallel "${TEST_JOBS:-$(nproc)}" --timeout 300
