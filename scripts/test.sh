#!/usr/bin/env bash
# Sets up, checks the formatting, builds, makes the default data and runs the whole test suite under a
# virtual X display: the unit and game tests, each test program again run whole and shuffled, then the same
# suite with AddressSanitizer and UndefinedBehaviorSanitizer and a leak check of a scripted game run, then
# each fuzz target for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$(./scripts/check-clean.sh --state)
./scripts/install-deps.sh
./scripts/check-format.sh
./scripts/check-layers.sh
# Warnings are errors here, so that none slips in unseen among the build's lines.
cmake -S . -B build -DPELMO_WERROR=ON
cmake --build build -j"$(nproc)"
xvfb-run -a -s '-screen 0 1024x768x24 -noreset' \
  ctest --test-dir build -j"$(nproc)" --output-on-failure --timeout 600
# Each test program once more, run whole in a shuffled order, so a fixture that leaks state fails here.
xvfb-run -a -s '-screen 0 1024x768x24 -noreset' ./scripts/test-whole.sh build
./scripts/sanitize.sh -DPELMO_WERROR=ON
./scripts/fuzz.sh 60
./scripts/check-clean.sh "$checkout"
