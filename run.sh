#!/usr/bin/env bash
# Installs what is missing, builds Release, lays out the program folder and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQG_TESTS=OFF
cmake --build build/release
exec build/release/program/mossbrook "$@"
