#!/usr/bin/env bash
# Builds and runs every benchmark (ours beside the peer library) in one run.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQG_TESTS=OFF -DQG_BENCH=ON
cmake --build build/bench
for b in build/bench/bench/bench_*; do
  [ -x "$b" ] && "$b" "$@"
done
