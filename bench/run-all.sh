#!/bin/bash
# Runs every benchmark program (bench_*) found in the build directory $1.
set -u
build=${1:-build}
status=0
found=0
for b in "$build"/bench/bench_* "$build"/bench_*; do
  [ -x "$b" ] && [ -f "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  "$b" || status=1
done
# The whole-process figures: krvexport; the window figures: idle processor
# time, time to the first frame, time to quit; and the browser build's
# (when build-web/ is there): size, page load, idle tab.
scripts=(export_time.sh idle_cpu.sh startup_time.sh quit_time.sh)
[ -f "$(dirname "$0")/../build-web/index.html" ] && scripts+=(web_size.sh web_load.sh web_idle_cpu.sh)
for name in "${scripts[@]}"; do
  echo "== $name"
  if [ "$name" = web_size.sh ]; then bash "$(dirname "$0")/$name" || status=1
  else bash "$(dirname "$0")/$name" "$build" || status=1
  fi
done
if [ $found = 0 ]; then
  echo "no bench_* programs in $build (is Google Benchmark installed?)" >&2
  exit 1
fi
exit $status
