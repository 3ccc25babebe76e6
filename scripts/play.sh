#!/usr/bin/env bash
# Sets up, builds, makes the default data and starts the game; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build
cmake --build build -j"$(nproc)"
cd build
exec ./pelmo "$@"
