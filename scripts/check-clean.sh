#!/usr/bin/env bash
# Fails when the checkout is not as it was: the builds and tests of the test command must change nothing
# tracked and leave nothing untracked outside the ignored build folders. The test command takes the state
# before it starts, so that changes of one's own that are not committed yet do not count.
#   check-clean.sh --state   prints the state: each entry of git status with the hash of its file
#   check-clean.sh [STATE]   fails, listing what differs, unless the checkout is in STATE (default: clean)
set -euo pipefail
cd "$(dirname "$0")/.."

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  [ "${1:-}" = --state ] || echo "not a git checkout: the check for a clean checkout is skipped"
  exit 0
fi

state() {
  git status --porcelain --untracked-files=all | while IFS= read -r entry; do
    echo "$entry $(git hash-object -- "${entry:3}" 2>/dev/null || echo gone)"
  done
}

if [ "${1:-}" = --state ]; then
  state
  exit 0
fi
before=$(printf '%s\n' "${1:-}" | sed '/^$/d' | sort)
now=$(state | sort)
[ "$now" = "$before" ] && exit 0
echo "the run left the checkout changed; git status entries (with the file's hash) that differ:"
comm -13 <(printf '%s\n' "$before") <(printf '%s\n' "$now") | sed '/^$/d; s/^/  now: /'
comm -23 <(printf '%s\n' "$before") <(printf '%s\n' "$now") | sed '/^$/d; s/^/  was: /'
exit 1
