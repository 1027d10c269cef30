#!/usr/bin/env bash
# The editor in a real SDL window under Xvfb: its start-up screen, its text
# prompt with typed keys and its "Quit ?" box are the same pixels as the
# headless snapshots, the host pointer's moves move the editor's pointer
# (which sits under it), and two clicks (Quit, then Yes) end it with exit
# code 0.
#   bash xvfb_window.sh BUILD_DIR [SOURCE_DIR]
set -u
BUILD_DIR=$(cd "${1:?usage: xvfb_window.sh BUILD_DIR}" && pwd)
DIST="$BUILD_DIR/dist"

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb xdotool xwd convert compare; do
  command -v "$tool" >/dev/null 2>&1 ||
    fail "$tool is missing: install xvfb, xdotool, x11-apps and imagemagick"
done
[ -x "$DIST/kirvanto" ] || fail "no $DIST/kirvanto (build the dist target first)"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kirv-xvfb-XXXXXX")
XVFB_PID=""
EDITOR_PID=""
cleanup() {
  [ -n "$EDITOR_PID" ] && kill "$EDITOR_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# ---- The headless reference pictures ---------------------------------------------
mkdir "$WORK/headless" "$WORK/window"
cp -r "$DIST"/. "$WORK/headless/"
cp -r "$DIST"/. "$WORK/window/"
cat > "$WORK/script.txt" <<'SCRIPT'
wait 1000
snap start.png
move 140 15
wait 300
snap moved.png
click left
wait 500
type R1
wait 500
snap text.png
key Esc
wait 500
click left 580 15
wait 500
snap quit.png
click left 295 215
wait 500
SCRIPT
(cd "$WORK/headless" && KIRV_DISPLAY=headless KIRV_SCRIPT="$WORK/script.txt" timeout 60 ./kirvanto) ||
  fail "the headless run did not end with exit code 0"
for f in start moved text quit; do [ -f "$WORK/headless/$f.png" ] || fail "no headless snapshot $f.png"; done

# ---- A server of our own ------------------------------------------------------------
exec 5> "$WORK/display"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp > "$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
[ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
export DISPLAY=":$(head -1 "$WORK/display")"

# ---- The editor in a window at scale 1 --------------------------------------------------
(cd "$WORK/window" && exec env -u KIRV_DISPLAY KIRV_SCALE=1 KIRV_FIRST_FRAME_LOG="$WORK/frames.txt" \
   ./kirvanto > "$WORK/out.txt" 2> "$WORK/err.txt") &
EDITOR_PID=$!
for _ in $(seq 200); do grep -q '^ready' "$WORK/frames.txt" 2>/dev/null && break; sleep 0.05; done
grep -q '^ready' "$WORK/frames.txt" 2>/dev/null || fail "the editor showed no start-up screen: $(cat "$WORK/err.txt")"
WINDOW=$(timeout 10 xdotool search --sync --pid "$EDITOR_PID" | head -1)
[ -n "$WINDOW" ] || fail "no window of the editor"

# Waits until the window shows exactly the picture $1 (a few seconds at most).
shows() {
  local diff=""
  for _ in $(seq 50); do
    xwd -silent -id "$WINDOW" | convert xwd:- "$WORK/shot.png" 2>/dev/null &&
      diff=$(compare -metric AE "$WORK/shot.png" "$1" null: 2>&1) && [ "$diff" = "0" ] && return 0
    sleep 0.1
  done
  cp "$WORK/shot.png" "$BUILD_DIR/xvfb_window-ACTUAL.png" 2>/dev/null
  echo "differing pixels: $diff (the window is in $BUILD_DIR/xvfb_window-ACTUAL.png)" >&2
  return 1
}

shows "$WORK/headless/start.png" || fail "the start-up screen differs from the headless snapshot"

# The start put the host pointer under the editor's pointer at (320, 100):
# "Text" at (140, 15) is 180 left, 85 up.
timeout 10 xdotool windowfocus --sync "$WINDOW" || fail "cannot focus the window"
sleep 0.3
xdotool mousemove_relative -- -90 -40
xdotool mousemove_relative -- -90 -45
shows "$WORK/headless/moved.png" || fail "the pointer did not follow the host pointer's motion to (140, 15)"
xdotool click 1
sleep 0.5
xdotool type --delay 100 R1     # Shift+r and 1 on the host keyboard
shows "$WORK/headless/text.png" || fail "the text prompt with \"R1\" differs from the headless snapshot"
xdotool key Escape
sleep 0.5
# After "Text" the pointer is at (320, 240): "Quit" at (580, 15) is 260 right, 225 up.
xdotool mousemove_relative -- 130 -110
xdotool mousemove_relative -- 130 -115
sleep 0.3
xdotool click 1
shows "$WORK/headless/quit.png" || fail "the \"Quit ?\" box differs from the headless snapshot"
# The box puts the pointer on "Yes".
xdotool click 1

for _ in $(seq 100); do kill -0 "$EDITOR_PID" 2>/dev/null || break; sleep 0.05; done
kill -0 "$EDITOR_PID" 2>/dev/null && fail "the editor is still running after Quit, Yes"
wait "$EDITOR_PID"
code=$?
EDITOR_PID=""
[ "$code" = 0 ] || fail "exit code $code, expected 0: $(cat "$WORK/err.txt")"
echo "PASS: the window shows the headless pictures; keys and motion arrive; Quit, Yes ends with 0"
