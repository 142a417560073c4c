#!/usr/bin/env bash
# ./fuzz.sh TARGET SECONDS: runs one fuzz target under libFuzzer, growing its corpus.
set -euo pipefail
cd "$(dirname "$0")"
[ $# -eq 2 ] || { echo "usage: $0 TARGET SECONDS (targets: $(ls fuzz/*.cpp | xargs -n1 basename | sed 's/\.cpp$//' | tr '\n' ' '))"; exit 2; }
./tools/install-deps.sh clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQG_SANITIZE=ON -DQG_LIBFUZZER=ON
cmake --build build/fuzz --target "fuzz_$1"
mkdir -p "fuzz/corpus/$1" build/fuzz/new-corpus/"$1"
build/fuzz/fuzz/"fuzz_$1" -max_total_time="$2" build/fuzz/new-corpus/"$1" "fuzz/corpus/$1"
