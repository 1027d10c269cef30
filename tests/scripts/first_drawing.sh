#!/usr/bin/env bash
# The README's first drawing as a headless script: pick the resistor, turn it
# upright, place two, wire them, label them, save FIRST.krv and print to a
# PDF, then quit. The waits are the ones the README's timing notes ask for.
#   bash first_drawing.sh BUILD_DIR [SOURCE_DIR]
set -u
BUILD_DIR=$(cd "${1:?usage: first_drawing.sh BUILD_DIR}" && pwd)
DIST=$BUILD_DIR/dist

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$DIST/kirvanto" ] || fail "no $DIST/kirvanto (build the dist target first)"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kirv-first-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
# The distribution's own files, not what a `make run` left there.
for f in "$DIST"/*; do
  case ${f##*/} in *.[kK][rR][vV] | [kK][iI][rR][vV].[cC][fF][gG] | LPT1.PCL) continue ;; esac
  [ -f "$f" ] && cp -p "$f" "$WORK/"
done

cat > "$WORK/first.txt" <<'SCRIPT'
wait 1000
# Pick: "Sym", the resistor in the first cell
move 312 15
wait 300
click left
wait 500
click left 30 30
wait 500
# Turn: the second cell of "ROTATE", upright
click left 258 213
wait 500
# Place two
click left 200 200
wait 300
click left 400 200
wait 300
# Wire from the first one's lower end round to the second one's
move 257 15
wait 300
click left
wait 500
click left 204 232
wait 300
click left 204 280
wait 300
click left 404 280
wait 300
click left 404 232
wait 300
click right
wait 300
click right
wait 500
# Label both
move 147 15
wait 300
click left
wait 500
type R1 10K
key Enter
wait 1500
click left 216 212
wait 300
move 147 15
wait 300
click left
wait 500
type R2 4K7
key Enter
wait 1500
click left 416 212
wait 300
# Save as FIRST
move 92 15
wait 300
click left
wait 500
click left 85 76
wait 500
type FIRST
key Enter
wait 1500
# Print, Print, "Eject ?" Yes
move 422 15
wait 300
click left
wait 500
click left 295 204
wait 3000
click left 295 215
wait 1000
# Quit, Yes
move 587 15
wait 300
click left
wait 500
click left 295 215
wait 500
SCRIPT

(cd "$WORK" && KIRV_DISPLAY=headless KIRV_SCRIPT="$WORK/first.txt" KIRV_PRINTER=pdf:first.pdf \
   timeout 60 ./kirvanto > "$WORK/out" 2>&1)
code=$?
[ "$code" = 0 ] || fail "exit code $code, expected 0 (Quit, Yes): $(cat "$WORK/out")"

expected=$(printf '%s\r\n' 'RES      U 200 200' 'RES      U 400 200' 'V  204 232  48' 'H  204 280 200' \
  'V  404 232  48' 'T 216 209 R1 10K      ' 'T 416 209 R2 4K7      ' | od -An -c)
[ -f "$WORK/FIRST.krv" ] || fail "no FIRST.krv saved"
[ "$(od -An -c "$WORK/FIRST.krv")" = "$expected" ] || fail "FIRST.krv holds: $(cat -A "$WORK/FIRST.krv")"
[ "$(head -c 5 "$WORK/first.pdf" 2>/dev/null)" = "%PDF-" ] || fail "no first.pdf printed"
grep -aq '/Type /Page\b' "$WORK/first.pdf" || fail "first.pdf has no page"
echo "PASS: the first drawing is saved as FIRST.krv and printed to first.pdf"
