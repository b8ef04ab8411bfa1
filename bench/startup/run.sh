#!/usr/bin/env bash
# Start-up time (process start to event loop running) and resident memory at that moment, of the
# program's start sequence beside a bare Qt Widgets program with one empty window, alternating runs.
#   bench/startup/run.sh [build-dir] [runs]
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}
runs=${2:-15}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp XDG_RUNTIME_DIR=$tmp/run XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache
mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"

measure() { # prints "ms rssKb"
  local start out
  start=$(date +%s%N)
  out=$("$1" 2>/dev/null | grep "^ready")
  awk -v s="$start" '{ printf "%.2f %d\n", ($2 - s) / 1e6, $3 }' <<<"$out"
}
median() { sort -n | awk '{a[NR]=$1} END{ if (NR%2) print a[(NR+1)/2]; else printf "%.2f\n", (a[NR/2]+a[NR/2+1])/2 }'; }

"$build/bench/bench_startup_tarvo" >/dev/null; "$build/bench/bench_startup_bare" >/dev/null   # warm-up
: >"$tmp/t"; : >"$tmp/b"
for _ in $(seq "$runs"); do
  measure "$build/bench/bench_startup_tarvo" >>"$tmp/t"
  measure "$build/bench/bench_startup_bare" >>"$tmp/b"
done
tm=$(cut -d' ' -f1 "$tmp/t" | median); tr=$(cut -d' ' -f2 "$tmp/t" | median)
bm=$(cut -d' ' -f1 "$tmp/b" | median); br=$(cut -d' ' -f2 "$tmp/b" | median)
echo "runs: $runs each, alternating; medians"
printf "tarvo start-up:  %8.2f ms  RSS %6d kB\n" "$tm" "$tr"
printf "bare Qt window:  %8.2f ms  RSS %6d kB\n" "$bm" "$br"
awk -v a="$tm" -v b="$bm" -v c="$tr" -v d="$br" 'BEGIN{ printf "ratio tarvo/bare: time %.2f, memory %.2f\n", a/b, c/d }'
