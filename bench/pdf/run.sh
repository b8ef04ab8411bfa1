#!/usr/bin/env bash
# Render a many-page A4 document (text, vector drawings, a picture) with the page view's document at
# zoom 200 and with `pdftoppm -r 144` (the same 144 dpi), each writing one PPM per page, in one run.
# Prints the medians and the ratio ours/pdftoppm, checks that the images have the same size and
# nearly the same pixels, then times a cache hit beside a render.
#   bench/pdf/run.sh [build-dir] [runs] [pages]
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}
runs=${2:-5}
pages=${3:-30}
bench="$build/bench/bench_pdf"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen HOME=$tmp XDG_RUNTIME_DIR=$tmp

"$bench" gen "$tmp/doc.pdf" "$pages"
echo "document: $pages A4 pages, $(du -k "$tmp/doc.pdf" | cut -f1) kB"

secs() { # command... -> elapsed seconds, wall clock
  local s e
  s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N)
  awk -v a="$s" -v b="$e" 'BEGIN{ printf "%.3f\n", (b - a) / 1e9 }'
}
median() { sort -n | awk '{a[NR]=$1} END{ if (NR%2) print a[(NR+1)/2]; else printf "%.3f\n", (a[NR/2]+a[NR/2+1])/2 }'; }
least() { sort -n | head -1; }

: >"$tmp/o"; : >"$tmp/t"
for _ in $(seq "$runs"); do
  rm -rf "$tmp/ours" "$tmp/tool"; mkdir -p "$tmp/tool"
  secs "$bench" render "$tmp/doc.pdf" "$tmp/ours" >>"$tmp/o"
  secs pdftoppm -r 144 "$tmp/doc.pdf" "$tmp/tool/p" >>"$tmp/t"
done
o=$(median <"$tmp/o"); t=$(median <"$tmp/t")
om=$(least <"$tmp/o"); tm=$(least <"$tmp/t")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{ printf "%.2f", a / b }'; }
echo "runs: $runs each, taking turns; wall clock"
printf "render %d pages at 144 dpi, median: ours %7.3f s   pdftoppm %7.3f s   ratio %s (goal <= 1.1)\n" \
  "$pages" "$o" "$t" "$(ratio "$o" "$t")"
printf "render %d pages at 144 dpi, least:  ours %7.3f s   pdftoppm %7.3f s   ratio %s\n" \
  "$pages" "$om" "$tm" "$(ratio "$om" "$tm")"

# pdftoppm numbers its pages with leading zeros as wide as the page count.
first=$(ls "$tmp/tool" | sort | head -1); last=$(ls "$tmp/tool" | sort | tail -1)
echo "page 1:  $("$bench" compare "$tmp/ours/p-1.ppm" "$tmp/tool/$first")"
echo "page $pages: $("$bench" compare "$tmp/ours/p-$pages.ppm" "$tmp/tool/$last")"

"$bench" cache "$tmp/doc.pdf" 15
