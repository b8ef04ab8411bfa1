#!/usr/bin/env bash
# Remote video, engine beside a plain libmosquitto receiver, with 1, 2 and 4 sending members.
# Starts its own broker on a free port.
#   BUILD_DIR=<build folder> bench/video/run.sh [seconds per round] [rounds per member count]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$src/build}
seconds=${1:-10}
rounds=${2:-3}
bench=$build/bench/bench_video
[ -x "$bench" ] || { echo "missing $bench (build first)" >&2; exit 1; }
mosquitto_bin=$(command -v mosquitto || echo /usr/sbin/mosquitto)
[ -x "$mosquitto_bin" ] || { echo "mosquitto is needed (scripts/install-deps.sh)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-bench-video.XXXXXX")
broker_pid=
cleanup() {
  [ -n "$broker_pid" ] && kill "$broker_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\n' "$port" > "$work/mosquitto.conf"
"$mosquitto_bin" -c "$work/mosquitto.conf" > "$work/mosquitto.log" 2>&1 &
broker_pid=$!
for _ in $(seq 1 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
QT_QPA_PLATFORM=offscreen "$bench" --port "$port" --seconds "$seconds" --rounds "$rounds"
