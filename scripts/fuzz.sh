#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) and runs them on seeds made from the default data (build/ first).
#
#   fuzz.sh [SECONDS]                    every target at once, one process each, for SECONDS (default 60)
#   fuzz.sh --campaign SECONDS [TARGET]  each target (default all four) for SECONDS in fork mode with
#                                        FUZZ_WORKERS processes (default 3), FUZZ_AT_ONCE targets at a time
#                                        (default 2); corpora are kept for the next campaign
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
campaign=0
if [ "${1:-}" = "--campaign" ]; then
  campaign=1
  shift
  [ $# -ge 1 ] || { echo "usage: $0 --campaign SECONDS [TARGET...]" >&2; exit 2; }
fi
seconds=${1:-60}
shift || true
targets=(pack level stored image)
[ $# -gt 0 ] && targets=("$@")
workers=${FUZZ_WORKERS:-3}
at_once=${FUZZ_AT_ONCE:-2}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DPELMO_FUZZ=ON -DPELMO_BUILD_DATA=OFF > /dev/null
cmake --build build-fuzz -j8 --target fuzz_seeds "${targets[@]/#/fuzz_}"

# Each target works in WORK/TARGET: corpus/ grows there, what it finds lands in findings/, its log is
# fuzz.log. Absolute paths throughout, since a target moves into a scratch directory once it runs.
if [ $campaign = 1 ]; then work=$root/build-fuzz/campaign; else work=$root/build-fuzz/run; fi
mkdir -p "$work"
seeds=$(mktemp -d "$work/seeds.XXXXXX")
build-fuzz/tests/fuzz/fuzz_seeds "$root/build/Data" "$seeds"
for t in "${targets[@]}"; do
  rm -rf "$work/$t/seeds" "$work/$t/findings" "$work/$t"/scratch_*
  mkdir -p "$work/$t/corpus" "$work/$t/findings"
  mv "$seeds/$t" "$work/$t/seeds"
done
rm -rf "$seeds"
# A failed allocation gives null, as it does in the game's own build, and SDL refuses the picture; a
# surface of up to 2 GiB (SDL's own limit) that is freed again untouched is no finding, while memory that
# is really used still meets the RSS limit.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$root/tests/leak/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy

# The longest input each target takes: a stored-data file is 64 bytes, a level window of some 150 columns,
# a picture or pack of a few hundred members' worth of header.
max_len() { case $1 in stored) echo 256 ;; pack) echo 70000 ;; *) echo 16384 ;; esac; }

run_target() {
  local t=$1 dir=$work/$1 mode=() timeout=10
  if [ $campaign = 1 ]; then
    # Fork mode goes on past a finding, so that one campaign collects them all; an input that takes seconds
    # is a stall the game would show, while the short runs of the test command leave room for a busy machine.
    mode=(-fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
    timeout=3
  fi
  (cd "$dir" && "$root/build-fuzz/tests/fuzz/fuzz_$t" "${mode[@]}" -max_total_time="$seconds" \
     -rss_limit_mb=2048 -malloc_limit_mb=2048 -max_len="$(max_len "$t")" -timeout=$timeout -print_final_stats=1 \
     -artifact_prefix="$dir/findings/" "$dir/corpus" "$dir/seeds" > "$dir/fuzz.log" 2>&1)
}

# The last status line of a log: executions, coverage, features and corpus.
summary() { grep -E '^#[0-9]+' "$1" | tail -n 1 || echo 'no status line'; }

# The edges of the game's code that the corpus reaches, of all its instrumented ones: one pass over it.
coverage() {
  local dir=$work/$1 log=$work/$1/coverage.log
  (cd "$dir" && "$root/build-fuzz/tests/fuzz/fuzz_$1" -runs=0 -max_len="$(max_len "$1")" "$dir/corpus" > "$log" 2>&1) || true
  echo "$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1 | cut -d' ' -f2) of" \
    "$(grep -oE '\(([0-9]+) inline 8-bit counters\)' "$log" | grep -oE '[0-9]+' | head -n 1) edges"
}

at_a_time=${#targets[@]}
[ $campaign = 1 ] && at_a_time=$at_once
status=0
pids=()
names=()
wait_batch() {
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || { status=1; echo "fuzz_${names[$i]} failed:"; tail -n 60 "$work/${names[$i]}/fuzz.log"; }
  done
  pids=()
  names=()
}
for t in "${targets[@]}"; do
  run_target "$t" &
  pids+=($!)
  names+=("$t")
  [ ${#pids[@]} -lt "$at_a_time" ] || wait_batch
done
wait_batch
for t in "${targets[@]}"; do
  findings=$(find "$work/$t/findings" -type f | wc -l)
  bytes=$(find "$work/$t/corpus" -type f -printf '%s\n' | awk '{ n += $1 } END { print n + 0 }')
  echo "fuzz_$t: $(summary "$work/$t/fuzz.log"); corpus $(find "$work/$t/corpus" -type f | wc -l) files" \
    "($bytes bytes), reaching $(coverage "$t"); findings $findings"
  rm -rf "$work/$t"/scratch_*
  [ "$findings" -eq 0 ] || status=1
done
exit $status
