#!/usr/bin/env bash
# ./fuzz.sh TARGET SECONDS: runs one fuzz target under libFuzzer, growing its corpus.
# ./fuzz.sh all SECONDS [JOBS]: runs every target for SECONDS each, JOBS at a time (1 unless
#   given), and prints a line per target: inputs run, inputs a second, coverage, findings.
# ./fuzz.sh merge TARGET FOLDER...: adds to fuzz/corpus/TARGET the inputs of the folders that
#   reach code its corpus does not (libFuzzer's merge).
# New inputs go to build/fuzz/new-corpus/TARGET, findings to build/fuzz/findings/TARGET.
set -euo pipefail
cd "$(dirname "$0")"
targets() { ls fuzz/*.cpp | xargs -n1 basename | sed 's/\.cpp$//'; }
usage() { echo "usage: $0 TARGET SECONDS | all SECONDS [JOBS] | merge TARGET FOLDER... (targets: $(targets | tr '\n' ' '))"; exit 2; }
[ $# -ge 2 ] || usage

build() {
  ./tools/install-deps.sh test clang libclang-rt-14-dev
  cmake --preset fuzz > /dev/null
  cmake --build --preset fuzz --target "$@"
}

# run TARGET SECONDS LOG: one libFuzzer run, its output in LOG.
run() {
  local target=$1 seconds=$2 log=$3
  mkdir -p "fuzz/corpus/$target" "build/fuzz/new-corpus/$target" "build/fuzz/findings/$target"
  set +e
  build/fuzz/fuzz/"fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/findings/$target/" "build/fuzz/new-corpus/$target" "fuzz/corpus/$target" \
    > "$log" 2>&1
  local status=$?
  set -e
  return $status
}

# report TARGET LOG STATUS: the target's line.
report() {
  local target=$1 log=$2 status=$3
  local inputs rate cov findings
  inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  findings=$(find "build/fuzz/findings/$target" -type f | wc -l)
  [ "$status" -eq 0 ] || [ "$findings" -gt 0 ] || findings="1 (exit $status, see $log)"
  printf '%-22s %12s inputs %8s/s  cov %6s  findings %s\n' "$target" "${inputs:-?}" "${rate:-?}" "${cov:-?}" "$findings"
}

case "$1" in
all)
  seconds=$2 jobs=${3:-1}
  mapfile -t all < <(targets)
  build $(printf 'fuzz_%s ' "${all[@]}")
  mkdir -p build/fuzz/logs
  running=0
  for target in "${all[@]}"; do
    ( status=0; run "$target" "$seconds" "build/fuzz/logs/$target.log" || status=$?
      report "$target" "build/fuzz/logs/$target.log" "$status" ) &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
  done
  wait
  ;;
merge)
  [ $# -ge 3 ] || usage
  target=$2; shift 2
  build "fuzz_$target"
  mkdir -p "fuzz/corpus/$target"
  build/fuzz/fuzz/"fuzz_$target" -merge=1 "fuzz/corpus/$target" "$@"
  ;;
*)
  [ $# -eq 2 ] || usage
  build "fuzz_$1"
  mkdir -p "fuzz/corpus/$1" build/fuzz/new-corpus/"$1" build/fuzz/findings/"$1"
  build/fuzz/fuzz/"fuzz_$1" -max_total_time="$2" -artifact_prefix="build/fuzz/findings/$1/" \
    build/fuzz/new-corpus/"$1" "fuzz/corpus/$1"
  ;;
esac
