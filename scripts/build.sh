#!/usr/bin/env bash
# Configures and builds everything (program, launcher, stand-in service, tests, benchmarks).
#   BUILD_DIR=build  (default)   extra CMake options may follow as arguments
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$src/build}
export CCACHE_BASEDIR="$src"
export CCACHE_NOHASHDIR=1
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
fi
jobs=${BUILD_JOBS:-$(nproc)}
cmake --build "$build" --parallel "$jobs"
