# Real key presses through the X server for the scripts that drive the game: sourced, not run. The game's
# window is $wid; XKEYS_HOLD and XKEYS_PAUSE give how long a press holds its key and waits after it.

# The game's window id, once a visible window with its title shows within SECONDS; fails when none does.
find_window() {
  timeout "$1" xdotool search --sync --onlyvisible --name 'Pelmo Adventures' | head -n 1
}

# Keys sent while the pointer is outside an unfocused window are lost: the pointer goes in, then focus.
focus_window() {
  xdotool mousemove --window "$wid" "${1:-10}" "${2:-10}" 2>/dev/null || true
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}

hold() {
  xdotool keydown --window "$wid" "$1" 2>/dev/null || true # a window that failed to open may be gone
}

# Quitting acts on the press, so the window may be gone by now: the key is then let go on the whole
# display, or the server would hold it down into the next run.
release() {
  xdotool keyup --window "$wid" "$1" 2>/dev/null || xdotool keyup "$1" 2>/dev/null || true
}

# KEY [SECONDS HELD]
press() {
  hold "$1"
  sleep "${2:-${XKEYS_HOLD:-0.15}}"
  release "$1"
  sleep "${XKEYS_PAUSE:-0.25}"
}

# A fresh working folder named after PREFIX, entered now. At exit the game ($pid), if still running, is
# ended and the folder removed; KEEP_SHOTS=1 keeps it for a look at its screenshots.
enter_work_dir() {
  work=$(mktemp -d "/tmp/$1_XXXXXX")
  pid=
  trap leave_work_dir EXIT
  cd "$work"
}

leave_work_dir() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
  fi
  if [ "${KEEP_SHOTS:-}" = 1 ]; then
    echo "screenshots kept in $work"
  else
    rm -rf "$work"
  fi
}
