#!/usr/bin/env bash
# Start-up time (process start to event loop running) and resident memory at that moment, of the
# program's start sequence beside two references, run in turn (tarvo, bare, label, tarvo, ...):
#   bare   a bare Qt Widgets program with one empty window;
#   label  the same window showing one label of Chinese text (it pays for loading the fonts too).
#   bench/startup/run.sh [build-dir] [runs]
# STARTUP_EXTRA=webengine adds the start with the browser engine linked in (what loading the
# animated lessons' web view as a plugin saves).
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}
runs=${2:-15}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp XDG_RUNTIME_DIR=$tmp/run XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache
mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"

programs=(tarvo bare label ${STARTUP_EXTRA:-})
measure() { # prints "ms rssKb cpuMs"
  local start out
  start=$(date +%s%N)
  out=$("$build/bench/bench_startup_$1" 2>/dev/null | grep "^ready")
  awk -v s="$start" '{ printf "%.2f %d %.2f\n", ($2 - s) / 1e6, $3, $4 / 1e3 }' <<<"$out"
}
stat_of() { # column of file -> "min median"
  cut -d' ' -f"$2" "$1" | sort -n | awk '{a[NR]=$1} END{ m = (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2; printf "%s %s\n", a[1], m }'
}

for p in "${programs[@]}"; do measure "$p" >/dev/null; : >"$tmp/$p"; done   # warm-up
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for _ in $(seq "$runs"); do
  for p in "${programs[@]}"; do measure "$p" >>"$tmp/$p"; done
done
echo "runs: $runs of each, in turn; load average before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
declare -A tmin tmed rmin rmed cmin cmed
for p in "${programs[@]}"; do
  read -r tmin[$p] tmed[$p] <<<"$(stat_of "$tmp/$p" 1)"
  read -r rmin[$p] rmed[$p] <<<"$(stat_of "$tmp/$p" 2)"
  read -r cmin[$p] cmed[$p] <<<"$(stat_of "$tmp/$p" 3)"
  printf "%-6s time min %8.2f ms  median %8.2f ms   RSS min %7d kB  median %7d kB   CPU min %7.2f ms  median %7.2f ms\n" \
    "$p" "${tmin[$p]}" "${tmed[$p]}" "${rmin[$p]}" "${rmed[$p]}" "${cmin[$p]}" "${cmed[$p]}"
done
for ref in bare label ${STARTUP_EXTRA:-}; do
  awk -v a="${tmin[tarvo]}" -v b="${tmin[$ref]}" -v c="${tmed[tarvo]}" -v d="${tmed[$ref]}" \
      -v e="${rmin[tarvo]}" -v f="${rmin[$ref]}" -v g="${rmed[tarvo]}" -v h="${rmed[$ref]}" \
      -v i="${cmin[tarvo]}" -v j="${cmin[$ref]}" -v k="${cmed[tarvo]}" -v l="${cmed[$ref]}" -v r="$ref" \
      'BEGIN{ printf "ratio tarvo/%-5s time: min %.2f, median %.2f   memory: min %.2f, median %.2f   CPU: min %.2f, median %.2f\n", r, a/b, c/d, e/f, g/h, i/j, k/l }'
done
