#!/usr/bin/env bash
# Live sound benchmark, in one run:
#   1. CPU per second of sound: the engine's encoding and its receiving side per remote member
#      (bench_audio cpu) beside opusenc and opusdec of the same 20 s sound at the same rate and
#      frame size (the codec alone, with its file handling); rounds alternate which goes first.
#   2. Mouth-to-ear delay over a local mosquitto: two engines on a private PulseAudio, capture time
#      of each frame to the moment the receiver's speaker plays it (median and p95).
#   BUILD_DIR=<build folder> bench/audio/run.sh [rounds] [latency-seconds]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$src/build}
rounds=${1:-3}
seconds=${2:-10}
bench=$build/bench/bench_audio
[ -x "$bench" ] || { echo "missing $bench (build first)" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
for tool in opusenc opusdec mosquitto; do
  command -v $tool >/dev/null || { echo "$tool not installed (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-bench-audio.XXXXXX")
broker_pid=
cleanup() {
  if [ -n "$broker_pid" ]; then kill "$broker_pid" 2>/dev/null || true; wait "$broker_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$bench" sound "$work/speech.wav" 20
cpu_of() { # prints the CPU seconds (user + system) the command took
  local TIMEFORMAT='%3U %3S'
  { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{printf "%.3f", $1 + $2}'
}
enc=(); dec=(); ours_enc=(); ours_member=()
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((i = 1; i <= rounds; i++)); do
  run_codec() {
    enc+=("$(cpu_of opusenc --quiet --bitrate 32 --framesize 20 "$work/speech.wav" "$work/speech.opus")")
    dec+=("$(cpu_of opusdec --quiet --rate 48000 "$work/speech.opus" "$work/decoded.wav")")
  }
  run_ours() {
    local line
    line=$("$bench" cpu "$work/speech.wav" 8)
    ours_enc+=("$(sed -n 's/.*encode_ms_per_s=\([0-9.]*\).*/\1/p' <<<"$line")")
    ours_member+=("$(sed -n 's/.*member_ms_per_s=\([0-9.]*\).*/\1/p' <<<"$line")")
  }
  if ((i % 2)); then run_codec; run_ours; else run_ours; run_codec; fi
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
enc_ms=$(awk -v s="$(median "${enc[@]}")" 'BEGIN {printf "%.3f", s * 1000 / 20}')
dec_ms=$(awk -v s="$(median "${dec[@]}")" 'BEGIN {printf "%.3f", s * 1000 / 20}')
our_enc=$(median "${ours_enc[@]}")
our_member=$(median "${ours_member[@]}")

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\n' "$port" > "$work/mosquitto.conf"
mosquitto -c "$work/mosquitto.conf" >"$work/mosquitto.log" 2>&1 &
broker_pid=$!
for _ in $(seq 50); do (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break; sleep 0.1; done
line=$(TARVO_BINARY_DIR=$build QT_QPA_PLATFORM=offscreen "$src/tests/run_isolated.sh" pulse "$bench" latency "$port" "$seconds")

echo "live sound, 48 kHz mono Opus 32 kbit/s in 20 ms frames; $rounds alternating rounds"
echo "load average before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
echo "CPU ms per second of sound (median):"
echo "  encoding : engine $our_enc   opusenc $enc_ms   (ratio $(awk -v a="$our_enc" -v b="$enc_ms" 'BEGIN {printf "%.2f", a / b}'))"
echo "  per remote member (check, jitter buffer, decode, level, mix): engine $our_member   opusdec $dec_ms   (ratio $(awk -v a="$our_member" -v b="$dec_ms" 'BEGIN {printf "%.2f", a / b}'); goal <= 1.5)"
echo "mouth-to-ear over the local broker ($seconds s): $line   (goal: median < 150 ms)"
