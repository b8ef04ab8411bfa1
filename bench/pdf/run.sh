#!/usr/bin/env bash
# Render a many-page A4 document (text, vector drawings, a picture) with the page view's document at
# zoom 200 and with `pdftoppm -r 144` (the same 144 dpi), each writing one PPM per page, in one run.
# Prints the median and least times and their ratios to pdftoppm's, ours also with a page cache of 0
# bytes (what filling the cache costs a one-pass run), checks that the images have the same size and
# nearly the same pixels (exit 1 if not), then times a cache hit beside a render. Ours runs under the
# allocator options the program sets at its start.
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

: >"$tmp/o"; : >"$tmp/u"; : >"$tmp/t"
for _ in $(seq "$runs"); do
  rm -rf "$tmp/ours" "$tmp/tool"; mkdir -p "$tmp/tool"
  secs "$bench" render "$tmp/doc.pdf" "$tmp/ours" >>"$tmp/o"
  secs pdftoppm -r 144 "$tmp/doc.pdf" "$tmp/tool/p" >>"$tmp/t"
  rm -rf "$tmp/ours"
  secs "$bench" render-uncached "$tmp/doc.pdf" "$tmp/ours" >>"$tmp/u"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{ printf "%.2f", a / b }'; }
t=$(median <"$tmp/t"); tm=$(least <"$tmp/t")
echo "runs: $runs each, taking turns; wall clock; pdftoppm: median $t s, least $tm s"
row() { # label file
  local m l
  m=$(median <"$2"); l=$(least <"$2")
  printf "%-34s median %7.3f s  ratio %s   least %7.3f s  ratio %s\n" "$1" "$m" "$(ratio "$m" "$t")" "$l" "$(ratio "$l" "$tm")"
}
row "render $pages pages at 144 dpi, ours:" "$tmp/o"
echo "  (goal: median ratio <= 1.1)"
# The page cache keeps up to its budget of pages: memory the process takes fresh from the system,
# which a one-pass run pays for once. Without the cache each page's copy is freed before the next
# page: past the program's trim threshold (4 MiB) that memory goes back to the system and the next
# page faults it in again, which is what this row shows beside the rendering itself.
row "the same without the page cache:" "$tmp/u"

# pdftoppm numbers its pages with leading zeros as wide as the page count.
first=$(ls "$tmp/tool" | sort | head -1); last=$(ls "$tmp/tool" | sort | tail -1)
status=0
for page in 1 "$pages"; do
  if [ "$page" = 1 ]; then tool=$first; else tool=$last; fi
  printf 'page %s: ' "$page"
  "$bench" compare "$tmp/ours/p-$page.ppm" "$tmp/tool/$tool" || { echo "  not the same picture"; status=1; }
done

"$bench" cache "$tmp/doc.pdf" 15
exit $status
