#!/usr/bin/env bash
# Runs the real game executable against a hostile working directory or command line, with real key
# presses through the X server, and checks that it shows what it can and ends cleanly.
# Usage: game_runs.sh CASE PELMO [DATA_DIR]
#   missing-data  no Data/ at all: one line on standard error says where the packs are looked for, the
#                 menu still shows (untextured, white) and Escape quits with code 0
#   unwritable    a leftover Data.qsv.tmp does not stop the save; a save that cannot be written keeps the
#                 old Data.qsv byte for byte, leaves no temporary file and the game runs on
#   command-line  bad option values: a window that Escape closes with code 0, or SDL's text and code 1
set -euo pipefail

case_name=$1
pelmo=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
data=
if [ -n "${3:-}" ] && [ -d "$3" ]; then
  data=$(cd "$3" && pwd)
fi
# A display of its own: other tests open windows with the same title on the shared one.
if [ -z "${PELMO_HOSTILE_DISPLAY:-}" ]; then
  PELMO_HOSTILE_DISPLAY=1 exec xvfb-run -a -s '-screen 0 1024x768x24 -noreset' "$0" "$case_name" "$pelmo" "$data"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# In a sanitizer build a finding must not pass for SDL's own failure, which also ends with code 1, and the
# leak checker's list of suppressions must not pass for SDL's text.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:exitcode=86
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-}:exitcode=86
export LSAN_OPTIONS=${LSAN_OPTIONS:-}:print_suppressions=0
convert=/usr/bin/convert
source "$(dirname "$0")/../support/xkeys.sh"

enter_work_dir pelmo_hostile

fail() {
  echo "FAIL: $*"
  [ -s err.txt ] && tail -n 20 err.txt
  exit 1
}

