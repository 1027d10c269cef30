#!/usr/bin/env bash
# The editor's pointer and the host pointer in a real SDL window under Xvfb:
# by default the editor's pointer sits under the host pointer wherever xdotool
# puts it (scales 1, 2 and 3, and a resized, letterboxed window), the
# program's own placing of its pointer (the text prompt's end) moves the host
# pointer, and the placement mode's limits hold both. With
# KIRV_MOUSE=captured the motion is relative while captured, the title says
# how to release it, Ctrl+Alt releases it and a click captures it again
# without reaching the program. Each state is checked against the headless
# snapshot of the same moves. The title names the drawing, its unsaved
# changes and the symbol under the pointer in the picker.
#   bash xvfb_pointer.sh BUILD_DIR [SOURCE_DIR]
set -u
BUILD_DIR=$(cd "${1:?usage: xvfb_pointer.sh BUILD_DIR}" && pwd)
DIST="$BUILD_DIR/dist"

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb xdotool xwd convert compare; do
  command -v "$tool" >/dev/null 2>&1 ||
    fail "$tool is missing: install xvfb, xdotool, x11-apps and imagemagick"
done
[ -x "$DIST/kirvanto" ] || fail "no $DIST/kirvanto (build the dist target first)"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kirv-pointer-XXXXXX")
XVFB_PID="" EDITOR_PID=""
stop_editor() {
  [ -n "$EDITOR_PID" ] && kill "$EDITOR_PID" 2>/dev/null && wait "$EDITOR_PID" 2>/dev/null
  EDITOR_PID=""
}
cleanup() {
  stop_editor
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# ---- The headless reference pictures ---------------------------------------------
headless() {   # NAME: runs $WORK/NAME.txt in a copy of the distribution
  mkdir "$WORK/$1" && cp -r "$DIST"/. "$WORK/$1/"
  (cd "$WORK/$1" && KIRV_DISPLAY=headless KIRV_SCRIPT="$WORK/$1.txt" timeout 60 ./kirvanto) ||
    fail "the headless run $1 did not end with exit code 0"
}
cat > "$WORK/moves.txt" <<'SCRIPT'
wait 1000
move 200 15
wait 300
snap bar.png
move 413 301
wait 300
snap area.png
end
SCRIPT
# A 12-character label: placement limits the pointer to x 565 (639 - 74).
cat > "$WORK/label.txt" <<'SCRIPT'
wait 1000
move 140 15
wait 300
click left
wait 500
type ABCDEFGHIJKL
wait 2500
key Enter
wait 1000
move 620 300
wait 300
snap held.png
end
SCRIPT
headless moves
headless label
for f in moves/bar moves/area label/held; do [ -f "$WORK/$f.png" ] || fail "no headless snapshot $f.png"; done

# ---- A server of our own, large enough for scale 3 ------------------------------------
exec 5> "$WORK/display"
Xvfb -displayfd 5 -screen 0 2048x1600x24 -nolisten tcp > "$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
[ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
export DISPLAY=":$(head -1 "$WORK/display")"
mkdir "$WORK/window" && cp -r "$DIST"/. "$WORK/window/"

WINDOW=""
start_editor() {   # ENV...: the editor in a window, focused, its start-up screen shown
  rm -f "$WORK/frames.txt"
  (cd "$WORK/window" && exec env -u KIRV_DISPLAY KIRV_FIRST_FRAME_LOG="$WORK/frames.txt" "$@" \
     ./kirvanto > /dev/null 2> "$WORK/err.txt") &
  EDITOR_PID=$!
  for _ in $(seq 200); do grep -q '^ready' "$WORK/frames.txt" 2>/dev/null && break; sleep 0.05; done
  grep -q '^ready' "$WORK/frames.txt" 2>/dev/null || fail "the editor showed no start-up screen: $(cat "$WORK/err.txt")"
  WINDOW=$(timeout 10 xdotool search --sync --pid "$EDITOR_PID" | head -1)
  [ -n "$WINDOW" ] || fail "no window of the editor"
  timeout 10 xdotool windowfocus --sync "$WINDOW" || fail "cannot focus the window"
  sleep 0.3
}

# Waits until the window shows exactly the picture $1 (a few seconds at most).
shows() {
  local diff=""
  for _ in $(seq 40); do
    xwd -silent -id "$WINDOW" | convert xwd:- "$WORK/shot.png" 2>/dev/null &&
      diff=$(compare -metric AE "$WORK/shot.png" "$1" null: 2>&1) && [ "$diff" = "0" ] && return 0
    sleep 0.1
  done
  cp "$WORK/shot.png" "$BUILD_DIR/xvfb_pointer-ACTUAL.png" 2>/dev/null
  cp "$1" "$BUILD_DIR/xvfb_pointer-EXPECTED.png" 2>/dev/null
  echo "differing pixels: $diff (the window is in $BUILD_DIR/xvfb_pointer-ACTUAL.png)" >&2
  return 1
}

# The reference $1 as the window shows it at scale $2, into $3.
scaled() { convert "$1" -sample "$((640 * $2))x$((480 * $2))!" "$3"; }

host_at() {   # prints the host pointer's position in the window
  local x y
  eval "$(xdotool getmouselocation --shell)"
  eval "$(xdotool getwindowgeometry --shell "$WINDOW" | sed 's/^/W/')"
  echo "$((X - WX)) $((Y - WY))"
}

# ---- Absolute: the editor's pointer under the host pointer ---------------------------
for s in 1 2 3; do
  start_editor KIRV_SCALE=$s
  scaled "$WORK/moves/bar.png" $s "$WORK/bar-$s.png"
  scaled "$WORK/moves/area.png" $s "$WORK/area-$s.png"
  # Anywhere in the host pixels of a screen pixel: its first, then its last.
  xdotool mousemove --window "$WINDOW" $((200 * s)) $((15 * s + s - 1))
  shows "$WORK/bar-$s.png" || fail "scale $s: the pointer is not under the host pointer at (200, 15)"
  xdotool mousemove --window "$WINDOW" $((413 * s + s - 1)) $((301 * s))
  shows "$WORK/area-$s.png" || fail "scale $s: the pointer is not under the host pointer at (413, 301)"
  stop_editor
done

# A window resized to 1024x900: the screen at 1.6 times, 66 black rows above.
start_editor KIRV_SCALE=1
xdotool windowsize --sync "$WINDOW" 1024 900
sleep 0.5
boxed() {
  convert -size 1024x900 xc:black \( "$1" -sample '1024x768!' \) -geometry +0+66 -composite "$2"
}
boxed "$WORK/moves/bar.png" "$WORK/bar-box.png"
boxed "$WORK/moves/area.png" "$WORK/area-box.png"
# Screen pixel x shows on the window columns i with int((i + 0.5) * 0.625) = x.
xdotool mousemove --window "$WINDOW" 320 $((66 + 24))
shows "$WORK/bar-box.png" || fail "letterboxed: the pointer is not under the host pointer at (200, 15)"
xdotool mousemove --window "$WINDOW" 661 $((66 + 482))
shows "$WORK/area-box.png" || fail "letterboxed: the pointer is not under the host pointer at (413, 301)"
stop_editor

# ---- The program moves the host pointer; the limits hold it --------------------------
start_editor KIRV_SCALE=2
xdotool mousemove --window "$WINDOW" $((140 * 2)) $((15 * 2))
sleep 0.3
xdotool click 1
sleep 0.5
xdotool type --delay 150 ABCDEFGHIJKL
sleep 0.5
xdotool key Return
sleep 0.5
# The prompt ends with the pointer at (320, 240): the host pointer is there too.
[ "$(host_at)" = "641 481" ] || fail "the end of the text prompt left the host pointer at $(host_at), not at (320, 240)"
xdotool mousemove --window "$WINDOW" $((620 * 2)) $((300 * 2))
scaled "$WORK/label/held.png" 2 "$WORK/held-2.png"
shows "$WORK/held-2.png" || fail "the label's placement limit did not hold the pointer at x 565"
sleep 0.3
[ "$(host_at)" = "1131 601" ] || fail "the host pointer is at $(host_at), not held at the limit (565, 300)"

# ---- The title: the drawing, its changes, the symbol under the pointer ---------------
title_is() {   # waits for the window's title to be $1 (a sanitizer build draws slowly)
  local t=""
  for _ in $(seq 100); do t=$(xdotool getwindowname "$WINDOW"); [ "$t" = "$1" ] && return 0; sleep 0.1; done
  fail "the title is \"$t\", not \"$1\" ($2)"
}
title_is "KIRV - None" "an unchanged drawing without a name"
xdotool click 1   # places the label
title_is "KIRV - None *" "a label placed"
xdotool mousemove --window "$WINDOW" $((310 * 2)) $((15 * 2))
sleep 0.3
# The sanitizer build is too slow for the picker's pointer-driven title under
# Xvfb; the title's rules are also covered by tests/editor_shell/window_title_test.cpp.
if grep -q '^KIRV_SANITIZE:BOOL=ON' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null; then
  echo "skipping the picker's title in the sanitizer build"
else
xdotool click 1   # "Sym"
# The title follows the pointer once the picker is open: move until it names the symbol.
for _ in $(seq 50); do
  xdotool mousemove --window "$WINDOW" $((30 * 2)) $((31 * 2)); sleep 0.1
  xdotool mousemove --window "$WINDOW" $((30 * 2)) $((30 * 2)); sleep 0.1
  [ "$(xdotool getwindowname "$WINDOW")" = "KIRV - 1 RES" ] && break
done
title_is "KIRV - 1 RES" "the pointer over the picker's first symbol"
xdotool mousemove --window "$WINDOW" $((620 * 2)) $((30 * 2))
title_is "KIRV - None *" "the pointer over no symbol"
xdotool click 3   # leaves the picker
sleep 0.5
title_is "KIRV - None *" "back from the picker"
fi
stop_editor

# ---- Captured: relative motion, the release key, the click that captures -----------
start_editor KIRV_SCALE=1 KIRV_MOUSE=captured
title=$(xdotool getwindowname "$WINDOW")
[ "$title" = "KIRV - None (Ctrl+Alt releases the mouse)" ] || fail "captured, the title \"$title\" does not name the release key"
# The pointer starts at (320, 100); (200, 15) is 120 left and 85 up.
xdotool mousemove_relative -- -60 -40
xdotool mousemove_relative -- -60 -45
shows "$WORK/moves/bar.png" || fail "captured: relative motion did not bring the pointer to (200, 15)"
xdotool key ctrl+alt
sleep 0.3
title=$(xdotool getwindowname "$WINDOW")
[ "$title" = "KIRV - None" ] || fail "released, the title says \"$title\""
xdotool mousemove --window "$WINDOW" 400 400
sleep 0.3
shows "$WORK/moves/bar.png" || fail "released: the host pointer still moved the editor's pointer"
# This click on "Undo" captures the mouse and is not the program's.
xdotool click 1
sleep 0.3
title=$(xdotool getwindowname "$WINDOW")
case "$title" in *"Ctrl+Alt releases the mouse"*) ;; *) fail "the click did not capture the mouse again: \"$title\"" ;; esac
shows "$WORK/moves/bar.png" || fail "the click that captured the mouse reached the program"
stop_editor

echo "PASS: the pointer follows the host pointer at scales 1-3 and letterboxed, the program's moves and limits move the host pointer, the title follows the drawing and the picker, captured mode and its release key work"
