#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) and runs each for a bounded time on seeds made from the default data.
# Usage: fuzz.sh [seconds per target, default 60]. Uses build/Data (build build/ first).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
targets=(pack level stored image)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DPELMO_FUZZ=ON -DPELMO_BUILD_DATA=OFF
cmake --build build-fuzz -j"$(nproc)" --target fuzz_seeds "${targets[@]/#/fuzz_}"

# Absolute: each target moves into a scratch directory of its own once it runs.
work=$root/build-fuzz/run
rm -rf "$work/seeds" "$work"/scratch_*
mkdir -p "$work"
build-fuzz/tests/fuzz/fuzz_seeds "$root/build/Data" "$work/seeds"
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/corpus-$t"
  case $t in stored) len=256 ;; level) len=200000 ;; *) len=70000 ;; esac
  (cd "$work" && SDL_AUDIODRIVER=dummy "$root/build-fuzz/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=$len \
     -timeout=10 -print_final_stats=1 "$work/corpus-$t" "$work/seeds/$t" > "$work/fuzz-$t.log" 2>&1) &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  if ! wait "${pids[$i]}"; then
    status=1
    echo "fuzz_${targets[$i]} failed:"
    tail -n 60 "$work/fuzz-${targets[$i]}.log"
  fi
  echo "fuzz_${targets[$i]}: $(grep -E 'stat::number_of_executed_units' "$work/fuzz-${targets[$i]}.log" || echo 'no stats')"
done
exit $status
