#!/usr/bin/env bash
# The editor's pointer and the host pointer in a real SDL window under Xvfb,
# as a table of steps (below): by default the editor's pointer sits under the
# host pointer wherever xdotool puts it (scales 1, 2 and 3, and a resized,
# letterboxed window); where the program places its pointer (the end of the
# text prompt, the picker, a menu, the rotation dialog) the host pointer goes
# too, and the limits of placement mode and of a dialog hold both. The title
# names the drawing, its unsaved changes and, in the picker and the rotation
# dialog, the symbol under the pointer. With KIRV_MOUSE=captured the motion
# is relative (half a screen pixel a move adds up, nothing is lost when the
# host pointer is brought back to the middle), the title names the release
# key, Ctrl+Alt releases the mouse and the click that captures it again does
# not reach the program. Pictures are checked against headless snapshots of
# the same pointer positions. Every check polls until a deadline, so a slow
# (sanitizer) build takes longer but checks the same.
#   bash xvfb_pointer.sh BUILD_DIR [SOURCE_DIR]
set -u
BUILD_DIR=$(cd "${1:?usage: xvfb_pointer.sh BUILD_DIR}" && pwd)
DIST="$BUILD_DIR/dist"
DEADLINE=${KIRV_XVFB_DEADLINE:-60}   # seconds a check may take to come true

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
  (cd "$WORK/$1" && KIRV_DISPLAY=headless KIRV_SCRIPT="$WORK/$1.txt" timeout 120 ./kirvanto) ||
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
move 312 15
wait 300
snap sym.png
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
for f in bar area sym held; do cp "$WORK"/*/"$f.png" "$WORK/$f.png" 2>/dev/null || fail "no headless snapshot $f.png"; done

# ---- A server of our own, large enough for scale 3 ------------------------------------
exec 5> "$WORK/display"
Xvfb -displayfd 5 -screen 0 2048x1600x24 -nolisten tcp > "$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
[ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
export DISPLAY=":$(head -1 "$WORK/display")"

# ---- The window and its view ---------------------------------------------------------
WINDOW=""
start_editor() {   # ENV...: a fresh editor in a window, focused, its start-up screen shown
  stop_editor
  rm -rf "$WORK/window" "$WORK/frames.txt" && mkdir "$WORK/window" && cp -r "$DIST"/. "$WORK/window/"
  (cd "$WORK/window" && exec env -u KIRV_DISPLAY KIRV_FIRST_FRAME_LOG="$WORK/frames.txt" "$@" \
     ./kirvanto < /dev/null > /dev/null 2> "$WORK/err.txt") &
  EDITOR_PID=$!
  for _ in $(seq $((DEADLINE * 10))); do grep -q '^ready' "$WORK/frames.txt" 2>/dev/null && break; sleep 0.1; done
  grep -q '^ready' "$WORK/frames.txt" 2>/dev/null || fail "the editor showed no start-up screen: $(cat "$WORK/err.txt")"
  WINDOW=$(timeout 10 xdotool search --sync --pid "$EDITOR_PID" | head -1)
  [ -n "$WINDOW" ] || fail "no window of the editor"
  timeout 10 xdotool windowfocus --sync "$WINDOW" || fail "cannot focus the window"
  sleep 0.3
}

# Where the screen sits in the window now: VX VY VW VH (the backend's rule:
# a whole multiple when it fills three quarters of what fits, else the
# largest size of the same aspect; centred).
view() {
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  read -r VX VY VW VH < <(awk -v W="$WIDTH" -v H="$HEIGHT" 'BEGIN {
    fit = W / 640 < H / 480 ? W / 640 : H / 480; f = int(fit)
    if (fit >= 1 && f / fit >= 0.75) { w = 640 * f; h = 480 * f }
    else if (640 * H == 480 * W) { w = W; h = H }
    else if (640 * H > 480 * W) { w = W; h = int(480 * W / 640) }
    else { h = H; w = int(640 * H / 480) }
    print int((W - w) / 2), int((H - h) / 2), w, h }')
  WIN_W=$WIDTH WIN_H=$HEIGHT
}

# The window position of the middle of screen pixel S along an axis whose
# view starts at START and is SIZE wide for COUNT pixels (nearest sampling).
middle_of() {
  awk -v s="$1" -v start="$2" -v size="$3" -v count="$4" '
    function px(i) { return int((i * inc + int(inc / 2)) / 65536) }
    function first(p,   i) {
      i = int((p * 65536 - int(inc / 2) + inc - 1) / inc); if (i < 0) i = 0
      while (i > 0 && px(i - 1) >= p) i--
      while (i < size && px(i) < p) i++
      return i }
    BEGIN { inc = int(count * 65536 / size); a = first(s); b = first(s + 1); if (b <= a) b = a + 1
            m = a + int((b - a) / 2); if (m > size - 1) m = size - 1; print start + m }'
}
host_pos_of() { view; echo "$(middle_of "$1" "$VX" "$VW" 640) $(middle_of "$2" "$VY" "$VH" 480)"; }
host_now() {
  local X Y WX WY
  eval "$(xdotool getmouselocation --shell)"
  eval "$(xdotool getwindowgeometry --shell "$WINDOW" | sed 's/^/W/')"
  echo "$((X - WX)) $((Y - WY))"
}

# Polls CHECK ARGS... until it holds or the deadline passes.
eventually() {
  local end=$((SECONDS + DEADLINE))
  while :; do
    "$@" && return 0
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.1
  done
}
window_is() {   # PICTURE: the window shows exactly it (the screen at the view, black around)
  xwd -silent -id "$WINDOW" | convert xwd:- "$WORK/shot.png" 2>/dev/null &&
    [ "$(compare -metric AE "$WORK/shot.png" "$1" null: 2>&1)" = "0" ]
}
title_now() { xdotool getwindowname "$WINDOW"; }
title_equals() { [ "$(title_now)" = "$1" ]; }
host_equals() { [ "$(host_now)" = "$1" ]; }

# ---- The steps -------------------------------------------------------------------------
# start ENV...     a fresh editor in a window with these settings
# size W H         the window resized
# at HX HY         the host pointer put at window pixel (HX, HY) (absolutely)
# move X Y         the host pointer put on the middle of screen pixel (X, Y)
# rel DX DY N      the host pointer moved N times by (DX, DY) window pixels
# click | type TEXT | key KEYS    the host's button 1 and keyboard
# shows NAME       the window shows the headless snapshot NAME (in the view)
# host X Y         the host pointer is on screen pixel (X, Y) (its middle)
# title TEXT       the window's title
run_step() {
  local step=$1; shift
  case "$step" in
    start) start_editor "$@" ;;
    size) xdotool windowsize --sync "$WINDOW" "$1" "$2"; sleep 0.3 ;;
    at) xdotool mousemove --window "$WINDOW" "$1" "$2" ;;
    move) xdotool mousemove --window "$WINDOW" $(host_pos_of "$1" "$2") ;;
    rel)
      local moves=() i
      for ((i = 0; i < $3; ++i)); do moves+=(mousemove_relative -- "$1" "$2"); done
      xdotool "${moves[@]}" ;;
    click) sleep 0.2; xdotool click 1; sleep 0.2 ;;
    type) xdotool type --delay 100 "$*" ;;
    key) xdotool key "$@" ;;
    shows)
      view
      convert -size "${WIN_W}x${WIN_H}" xc:black \( "$WORK/$1.png" -sample "${VW}x${VH}!" \) \
        -geometry "+$VX+$VY" -composite "$WORK/want.png"
      eventually window_is "$WORK/want.png" || {
        cp "$WORK/shot.png" "$BUILD_DIR/xvfb_pointer-ACTUAL.png"; cp "$WORK/want.png" "$BUILD_DIR/xvfb_pointer-EXPECTED.png"
        return 1; } ;;
    host)
      local want; want=$(host_pos_of "$1" "$2")
      eventually host_equals "$want" || { echo "the host pointer is at $(host_now), not at $want" >&2; return 1; } ;;
    title) eventually title_equals "$*" || { echo "the title is \"$(title_now)\"" >&2; return 1; } ;;
    *) fail "unknown step $step" ;;
  esac
}

# STEP ARGS [# why]: each step runs in turn; a check that fails names its line.
line_no=0
while IFS= read -r -u 3 line; do
  line_no=$((line_no + 1))
  steps=${line%%#*}
  [ -z "${steps// }" ] && continue
  IFS=';' read -ra parts <<< "$steps"
  for part in "${parts[@]}"; do
    read -ra words <<< "$part"
    [ ${#words[@]} -eq 0 ] && continue
    run_step "${words[@]}" || fail "step ${part# } (line $line_no: $line)"
  done
done 3<<'STEPS'
# Absolutely: the editor's pointer under the host pointer, on the first and
# the last host pixel of a screen pixel.
start KIRV_SCALE=1
at 200 15 ; shows bar
at 413 301 ; shows area
start KIRV_SCALE=2
at 400 31 ; shows bar
at 827 602 ; shows area
start KIRV_SCALE=3
at 600 47 ; shows bar
at 1241 903 ; shows area
size 1024 900        # letterboxed: the screen at 1.6 times, 66 black rows above
at 320 90 ; shows bar
at 661 548 ; shows area
move 147 15 ; click ; key Escape ; host 320 240   # the text prompt's end centres the pointer

# The program places its pointer and sets limits: the host pointer follows.
start KIRV_SCALE=2
title KIRV - None
move 140 15 ; click ; type ABCDEFGHIJKL ; key Return
host 320 240                    # the end of the prompt
move 620 300 ; shows held       # placing a 12-character label: x 565 at most ...
host 565 300                    # ... for the host pointer too
click ; title KIRV - None *     # placed: unsaved
move 90 15 ; click ; host 85 50 # File: the menu puts the pointer on its first choice
move 85 79 ; click ; type AMP ; key Return
title KIRV - AMP                # saved under a name
move 312 15 ; click ; host 300 230 ; title KIRV - 36 CELL   # the picker starts at (300, 230)
move 270 150 ; title KIRV - 25 NPN
move 620 30 ; title KIRV - AMP  # no symbol there
move 270 150 ; title KIRV - 25 NPN ; click
host 275 125 ; title KIRV - 25 NPN   # the rotation dialog
move 10 10 ; host 230 100       # its limits hold the host pointer
move 258 128 ; click ; title KIRV - AMP
move 400 300 ; click ; title KIRV - AMP *

# Captured: relative motion from (320, 100); one host pixel is half a screen
# pixel at scale 2. The release key, and the click that captures again.
start KIRV_SCALE=2 KIRV_MOUSE=captured
title KIRV - None (Ctrl+Alt releases the mouse)
rel -1 -1 16 ; rel 0 -1 154 ; shows sym    # 16 and 170 halves: (312, 15)
rel 40 0 12 ; rel -40 0 12 ; shows sym     # brought back to the middle on the way: nothing lost
key ctrl+alt ; title KIRV - None
at 900 700 ; shows sym          # released: the host pointer is the desktop's
click ; title KIRV - None (Ctrl+Alt releases the mouse)
shows sym                       # the click on "Sym" captured the mouse and opened nothing
STEPS
stop_editor

echo "PASS: the pointer follows the host pointer at scales 1-3 and letterboxed, the program's placing and limits move the host pointer, the title follows the drawing, the picker and the rotation dialog, and captured mode adds up fine motion and releases with Ctrl+Alt"
