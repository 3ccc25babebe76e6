#!/usr/bin/env bash
# Runs every test program of a build whole, each in one process and in a shuffled order, as an engineer
# runs one: CTest gives every test a process of its own, which hides a fixture that leaves state behind.
# Needs a display (run under xvfb-run). Usage: test-whole.sh [BUILD_DIR] [GTEST_FLAGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
flags=("$@")
[ ${#flags[@]} -gt 0 ] || flags=(--gtest_shuffle)
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
failed=0
for program in "$build"/tests/test_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name=$(basename "$program")
  log=$build/Testing/whole-$name.log
  mkdir -p "$(dirname "$log")"
  # From the build directory, where CTest runs them and where Data/ is.
  if (cd "$build" && "./tests/$name" "${flags[@]}") >"$log" 2>&1; then
    echo "$name: $(grep -o 'Randomizing tests. orders with a seed of [0-9]*' "$log" | head -n 1 | sed 's/.* //;s/^/seed /')" \
      "$(grep -c '^\[       OK \]' "$log") passed"
  else
    failed=1
    echo "$name FAILED (log: $log)"
    grep -E "Randomizing|^\[  FAILED  \]" "$log" | head -n 20
  fi
done
exit $failed
