#!/usr/bin/env bash
# krvexport as a whole process: a drawing of 500 records (300 symbols in
# every orientation, 150 wires, 50 labels) to SVG, PDF and PNG, the median
# of RUNS runs each (target: under 20 ms), and a batch of 100 such drawings
# to SVG in one process (target: under 1 s).
#   bash bench/export_time.sh BUILD_DIR [RUNS]
set -u
BUILD_DIR=$(cd "${1:-build}" && pwd)
RUNS=${2:-15}
fail() { echo "export_time: $*" >&2; exit 1; }
EXPORT="$BUILD_DIR/dist/krvexport"
[ -x "$EXPORT" ] || fail "no $EXPORT"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kirv-export-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/batch" "$WORK/out" "$WORK/kirv"
# The library where a user keeps it (a KIRV directory of its own), not in
# the build tree, whose large parent directories the start-up would list.
cp "$BUILD_DIR"/dist/*.scr "$BUILD_DIR"/dist/*.ptr "$BUILD_DIR"/dist/sym_scr.idx "$WORK/kirv/"
LIB="$WORK/kirv"

# The drawing: symbols of the bundled library on a 4-pixel grid.
names=($(sed -n 's/^....\(........\).*/\1/p' "$BUILD_DIR/dist/sym_scr.idx" | tr -d ' \r' | grep .))
orient=(R U L D r u l d)
{
  for i in $(seq 0 299); do
    printf '%-9s%s%4d%4d\r\n' "${names[$((i % ${#names[@]}))]}" "${orient[$((i % 8))]}" \
      $((4 * ((i * 13) % 150))) $((36 + 4 * ((i * 7) % 100)))
  done
  for i in $(seq 0 149); do
    if [ $((i % 2)) = 0 ]; then printf 'H%5d%4d%4d\r\n' $((4 * (i % 120))) $((40 + 4 * (i % 100))) 120
    else printf 'V%5d%4d%4d\r\n' $((4 * (i % 150))) $((40 + 4 * (i % 60))) 80; fi
  done
  for i in $(seq 0 49); do
    printf 'T%4d%4d %-12s\r\n' $((4 * ((i * 11) % 140))) $((37 + 8 * i)) "LABEL $i"
  done
} > "$WORK/big.krv"
[ "$(wc -l < "$WORK/big.krv")" = 500 ] || fail "the drawing is not 500 records"
for i in $(seq -w 1 100); do cp "$WORK/big.krv" "$WORK/batch/D$i.krv"; done

now() { date +%s%N; }
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
status=0
for f in svg pdf png; do
  times=()
  for run in $(seq "$RUNS"); do
    t0=$(now)
    "$EXPORT" --library "$LIB" "$WORK/big.krv" "$WORK/out/big.$f" || fail "$f export failed"
    t1=$(now)
    times+=("$(( (t1 - t0) / 1000 ))")
  done
  m=$(median "${times[@]}")
  printf 'export_time: 500 records to %s: %d.%03d ms (median of %d)\n' "$f" $((m / 1000)) $((m % 1000)) "$RUNS"
  [ "$m" -lt 20000 ] || { echo "export_time: $f above the 20 ms target" >&2; status=1; }
done
t0=$(now)
"$EXPORT" --library "$LIB" --format svg --output-dir "$WORK/out" "$WORK"/batch/*.krv || fail "batch failed"
t1=$(now)
ms=$(( (t1 - t0) / 1000000 ))
echo "export_time: batch of 100 drawings of 500 records to svg: $ms ms"
[ "$ms" -lt 1000 ] || { echo "export_time: the batch is above the 1 s target" >&2; status=1; }
exit $status
