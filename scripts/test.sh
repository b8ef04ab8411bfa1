#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test; then builds the program again with
# AddressSanitizer and UndefinedBehaviorSanitizer in a second folder and runs the tests there.
#   BUILD_DIR=build            the plain build
#   ASAN_BUILD_DIR=build-asan  the sanitizer build
#   SANITIZE=0                 the plain build only
#   SANITIZE_ONLY=1            the sanitizer build only
# The sanitizer build leaves out the benchmarks; every finding stops the test that made it
# (halt_on_error), leaks included, and only faults inside system libraries are suppressed
# (scripts/sanitizers; tests still known to leak are listed in tests/CMakeLists.txt).
# A test that fails is run once more before the run counts as failed: a few end-to-end tests depend
# on timing that a loaded machine can miss.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$src/build}
asan_build=${ASAN_BUILD_DIR:-$src/build-asan}
jobs=${TEST_JOBS:-$(nproc)}
bash "$src/scripts/install-deps.sh"

if [ "${SANITIZE_ONLY:-0}" != 1 ]; then
  BUILD_DIR="$build" bash "$src/scripts/build.sh"
  ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300 --repeat until-pass:2
fi

if [ "${SANITIZE:-1}" != 0 ]; then
  start=$(date +%s)
  BUILD_DIR="$asan_build" bash "$src/scripts/build.sh" -DTARVO_SANITIZE=ON -DTARVO_BUILD_BENCH=OFF
  built=$(date +%s)
  # Sanitized programs run slower and take more memory: half as many at once, more time each.
  ctest --test-dir "$asan_build" --output-on-failure --parallel "$(( (jobs + 1) / 2 ))" --timeout 600 --repeat until-pass:2
  echo "sanitizer build: $((built - start)) s to build, $(( $(date +%s) - built )) s to test"
fi
