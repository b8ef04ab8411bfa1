#!/usr/bin/env bash
# In-class message round trip over a local broker: the program's hub to tarvo-peer, beside
# mosquitto_pub/mosquitto_sub with the same text, in the same run. Starts its own stand-in
# service and broker on free ports.
#   BUILD_DIR=<build folder> bench/im/run.sh [messages]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$src/build}
rounds=${1:-200}
standin=$build/bin/tarvo-standin
bench=$build/bench/bench_im
peer=$build/bin/tarvo-peer
for exe in "$standin" "$bench" "$peer"; do
  [ -x "$exe" ] || { echo "missing $exe (build first)" >&2; exit 1; }
done
mosquitto_bin=$(command -v mosquitto || echo /usr/sbin/mosquitto)
for tool in "$mosquitto_bin" "$(command -v mosquitto_pub)" "$(command -v mosquitto_sub)"; do
  [ -x "$tool" ] || { echo "mosquitto and its clients are needed (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-bench-im.XXXXXX")
broker_pid=
coproc STANDIN { exec "$standin" --http-port 0 --https-port -1 --cert-dir "$work/certs" --data-dir "$work/data" --exit-with-stdin; }
cleanup() {
  exec {STANDIN[1]}>&- 2>/dev/null || true
  [ -n "$broker_pid" ] && kill "$broker_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
read -r -t 30 line <&"${STANDIN[0]}"
http_port=$(sed -n 's/.*http=\([0-9]*\).*/\1/p' <<<"$line")
[ -n "$http_port" ] || { echo "stand-in did not start: $line" >&2; exit 1; }

mqtt_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\n' "$mqtt_port" > "$work/mosquitto.conf"
"$mosquitto_bin" -c "$work/mosquitto.conf" > "$work/mosquitto.log" 2>&1 &
broker_pid=$!
for _ in $(seq 1 50); do (exec 3<>"/dev/tcp/127.0.0.1/$mqtt_port") 2>/dev/null && break; sleep 0.1; done

base=http://127.0.0.1:$http_port
cat > "$work/deploy.ini" <<INI
[lines]
line7=$base
line7_teacher=$base
[hosts]
teacher_api=$base
dev_api=$base
[mqtt]
host=127.0.0.1
port=$mqtt_port
[live]
engine1_app_id=00000000000000000000000000000000
engine2_app_id=0000000000
INI
# The student side uses line 7 (plain HTTP on loopback); only the teacher peer signs in here.
class_id=5000500
TARVO_PEER_PASSWORD=teach1234 "$bench" --deploy "$work/deploy.ini" --class "$class_id" --teacher teacher01 \
  --rounds "$rounds" --peer "$peer"
