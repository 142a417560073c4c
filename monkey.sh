#!/usr/bin/env bash
# ./monkey.sh SECONDS [SEED]: random play of the real program (the sanitizer build) for SECONDS
# on an X server of its own, as the CI's short run does; prints its figures at the end.
set -euo pipefail
cd "$(dirname "$0")"
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 SECONDS [SEED]"; exit 2; }
./tools/install-deps.sh test
cmake --preset asan > /dev/null
cmake --build --preset asan --target test_game_program
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan_system_libraries.supp
export QG_MONKEY_SECONDS="$1"
[ $# -eq 2 ] && export QG_MONKEY_SEED="$2"
exec build/asan/tests/game/program/test_game_program --gtest_filter=Monkey.*
