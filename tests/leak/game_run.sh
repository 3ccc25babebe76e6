#!/usr/bin/env bash
# Drives a scripted run of the real game with real key presses: menu, start a game, walk, back to the menu,
# quit. Usage: game_run.sh BUILD_DIR (with Data/ in it), under an X display. Exits with the game's status.
set -euo pipefail
source "$(dirname "$0")/../support/xkeys.sh"
XKEYS_HOLD=0.3
XKEYS_PAUSE=0.3
cd "$1"

./pelmo -w -s 640x480 &
pid=$!
wid=$(find_window 60)
focus_window
sleep 2
press Return        # level select
press Return        # start at the first entry
sleep 3
press Right 2
press Up 0.3
press Escape        # back to the menu, saving the stored data
sleep 3
# Quit from the main list: held until the game ends, so a busy machine cannot miss it.
hold Escape
status=0
wait "$pid" || status=$?
release Escape
exit "$status"
