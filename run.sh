#!/usr/bin/env bash
# Installs what is missing, builds Release, lays out the program folder and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh game
cmake --preset release > /dev/null
cmake --build --preset release
exec build/release/program/mossbrook "$@"
