#!/usr/bin/env bash
# Installs what is needed, builds, and runs the program on its local default:
# the stand-in service and the MQTT broker on this machine, then tarvo.
#   TARVO_EDITION=teacher bash scripts/run.sh    starts the teacher edition (bin/tarvo-teacher).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$src/build}
bash "$src/scripts/install-deps.sh"
BUILD_DIR="$build" bash "$src/scripts/build.sh"

pids=()
runtime_dir=
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ -n "$runtime_dir" ]; then rm -rf "$runtime_dir"; fi
}
trap cleanup EXIT

# Qt wants a private runtime folder (0700, ours); a bare session (ssh, a container) may have none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-runtime.XXXXXX")
  chmod 0700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  runtime_dir=$XDG_RUNTIME_DIR
fi

if [ -x "$src/scripts/start-services.sh" ]; then
  # shellcheck disable=SC1091
  source "$src/scripts/start-services.sh"
fi
cat <<'NOTES'

Sign in with a sample account of the local stand-in service:
  student01              pass1234   student: the week's schedule, classes of the selected day,
                                    notices and banners
  student02@example.com  pass5678   student: the same, as a second user
  teacher01              teach1234  teacher edition only: the class list with clock-in
  admin01                admin1234  administrator edition only: the join-by-class-id window
bin/tarvo is the student edition: the teacher and administrator accounts answer "user not exist"
there; TARVO_EDITION=teacher starts bin/tarvo-teacher, where teacher01 signs in.
Keep the first server line: every line leads to the stand-in on this machine.
"Remember Me" keeps the password only when the desktop's keyring is reachable and agrees.

NOTES
# The browser of animated lessons cannot start its sandbox as root; the program never turns it off.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
case "${TARVO_EDITION:-student}" in
  student) program=tarvo ;;
  teacher) program=tarvo-teacher ;;
  *) echo "TARVO_EDITION must be student or teacher" >&2; exit 2 ;;
esac
"$build/bin/$program" "$@"
