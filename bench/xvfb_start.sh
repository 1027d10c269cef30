# Sourced by the window benchmarks: starts a private Xvfb server for the
# directory $WORK (made by the caller), sets XVFB_PID and exports DISPLAY.
# The caller's `fail` reports a server that does not come up. -noreset: an
# Xvfb whose last client left starts afresh (its keymap compiled anew) and
# holds up the next one for 30-60 ms; a desktop's server, with its other
# clients, never does that between two starts of the editor.
exec 5> "$WORK/display"
Xvfb -displayfd 5 -noreset -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
[ -s "$WORK/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$WORK/display")"
