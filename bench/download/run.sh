#!/usr/bin/env bash
# Download benchmark: a 200 MB file from the local stand-in over loopback HTTPS, fetched
#   1. by curl -o plus md5sum (the reference), and
#   2. by the program's HTTP client with its MD5 check (bench_download),
# in the same run, in alternating pairs (which one goes first changes every round); prints the
# minimum and median of both, their ratios and how busy the machine was.
#   BUILD_DIR=<build folder> bench/download/run.sh [size-in-bytes] [rounds]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$src/build}
size=${1:-209715200}
rounds=${2:-5}
standin=$build/bin/tarvo-standin
bench=$build/bench/bench_download
for exe in "$standin" "$bench"; do
  [ -x "$exe" ] || { echo "missing $exe (build first)" >&2; exit 1; }
done
command -v curl >/dev/null || { echo "curl not installed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-bench-download.XXXXXX")
coproc STANDIN { exec "$standin" --http-port -1 --https-port 0 --cert-dir "$work/certs" --data-dir "$work/data" --exit-with-stdin; }
cleanup() { exec {STANDIN[1]}>&- 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

read -r -t 30 line <&"${STANDIN[0]}"
port=$(sed -n 's/.*https=\([0-9]*\).*/\1/p' <<<"$line")
[ -n "$port" ] || { echo "stand-in did not start: $line" >&2; exit 1; }
base=https://127.0.0.1:$port
ca=$work/certs/ca.pem

answer=$(curl -sS --cacert "$ca" -X POST -H 'Content-Type: application/json' \
  -d "{\"name\":\"big.bin\",\"size\":$size,\"seed\":7}" "$base/__standin/generated")
md5=$(sed -n 's/.*"md5": *"\([0-9a-f]*\)".*/\1/p' <<<"$answer")
[ ${#md5} -eq 32 ] || { echo "could not publish the file: $answer" >&2; exit 1; }

cat > "$work/deploy.ini" <<INI
[lines]
line0=$base
[tls]
ca_file=$ca
INI
export TARVO_DEPLOY_CONFIG=$work/deploy.ini

now_ms() { date +%s%3N; }
run_curl() {
  rm -f "$work/curl.bin"
  local t0 t1 got
  t0=$(now_ms)
  curl -sS --cacert "$ca" -o "$work/curl.bin" "$base/files/big.bin"
  got=$(md5sum "$work/curl.bin" | cut -d' ' -f1)
  t1=$(now_ms)
  [ "$got" = "$md5" ] || { echo "curl: md5 mismatch" >&2; exit 1; }
  curl_times+=($((t1 - t0)))
  rm -f "$work/curl.bin"
}
run_client() {
  rm -f "$work/client.bin"
  local ms
  ms=$("$bench" "$base/files/big.bin" "$work/client.bin" "$md5" | sed -n 's/^ms=//p')
  [ -n "$ms" ] || { echo "bench_download failed" >&2; exit 1; }
  [ "$(stat -c %s "$work/client.bin")" = "$size" ] || { echo "client: wrong size" >&2; exit 1; }
  client_times+=("$ms")
  rm -f "$work/client.bin"
}
curl_times=()
client_times=()
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((i = 1; i <= rounds; i++)); do
  if ((i % 2)); then run_curl; run_client; else run_client; run_curl; fi
done

stats() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {printf "%d %d", a[1], a[int((NR+1)/2)]}'; }
read -r curl_best curl_median <<<"$(stats "${curl_times[@]}")"
read -r client_best client_median <<<"$(stats "${client_times[@]}")"
mb=$(awk -v s="$size" 'BEGIN {printf "%.0f", s / 1048576}')
echo "download of $mb MiB over loopback HTTPS with MD5 check, $rounds alternating rounds"
echo "load average before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
echo "curl -o + md5sum : min ${curl_best} ms, median ${curl_median} ms  (${curl_times[*]})"
echo "OrvelHttpManager : min ${client_best} ms, median ${client_median} ms  (${client_times[*]})"
awk -v c="$curl_median" -v o="$client_median" -v cb="$curl_best" -v ob="$client_best" \
  'BEGIN {printf "ratio client / curl: medians %.2f, minimums %.2f\n", o / c, ob / cb}'
