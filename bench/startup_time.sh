#!/usr/bin/env bash
# Time from exec of the editor to its first presented frame and to the last
# frame of its start-up screen (the "ready" line of KIRV_FIRST_FRAME_LOG:
# the last frame before the editor first sat idle), in an SDL window under
# Xvfb. Median of RUNS runs (default 7). The targets: the first frame below
# 25 ms, the complete start-up screen below 35 ms.
#   bash bench/startup_time.sh BUILD_DIR [RUNS]
set -u
BUILD_DIR=$(cd "${1:-build}" && pwd)
RUNS=${2:-7}
fail() { echo "startup_time: $*" >&2; exit 1; }
command -v Xvfb >/dev/null || fail "Xvfb is missing (Debian package xvfb)"
[ -x "$BUILD_DIR/dist/kirvanto" ] || fail "no $BUILD_DIR/dist/kirvanto"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kirv-start-XXXXXX")
XVFB_PID=""
trap '[ -n "$XVFB_PID" ] && kill $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT
cp -r "$BUILD_DIR/dist/." "$WORK/"
. "$(dirname "$0")/xvfb_start.sh"

firsts=() readies=()
for run in $(seq "$RUNS"); do
  rm -f "$WORK/frames.txt"
  # The wall-clock time just before the exec, in ms; the editor logs the same clock.
  (cd "$WORK" && date +%s.%N > "$WORK/t0" &&
   exec env -u KIRV_DISPLAY KIRV_FIRST_FRAME_LOG="$WORK/frames.txt" ./kirvanto > /dev/null 2>&1) &
  pid=$!
  for _ in $(seq 200); do grep -q '^ready' "$WORK/frames.txt" 2>/dev/null && break; sleep 0.05; done
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  grep -q '^ready' "$WORK/frames.txt" 2>/dev/null || fail "run $run: the editor did not come up"
  t0=$(awk '{ printf "%.3f", $1 * 1000 }' "$WORK/t0")
  firsts+=("$(awk -v t0="$t0" '$1 == "present" { printf "%.1f", $2 - t0 }' "$WORK/frames.txt")")
  readies+=("$(awk -v t0="$t0" '$1 == "ready" { printf "%.1f", $2 - t0 }' "$WORK/frames.txt")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
first=$(median "${firsts[@]}")
ready=$(median "${readies[@]}")
echo "startup_time: first frame ${first} ms, start-up screen complete ${ready} ms after exec (median of $RUNS; first: ${firsts[*]}; complete: ${readies[*]})"
awk -v f="$first" -v r="$ready" 'BEGIN { exit !(f < 25 && r < 35) }' || fail "above the targets (25 ms to the first frame, 35 ms to the complete screen)"
