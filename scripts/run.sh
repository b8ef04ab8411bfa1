#!/usr/bin/env bash
# Installs what is needed, builds, and runs the program on its local default:
# the stand-in service and the MQTT broker on this machine, then tarvo.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$src/build}
bash "$src/scripts/install-deps.sh"
BUILD_DIR="$build" bash "$src/scripts/build.sh"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

if [ -x "$src/scripts/start-services.sh" ]; then
  # shellcheck disable=SC1091
  source "$src/scripts/start-services.sh"
fi
"$build/bin/tarvo" "$@"
