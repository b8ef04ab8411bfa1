#!/usr/bin/env bash
# Zip a 100 MB log folder with the program's log-upload code and with `zip -r` (both deflate at the
# default level), then unzip a 100 MB archive with the unzip worker's code and with `unzip`, all in
# one run on the same files. Prints the median of several runs and the ratios program/tool.
#   bench/zip/run.sh [build-dir] [runs] [megabytes]
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}
runs=${2:-5}
mb=${3:-100}
bench="$build/bench/bench_zip"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen HOME=$tmp XDG_DATA_HOME=$tmp/data

"$bench" gen "$tmp/run" "$mb"
echo "log folder: $(du -sm "$tmp/run" | cut -f1) MB in $(find "$tmp/run" -type f | wc -l) files"

secs() { # command... -> elapsed seconds, wall clock
  local s e
  s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N)
  awk -v a="$s" -v b="$e" 'BEGIN{ printf "%.3f\n", (b - a) / 1e9 }'
}
median() { sort -n | awk '{a[NR]=$1} END{ if (NR%2) print a[(NR+1)/2]; else printf "%.3f\n", (a[NR/2]+a[NR/2+1])/2 }'; }

: >"$tmp/zo"; : >"$tmp/zt"; : >"$tmp/uo"; : >"$tmp/ut"; : >"$tmp/do"; : >"$tmp/dt"
for _ in $(seq "$runs"); do
  rm -f "$tmp/ours.zip" "$tmp/tool.zip"
  secs "$bench" zip "$tmp/run" "$tmp/ours.zip" >>"$tmp/zo"
  secs sh -c "cd '$tmp/run' && zip -r -q '$tmp/tool.zip' ." >>"$tmp/zt"
done
unzip -tq "$tmp/ours.zip" >/dev/null || { echo "our archive does not test sound"; exit 1; }

# A 100 MB archive to unpack: the same log data stored (no compression) makes the sizes alike.
(cd "$tmp/run" && zip -r -q -0 "$tmp/big.zip" .)
echo "archive to unzip: $(du -m "$tmp/big.zip" | cut -f1) MB; deflated log archive: $(du -m "$tmp/ours.zip" | cut -f1) MB"
for _ in $(seq "$runs"); do
  rm -rf "$tmp/uo-out" "$tmp/ut-out"
  secs "$bench" unzip "$tmp/big.zip" "$tmp/uo-out" >>"$tmp/uo"
  secs unzip -q -o "$tmp/big.zip" -d "$tmp/ut-out" >>"$tmp/ut"
  # and the deflated log archive, which costs inflating
  rm -rf "$tmp/do-out" "$tmp/dt-out"
  secs "$bench" unzip "$tmp/ours.zip" "$tmp/do-out" >>"$tmp/do"
  secs unzip -q -o "$tmp/ours.zip" -d "$tmp/dt-out" >>"$tmp/dt"
done
diff -r "$tmp/do-out" "$tmp/run" >/dev/null || { echo "unpacked log archive differs from the folder"; exit 1; }
diff -r "$tmp/uo-out" "$tmp/ut-out" >/dev/null || { echo "unpacked trees differ"; exit 1; }

zo=$(median <"$tmp/zo"); zt=$(median <"$tmp/zt"); uo=$(median <"$tmp/uo"); ut=$(median <"$tmp/ut")
io=$(median <"$tmp/do"); it=$(median <"$tmp/dt")
echo "runs: $runs each; medians, wall clock"
printf "zip   %4d MB folder:  ours %7.3f s   zip tool   %7.3f s   ratio %.2f\n" "$mb" "$zo" "$zt" "$(awk -v a="$zo" -v b="$zt" 'BEGIN{print a/b}')"
printf "unzip %4d MB archive: ours %7.3f s   unzip tool %7.3f s   ratio %.2f\n" "$mb" "$uo" "$ut" "$(awk -v a="$uo" -v b="$ut" 'BEGIN{print a/b}')"
printf "unzip deflated log archive (%d MB of files): ours %7.3f s   unzip tool %7.3f s   ratio %.2f\n" "$mb" "$io" "$it" "$(awk -v a="$io" -v b="$it" 'BEGIN{print a/b}')"
