#!/usr/bin/env bash
# Wake-ups and processor time of the editor sitting idle in an SDL window
# under Xvfb, in each of its waiting states: the main loop, a menu (File),
# a confirmation ("Quit ?"), the file chooser (File, Load), the symbol picker
# (Sym) and the rotation dialog (a symbol picked), and the main loop
# after a beep with an audio device (SDL's dummy driver, whose thread wakes
# for every buffer while it is open); and, for the record only, the text
# prompt, whose cursor blinks (timed waits). Each state starts a fresh editor,
# settles for SETTLE seconds, then counts over SECONDS (default 20):
#   wake-ups - voluntary + involuntary context switches of all its threads
#              (/proc/PID/task/*/status), per second;
#   CPU      - utime + stime of /proc/PID/stat (ticks), and the threads' run
#              time of /proc/PID/task/*/schedstat (ns), as % of one core;
#              the target is judged by the second (stat counts whole ticks).
# Then, where the pointer is drawn (main chooser picker rotation), input
# latency: the host pointer moved 5 times, a second apart (each time after
# the long waits have begun), from just before xdotool's move to the frame
# that shows it (KIRV_TRACE_FRAMES), median.
# The targets (not for the prompt): at most 2 wake-ups a second, under
# 0.05 % of a core, and input shown within 5 ms.
#   bash bench/idle_cpu.sh BUILD_DIR [SECONDS] [STATES]
# STATES is a list of: main menu quit chooser picker rotation beep prompt
# (default all).
set -u
BUILD_DIR=$(cd "${1:-build}" && pwd)
SECONDS_IDLE=${2:-20}
STATES=${3:-main menu quit chooser picker rotation beep prompt}
SETTLE=${SETTLE:-2}
fail() { echo "idle_cpu: $*" >&2; exit 1; }
command -v Xvfb >/dev/null || fail "Xvfb is missing (Debian package xvfb)"
command -v xdotool >/dev/null || fail "xdotool is missing (Debian package xdotool)"
[ -x "$BUILD_DIR/dist/kirvanto" ] || fail "no $BUILD_DIR/dist/kirvanto"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kirv-idle-XXXXXX")
XVFB_PID="" EDITOR_PID=""
stop_editor() {
  [ -n "$EDITOR_PID" ] && kill "$EDITOR_PID" 2>/dev/null && wait "$EDITOR_PID" 2>/dev/null
  EDITOR_PID=""
}
trap 'stop_editor; [ -n "$XVFB_PID" ] && kill $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT
cp -r "$BUILD_DIR/dist/." "$WORK/"
. "$(dirname "$0")/xvfb_start.sh"

