#!/usr/bin/env bash
# Builds and runs every benchmark (ours beside the peer library) in one run, each repeated
# (QG_BENCH_REPETITIONS, 5 by default) so that medians are compared, then prints one table:
# every pair's ours / peer ratio with its goal, and the frame times.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh bench
cmake --preset bench > /dev/null
cmake --build --preset bench
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
export QG_BENCH_SUMMARY=$summary
repetitions=${QG_BENCH_REPETITIONS:-5}
status=0
for b in build/bench/bench/bench_*; do
  [ -x "$b" ] || continue
  "$b" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true "$@" || status=1
done
echo
echo "Summary: medians of $repetitions repetitions"
cat "$summary"
exit $status
