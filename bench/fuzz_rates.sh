#!/usr/bin/env bash
# Executions a second of every libFuzzer target of a clang build with
# -DKIRV_FUZZ=ON (fuzz/README.md), each run alone on one core for SECONDS
# (default 10) from its seeds into a fresh corpus, with the sanitizers the
# build gives it. bench_fuzz_targets measures the same entry points
# without libFuzzer in any build. CORE (default 0) names the core; SEED
# (default 1) libFuzzer's random seed, so that two builds meet the same
# mutations and a run can be repeated. A run
# that an input makes fail stops there: its rate is up to that input,
# which is kept beside the message.
#   bash bench/fuzz_rates.sh BUILD_FUZZ_DIR [SECONDS]
set -u
BUILD=$(cd "${1:?usage: fuzz_rates.sh BUILD_FUZZ_DIR [SECONDS]}" && pwd)
SECONDS_EACH=${2:-10}
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kirv-fuzz-rates-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
status=0
found=0
for program in "$BUILD"/fuzz/fuzz_*; do
  [ -x "$program" ] || continue
  found=1
  name=${program##*/fuzz_}
  mkdir -p "$WORK/$name"
  seeds=()
  [ -d "$SOURCE/fuzz/seeds/$name" ] && seeds=("$SOURCE/fuzz/seeds/$name")
  out=$(taskset -c "${CORE:-0}" "$program" -max_total_time="$SECONDS_EACH" -seed="${SEED:-1}" -rss_limit_mb=2048 -print_final_stats=1 \
          -artifact_prefix="${TMPDIR:-/tmp}/kirv-fuzz-$name-" "$WORK/$name" "${seeds[@]}" 2>&1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' <<<"$out")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' <<<"$out")
  if [ -z "$rate" ]; then
    echo "$name: no rate ($(tail -1 <<<"$out"))"
    status=1
  else
    printf '%-16s %8s exec/s  %10s runs in %ss\n' "$name" "$rate" "$runs" "$SECONDS_EACH"
    failed=$(sed -n "s/.*Test unit written to //p" <<<"$out")
    [ -n "$failed" ] && { echo "  stopped by a failing input, kept as $failed"; status=1; }
  fi
done
[ $found = 1 ] || { echo "no fuzz_* programs in $BUILD/fuzz (configure with clang and -DKIRV_FUZZ=ON)" >&2; exit 1; }
exit $status