# The game has not ended. An ended game stays a zombie, which still answers kill -0, until this shell
# reaps it, so finish must not run in a subshell.
running() {
  kill -0 "$pid" 2>/dev/null && [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" != Z ]
}

# Starts the game with the given arguments; sets pid and wid (empty when no window showed in time). With
# file_limit set, the game may write no byte to any file, as on a full disk, and is not killed for trying.
file_limit=
start() {
  (
    if [ -n "$file_limit" ]; then
      ulimit -f 0
      trap '' XFSZ
    fi
    exec "$pelmo" "$@" >out.txt 2>err.txt </dev/null
  ) &
  pid=$!
  wid=
  for _ in $(seq 200); do
    wid=$(xdotool search --onlyvisible --name 'Pelmo Adventures' 2>/dev/null | head -n 1) || wid=
    [ -z "$wid" ] && running || break
    sleep 0.1
  done
  if [ -n "$wid" ]; then
    focus_window
  fi
}

# Waits up to thirty seconds for the game to end; sets status to its exit status, or to "running".
finish() {
  status=running
  for _ in $(seq 300); do
    if ! running; then
      status=0
      wait "$pid" || status=$?
      pid=
      return
    fi
    sleep 0.1
  done
}

# Holds a key until the game ends (or finish gives up): on a busy machine a short press can fall between
# two update steps and never be seen.
hold_until_end() {
  hold "$1"
  finish
  release "$1"
}

# Escape on the main list quits; the game must end with code 0.
quit_from_menu() {
  hold_until_end Escape
  ! grep -q 'Sanitizer\|runtime error' err.txt || fail "sanitizer finding"
  [ "$status" = 0 ] || fail "Escape on the menu ended with '$status', not 0"
}

# Mean brightness 0 to 1 of a screenshot of the window.
brightness() {
  xwd -id "$wid" -silent | "$convert" xwd:- -colorspace gray -format '%[fx:mean]' info:
}

at_least() {
  awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'
}

# Into a level and out again with Escape, which saves. With "bright", play must not look dark: without
# pictures the background and the tiles are drawn as white quads.
play_and_leave() {
  press Return
  press Return
  sleep 3
  running || fail "the game ended when play started"
  if [ "${1:-}" = bright ]; then
    local mean
    mean=$(brightness)
    at_least "$mean" 0.5 || fail "play without pictures is dark (mean $mean)"
  fi
  press Escape
}

missing_data() {
  start -w -s 640x480
  [ -n "$wid" ] || fail "no window without Data/"
  # After the 32-step fade-in from white; the menu without pictures draws white rectangles.
  sleep 3
  local mean
  mean=$(brightness)
  at_least "$mean" 0.5 || fail "the menu without pictures is dark (mean $mean)"
  [ ! -e Data.qsv ] || fail "Data.qsv written without any play"
  # Play on an empty stand-in level, drawn without pictures, then back to the menu, which saves.
  play_and_leave bright
  sleep 3
  running || fail "the game ended when play was left"
  [ "$(stat -c %s Data.qsv 2>/dev/null || echo 0)" = 64 ] || fail "leaving play did not save"
  quit_from_menu
  # Every pack of the run was missing, the music first: still one line, and nothing else.
  local want="pelmo: cannot open Data/Music.pak in $(pwd -P): the game reads its packs from Data/ in the folder it is started in"
  [ "$(cat err.txt)" = "$want" ] || fail "standard error is not the one line about Data/: $(head -c 400 err.txt)"
}

# Leaves play and waits for the save to change Data.qsv from old.qsv; fails when it does not.
saves() {
  play_and_leave
  for _ in $(seq 100); do
    cmp -s Data.qsv old.qsv || break
    sleep 0.1
  done
  cmp -s Data.qsv old.qsv && fail "leaving play did not save ($1)"
  sleep 3
  cp Data.qsv old.qsv
}

# Only the files the run made itself lie in the working directory: no temporary is left behind.
nothing_else() {
  local names keep=(-e Data -e Data.qsv -e old.qsv -e out.txt -e err.txt) name
  for name in "$@"; do
    keep+=(-e "$name")
  done
  names=$(ls -A | grep -v -x "${keep[@]}" || true)
  [ -z "$names" ] || fail "left behind: $names"
}

unwritable() {
  [ -n "$data" ] && ln -s "$data" Data
  head -c 64 /dev/urandom >Data.qsv
  cp Data.qsv old.qsv
  start -w -s 640x480
  [ -n "$wid" ] || fail "no window"
  sleep 3
  # The control: with nothing in the way these keys save, so the runs below do test a save.
  saves "control"
  # A directory in the place an earlier version wrote its temporary file: every save takes a fresh name.
  mkdir Data.qsv.tmp
  : >Data.qsv.tmp/keep
  saves "beside a leftover Data.qsv.tmp"
  [ -e Data.qsv.tmp/keep ] || fail "the leftover was touched"
  quit_from_menu
  nothing_else Data.qsv.tmp

  # A full disk: the temporary file opens, but no byte reaches it. Twice, so that a first failure leaves
  # nothing behind that changes the second.
  rm -r Data.qsv.tmp
  file_limit=1
  start -w -s 640x480
  [ -n "$wid" ] || fail "no window with the file limit"
  sleep 3
  for round in 1 2; do
    play_and_leave
    sleep 3
    running || fail "the game ended after the save to a full disk (round $round)"
    cmp -s Data.qsv old.qsv || fail "the save to a full disk changed Data.qsv (round $round)"
    nothing_else
  done
  quit_from_menu
  cmp -s Data.qsv old.qsv || fail "Data.qsv changed by the end of the full-disk run"
}

# One bad command line, and what it must give: a window of WxH that Escape ends with code 0, "error"
# (SDL's text on standard error and code 1), "no-modes" (that text and code 0), or "any" of
# these when the display decides.
command_line() {
  local want=$1
  shift
  local args=("$@") size=
  start "${args[@]}"
  if [ -n "$wid" ]; then
    size=$(xwininfo -id "$wid" 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }') || size=gone
    sleep 1
    hold_until_end Escape
  else
    finish
  fi
  ! grep -q 'Sanitizer\|runtime error' err.txt || fail "[${args[*]}] sanitizer finding"
  local got
  case "$status" in
  0) if [ -n "$wid" ]; then got=$size; else got="no-modes"; fi ;;
  1) got=error ;;
  *) fail "[${args[*]}] ended with '$status'" ;;
  esac
  [ "$got" != error ] || [ -s err.txt ] || fail "[${args[*]}] ended with 1 without a message"
  [ "$got" != no-modes ] || [ "$(cat err.txt)" = "No video modes available!" ] ||
    fail "[${args[*]}] ended with 0 without a window: $(cat err.txt)"
  if [ "$want" != any ] && [ "$got" != "$want" ]; then
    fail "[${args[*]}] gave $got, not $want"
  fi
  echo "[${args[*]}] $got: $(head -c 100 err.txt)"
}

case "$case_name" in
missing-data) missing_data ;;
unwritable) unwritable ;;
command-line)
  # Fullscreen takes the listed mode nearest to the request: the screen's own.
  command_line 1024x768 -s 99999x99999
  command_line any -w -s 99999x99999
  # Text that is no number, an empty value and a missing one keep the default size.
  command_line 1024x768 -w -s abc
  command_line 1024x768 -w -s ""
  command_line 1024x768 -w -s
  command_line 640x480 -w -s 640x480 -m
  command_line 640x480 -w -s 640x480 -m ""
  command_line 640x480 -w -s 640x480 -m abc
  command_line any -w -s 640x480 -m 99999
  command_line any -w -s -640x-480
  command_line any -w -s 640x480x99999
  command_line any -w -s 99999999999x99999999999
  command_line any -w -m 99999999999
  ;;
*) fail "unknown case $case_name" ;;
esac
echo "$case_name passed"
