#!/usr/bin/env bash
# Processor time of the editor sitting idle in an SDL window under Xvfb:
# 10 seconds after its start-up screen is complete, from utime + stime in
# /proc/PID/stat. The target is below 1% of one core.
#   bash bench/idle_cpu.sh BUILD_DIR [SECONDS]
set -u
BUILD_DIR=$(cd "${1:-build}" && pwd)
SECONDS_IDLE=${2:-10}
fail() { echo "idle_cpu: $*" >&2; exit 1; }
command -v Xvfb >/dev/null || fail "Xvfb is missing (Debian package xvfb)"
[ -x "$BUILD_DIR/dist/kirvanto" ] || fail "no $BUILD_DIR/dist/kirvanto"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kirv-idle-XXXXXX")
XVFB_PID="" EDITOR_PID=""
trap '[ -n "$EDITOR_PID" ] && kill $EDITOR_PID 2>/dev/null; [ -n "$XVFB_PID" ] && kill $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT
cp -r "$BUILD_DIR/dist/." "$WORK/"
. "$(dirname "$0")/xvfb_start.sh"

(cd "$WORK" && exec env -u KIRV_DISPLAY KIRV_FIRST_FRAME_LOG="$WORK/frames.txt" ./kirvanto > /dev/null 2>&1) &
EDITOR_PID=$!
for _ in $(seq 200); do grep -q '^ready' "$WORK/frames.txt" 2>/dev/null && break; sleep 0.05; done
grep -q '^ready' "$WORK/frames.txt" 2>/dev/null || fail "the editor did not come up"
sleep 1

ticks() { awk '{print $14 + $15}' "/proc/$EDITOR_PID/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks); s0=$(date +%s.%N)
sleep "$SECONDS_IDLE"
t1=$(ticks); s1=$(date +%s.%N)
kill -0 "$EDITOR_PID" 2>/dev/null || fail "the editor ended while idle"
pct=$(awk -v t="$((t1 - t0))" -v hz="$hz" -v a="$s0" -v b="$s1" 'BEGIN { printf "%.2f", 100 * t / hz / (b - a) }')
echo "idle_cpu: $pct% of one core over ${SECONDS_IDLE} s idle ($((t1 - t0)) ticks at $hz Hz)"
awk -v p="$pct" 'BEGIN { exit !(p < 1.0) }' || fail "above the 1% target"
