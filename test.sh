#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test and every fuzz target over its corpus. Exits non-zero on any failure. Arguments go
# to ctest: ./test.sh -R Puzzle runs the tests whose names match, ./test.sh -L unit one label
# (unit, end-to-end, real-display, fuzz-corpus), ./test.sh -LE real-display all but one.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh test
cmake --preset asan > /dev/null
cmake --build --preset asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks inside the system libraries SDL loads (X, the session bus) are not ours to mend.
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan_system_libraries.supp
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# A test that hangs is ended after 25 minutes, not left to the CI run's own limit.
ctest --test-dir build/asan --output-on-failure --timeout 1500 -j"$(nproc)" "$@"
