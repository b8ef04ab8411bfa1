#!/usr/bin/env bash
# Installs what is needed, builds, and runs the program on its local default:
# the stand-in service (and, once there, the broker) on this machine, then tarvo.
#   TARVO_EDITION=teacher bash scripts/run.sh    starts the teacher edition (bin/tarvo-teacher).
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
case "${TARVO_EDITION:-student}" in
  student) program=tarvo ;;
  teacher) program=tarvo-teacher ;;
  *) echo "TARVO_EDITION must be student or teacher" >&2; exit 2 ;;
esac
"$build/bin/$program" "$@"
