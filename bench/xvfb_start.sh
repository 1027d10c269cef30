# Sourced by the window benchmarks: starts a private Xvfb server for the
# directory $WORK (made by the caller), sets XVFB_PID and exports DISPLAY.
# The caller's `fail` reports a server that does not come up.
exec 5> "$WORK/display"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
[ -s "$WORK/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$WORK/display")"
