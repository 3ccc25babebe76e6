#!/usr/bin/env bash
# Builds, then runs every benchmark and the soaks under a virtual X display; the outputs go to bench-results/
# in the build directory (the soaks' samples as soak.csv, soak-keep-health.csv and drawn-soak.csv).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build
cmake --build build -j"$(nproc)"
cd build
mkdir -p bench-results
export SDL_AUDIODRIVER=dummy
xvfb() { xvfb-run -a -s '-screen 0 1024x768x24 -noreset' "$@"; }
xvfb ./bench/frame/bench_frame | tee bench-results/frame.txt
xvfb ./bench/game/bench_game --benchmark_repetitions=10 | tee bench-results/game.txt
xvfb ./bench/startup/bench_startup 20 | tee bench-results/startup.txt
xvfb ./bench/soak/pelmo_soak --jobs 8 --csv bench-results/soak.csv | tee bench-results/soak.txt
xvfb ./bench/soak/pelmo_soak --jobs 8 --keep-health --csv bench-results/soak-keep-health.csv |
  tee bench-results/soak-keep-health.txt
# Two cores for both drawn scenes: llvmpipe starts a thread for every core it may use.
xvfb taskset -c 0,1 ./bench/soak/pelmo_drawn_soak --csv bench-results/drawn-soak.csv |
  tee bench-results/drawn-soak.txt
