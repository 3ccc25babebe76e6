#!/usr/bin/env bash
# Drives a scripted run of the real game with real key presses: menu, start a game, walk, back to the menu,
# quit. Usage: game_run.sh BUILD_DIR (with Data/ in it), under an X display. Exits with the game's status.
set -euo pipefail
cd "$1"

press() {  # key, seconds held
  xdotool keydown --window "$wid" "$1"
  sleep "${2:-0.3}"
  xdotool keyup --window "$wid" "$1" 2>/dev/null || true  # the last key may close the window
  sleep 0.3
}

./pelmo -w -s 640x480 &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name 'Pelmo Adventures' | head -n 1)
xdotool windowfocus --sync "$wid"
sleep 2
press Return        # level select
press Return        # start at the first entry
sleep 3
press Right 2
press Up 0.3
press Escape        # back to the menu, saving the stored data
sleep 3
# Quit from the main list: held until the game ends, so a busy machine cannot miss it.
xdotool keydown --window "$wid" Escape
status=0
wait "$pid" || status=$?
xdotool keyup Escape 2>/dev/null || true
exit "$status"
