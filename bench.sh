#!/usr/bin/env bash
# Builds the release tree with the benchmarks (build/bench) and runs every benchmark (ours beside the peer
# library, the game's frames and start, the real program exec'd) in one run, each repeated
# (QG_BENCH_REPETITIONS, 5 by default) so that medians are compared, then prints one table: every
# goal with its figure and the spread of the runs. Exits non-zero when any goal is missed or any
# benchmark fails. QG_BENCH_CPUS (e.g. "2,3") pins the runs to those cores.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh bench
cmake --preset bench > /dev/null
cmake --build --preset bench
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
export QG_BENCH_SUMMARY=$summary
repetitions=${QG_BENCH_REPETITIONS:-5}
export QG_BENCH_REPETITIONS=$repetitions
pin=()
[ -n "${QG_BENCH_CPUS:-}" ] && pin=(taskset -c "$QG_BENCH_CPUS")
status=0
for b in build/bench/bench/bench_*; do
  [ -x "$b" ] || continue
  "${pin[@]}" "$b" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true "$@" || status=1
done
echo
echo "Summary: medians of $repetitions repetitions (+- the spread of the runs)"
cat "$summary"
[ $status -eq 0 ] && echo "every goal met" || echo "GOALS MISSED OR BENCHMARKS FAILED"
exit $status
