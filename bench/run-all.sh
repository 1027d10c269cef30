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
# The whole-process figures: krvexport; and the window figures: idle processor
# time, time to the first frame, time to quit.
for s in "$(dirname "$0")"/export_time.sh "$(dirname "$0")"/idle_cpu.sh "$(dirname "$0")"/startup_time.sh "$(dirname "$0")"/quit_time.sh; do
  echo "== $(basename "$s")"
  bash "$s" "$build" || status=1
done
if [ $found = 0 ]; then
  echo "no bench_* programs in $build (is Google Benchmark installed?)" >&2
  exit 1
fi
exit $status
