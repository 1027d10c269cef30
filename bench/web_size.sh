#!/usr/bin/env bash
# What a browser downloads of the web build (build-web/, `make web`): each
# file's size and gzip -9 size, and the .wasm plus the data package
# compressed. Target: under 2 MB (2,000,000 bytes).
#   bash bench/web_size.sh [WEB_DIR]
set -u
here=$(cd "$(dirname "$0")" && pwd)
WEB_DIR=${1:-$here/../build-web}
[ -f "$WEB_DIR/index.html" ] || { echo "web_size: no browser build in $WEB_DIR (make web)" >&2; exit 1; }
gz() { gzip -9 -c "$1" | wc -c; }
total=0 core=0
printf '%-24s %10s %10s\n' file bytes gzip
for f in "$WEB_DIR"/*; do
  [ -f "$f" ] || continue
  n=$(wc -c < "$f") z=$(gz "$f")
  printf '%-24s %10d %10d\n' "${f##*/}" "$n" "$z"
  total=$((total + z))
  case $f in *.wasm | *.data) core=$((core + z)) ;; esac
done
echo "wasm + data gzip'ed: $core bytes (target under 2000000); every file gzip'ed: $total bytes"
[ "$core" -lt 2000000 ]
