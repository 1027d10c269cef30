#!/usr/bin/env bash
# Time from the answer "Yes" to "Quit ?" to the end of the editor, in an SDL
# window under Xvfb (from the release of the button to the exit), for the
# default capture printer and for pdf:, at once and after printing the
# symbol catalogue; and the same quit in the headless editor (real time of a
# run that quits, less that of a run that ends at the same point instead).
# Median of RUNS runs (default 5).
#   bash bench/quit_time.sh BUILD_DIR [RUNS]
# The "Quit ?" box itself waits 120 ms after the release (its pauses of 20,
# 50 and 50 ms that keep one press one action); the target is the end within
# 100 ms after that.
set -u
BUILD_DIR=$(cd "${1:-build}" && pwd)
RUNS=${2:-5}
fail() { echo "quit_time: $*" >&2; exit 1; }
for tool in Xvfb xdotool; do command -v $tool >/dev/null || fail "$tool is missing (Debian packages xvfb, xdotool)"; done
[ -x "$BUILD_DIR/dist/kirvanto" ] || fail "no $BUILD_DIR/dist/kirvanto"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kirv-quit-XXXXXX")
XVFB_PID=""
EDITOR_PID=""
trap '[ -n "$EDITOR_PID" ] && kill $EDITOR_PID 2>/dev/null; [ -n "$XVFB_PID" ] && kill $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT
. "$(dirname "$0")/xvfb_start.sh"

now_ms() { date +%s%3N; }
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# One run in a window; $1 the printer ("" for the default), $2 "print" to
# print the catalogue first. Prints the ms from the release of Yes to the end.
window_run() {
  rm -rf "$WORK/run" && mkdir "$WORK/run" && cp -r "$BUILD_DIR/dist/." "$WORK/run/"
  rm -f "$WORK/run/LPT1.PCL" "$WORK/run/"*.krv "$WORK/run/kirv.cfg"
  (cd "$WORK/run" && exec env -u KIRV_DISPLAY ${1:+KIRV_PRINTER=$1} KIRV_SCALE=1 \
     KIRV_FIRST_FRAME_LOG="$WORK/run/frames.txt" ./kirvanto > /dev/null 2>&1) &
  EDITOR_PID=$!
  for _ in $(seq 200); do grep -q '^ready' "$WORK/run/frames.txt" 2>/dev/null && break; sleep 0.05; done
  grep -q '^ready' "$WORK/run/frames.txt" 2>/dev/null || fail "the editor did not come up"
  local window
  window=$(timeout 10 xdotool search --sync --name '^KIRV$' | head -1)
  [ -n "$window" ] || fail "no window named KIRV"
  timeout 10 xdotool windowfocus --sync "$window" || fail "cannot focus the window"
  sleep 0.3
  # The focused window takes relative motion; the pointer starts at (320, 100).
  local x=320 y=100
  to() { xdotool mousemove_relative -- $(( ($1 - x) / 2 )) $(( ($2 - y) / 2 ));
         xdotool mousemove_relative -- $(( ($1 - x) - ($1 - x) / 2 )) $(( ($2 - y) - ($2 - y) / 2 ));
         x=$1 y=$2; sleep 0.3; }
  if [ "${2:-}" = print ]; then
    to 430 15; xdotool click 1; sleep 0.7              # "Print"; the menu puts the pointer on its first choice
    x=295 y=205; to 295 265; xdotool click 1; sleep 2  # "Print Sym`s", then "Eject ?" on "Yes"
    xdotool click 1; sleep 1; x=295 y=215
  fi
  to 585 15; xdotool click 1; sleep 0.7               # "Quit", and "Quit ?" with the pointer on "Yes"
  xdotool mousedown 1; sleep 0.05; xdotool mouseup 1
  local t0 t1
  t0=$(now_ms)
  while kill -0 "$EDITOR_PID" 2>/dev/null; do
    sleep 0.002
    [ $(( $(now_ms) - t0 )) -gt 10000 ] && fail "the editor did not end after Yes"
  done
  t1=$(now_ms)
  wait "$EDITOR_PID" 2>/dev/null
  EDITOR_PID=""
  echo $(( t1 - t0 ))
}

status=0
for printer in "" "pdf:out.pdf"; do
  for first in "" print; do
    times=()
    for _ in $(seq "$RUNS"); do times+=("$(window_run "$printer" "$first")"); done
    m=$(median "${times[@]}")
    echo "quit_time: window, ${printer:-LPT1.PCL}${first:+, after printing the catalogue}: ${m} ms from the release of Yes to the end (median of $RUNS; all: ${times[*]})"
    [ "$m" -lt 220 ] || { echo "quit_time: above 120 + 100 ms" >&2; status=1; }
  done
done

# Headless: the real time the quit adds to a run (virtual time costs nothing).
cat > "$WORK/quit.txt" <<'SCRIPT'
wait 500
click left 585 15
wait 500
click left 295 214
wait 1000
SCRIPT
sed 's/^click left 295 214$/end/' "$WORK/quit.txt" > "$WORK/stay.txt"
headless_run() {
  rm -rf "$WORK/run" && mkdir "$WORK/run" && cp -r "$BUILD_DIR/dist/." "$WORK/run/"
  local t0 t1
  t0=$(date +%s%N)
  (cd "$WORK/run" && KIRV_DISPLAY=headless KIRV_SCRIPT="$1" ./kirvanto > /dev/null 2>&1)
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000 ))
}
quits=() stays=()
for _ in $(seq "$RUNS"); do quits+=("$(headless_run "$WORK/quit.txt")"); stays+=("$(headless_run "$WORK/stay.txt")"); done
q=$(median "${quits[@]}") s=$(median "${stays[@]}")
echo "quit_time: headless, a run that quits ${q} us, one that ends there instead ${s} us (medians of $RUNS)"
exit $status