switches() {   # all threads' context switches
  cat /proc/"$EDITOR_PID"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { s += $2 } END { print s + 0 }'
}
ticks() { awk '{ print $14 + $15 }' "/proc/$EDITOR_PID/stat"; }
runtime_ns() { cat /proc/"$EDITOR_PID"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
click() {   # X Y: a click at a screen pixel of the editor (scale 1)
  xdotool mousemove --window "$WINDOW" "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.7
}

# The median ms from a host pointer move to the frame that shows it: one
# xdotool, started before and fed line by line, so its own start is not
# counted; the program's trace dates each frame by the wall clock.
input_latency() {
  local lats=() i before frames x
  rm -f "$WORK/moves" && mkfifo "$WORK/moves"
  xdotool - < "$WORK/moves" &
  exec 7> "$WORK/moves"
  sleep 0.5
  for i in 1 2 3 4 5; do
    x=$((300 + 40 * (i % 2)))
    frames=$(wc -l < "$WORK/trace.txt")
    before=$EPOCHREALTIME
    echo "mousemove --window $WINDOW $x $x" >&7
    sleep 1
    lats+=("$(tail -n +"$((frames + 1))" "$WORK/trace.txt" | awk -v b="$before" \
      '$1 == "frame" { gsub(/[()]/, "", $6); printf "%.1f", $6 - b * 1000; found = 1; exit } END { if (!found) print "none" }')")
  done
  exec 7>&-
  wait $!
  printf '%s\n' "${lats[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[3] }'
}

status=0
hz=$(getconf CLK_TCK)
for state in $STATES; do
  rm -f "$WORK/frames.txt"
  audio=()
  [ "$state" = beep ] && audio=(SDL_AUDIODRIVER=dummy)
  (cd "$WORK" && exec env -u KIRV_DISPLAY KIRV_SCALE=1 "${audio[@]}" KIRV_FIRST_FRAME_LOG="$WORK/frames.txt" \
     KIRV_TRACE_FRAMES=1 ./kirvanto > /dev/null 2> "$WORK/trace.txt") &
  EDITOR_PID=$!
  for _ in $(seq 200); do grep -q '^ready' "$WORK/frames.txt" 2>/dev/null && break; sleep 0.05; done
  grep -q '^ready' "$WORK/frames.txt" 2>/dev/null || fail "the editor did not come up"
  WINDOW=$(timeout 10 xdotool search --sync --pid "$EDITOR_PID" | head -1)
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null
  case "$state" in
    main) ;;
    menu) click 90 15 ;;                    # "File"
    quit) click 580 15 ;;                   # "Quit": "Quit ?"
    chooser) click 90 15; click 85 49 ;;    # "File", "Load"
    picker) click 312 15 ;;                 # "Sym"
    rotation) click 312 15; click 30 30 ;;  # "Sym", the first symbol
    beep) click 580 15; click 295 245 ;;    # "Quit ?" beeps; "No" goes back to the main loop
    prompt) click 147 15 ;;                 # "Text": the prompt's cursor blinks
  esac
  sleep "$SETTLE"
  kill -0 "$EDITOR_PID" 2>/dev/null || fail "$state: the editor ended"
  w0=$(switches) t0=$(ticks) r0=$(runtime_ns) s0=$(date +%s.%N)
  sleep "$SECONDS_IDLE"
  w1=$(switches) t1=$(ticks) r1=$(runtime_ns) s1=$(date +%s.%N)
  threads=$(ls /proc/"$EDITOR_PID"/task | wc -l)
  kill -0 "$EDITOR_PID" 2>/dev/null || fail "$state: the editor ended while idle"
  title=$(xdotool getwindowname "$WINDOW")
  latency=""
  case "$state" in main | chooser | picker | rotation) latency=$(input_latency) ;; esac
  stop_editor
  read -r wakes pct pctns < <(awk -v w="$((w1 - w0))" -v t="$((t1 - t0))" -v hz="$hz" -v r="$((r1 - r0))" \
    -v a="$s0" -v b="$s1" 'BEGIN { d = b - a; printf "%.2f %.3f %.4f\n", w / d, 100 * t / hz / d, 100 * r / 1e9 / d }')
  printf 'idle_cpu: %-8s %6s wake-ups/s, %s%% of a core by stat (%d ticks), %s%% by schedstat, %d thread(s), over %s s%s (title "%s")\n' \
    "$state" "$wakes" "$pct" "$((t1 - t0))" "$pctns" "$threads" "$SECONDS_IDLE" \
    "${latency:+, input shown after $latency ms}" "$title"
  [ "$state" = prompt ] && continue   # it moves: its figures are for the record
  # The CPU target is judged by schedstat's nanoseconds: one tick of stat
  # (10 ms, charged to whoever runs when the tick comes) is already 0.05 %
  # of 20 s, so stat cannot tell an editor that ran 1 ms from one that ran 10.
  awk -v w="$wakes" -v q="$pctns" -v l="${latency:-0}" \
    'BEGIN { exit !(w <= 2 && q < 0.05 && l != "none" && l < 5) }' ||
    { echo "idle_cpu: $state is above the targets (2 wake-ups a second, 0.05 % of a core, 5 ms)" >&2; status=1; }
done
exit $status
