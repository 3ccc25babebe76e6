#!/usr/bin/env bash
# Builds the game, its tools and its tests with AddressSanitizer and UndefinedBehaviorSanitizer (clang),
# runs the whole test suite in that build, then checks a scripted run of the real game for leaks.
# Uses the default data of build/ (run scripts/test.sh, or build build/, first). Arguments go to CMake's
# configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
xvfb=(xvfb-run -a -s '-screen 0 1024x768x24 -noreset')

CC=clang CXX=clang++ cmake -S . -B build-asan -DPELMO_SANITIZE=ON -DPELMO_BUILD_DATA=OFF "$@"
cmake --build build-asan -j"$(nproc)"
ln -sfn "$root/build/Data" build-asan/Data

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/tests/leak/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Mesa unloads its driver at exit, before the leak check runs; keeping it mapped lets its frames be named.
preload=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so

"${xvfb[@]}" env LD_PRELOAD=$preload SDL_AUDIODRIVER=dummy \
  ctest --test-dir build-asan -j"$(nproc)" --output-on-failure --timeout 900
echo "leak check of a scripted game run"
"${xvfb[@]}" env LD_PRELOAD=$preload SDL_AUDIODRIVER=dummy tests/leak/game_run.sh build-asan
echo "leak check passed"
