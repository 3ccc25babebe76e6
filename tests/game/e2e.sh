#!/usr/bin/env bash
# End-to-end run of the real game executable: real key presses through the X server, screenshots checked.
# Usage: e2e.sh PELMO DATA_DIR. Runs in a private directory with DATA_DIR linked as Data/.
set -euo pipefail

pelmo=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
data=$(cd "$2" && pwd)
# A display of its own: other tests open windows of the same title on the shared one.
if [ -z "${PELMO_E2E_DISPLAY:-}" ]; then
  PELMO_E2E_DISPLAY=1 exec xvfb-run -a -s '-screen 0 1024x768x24 -noreset' "$0" "$pelmo" "$data"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
convert=/usr/bin/convert
compare=/usr/bin/compare
source "$(dirname "$0")/../support/xkeys.sh"

enter_work_dir pelmo_e2e
ln -s "$data" Data

fail() {
  echo "FAIL: $*"
  [ -s pelmo.out ] && tail -n 20 pelmo.out
  exit 1
}

shot() {
  xwd -id "$wid" -silent | "$convert" xwd:- "$1"
}

# Mean brightness 0 to 1 of a region WxH+X+Y of a picture.
mean() {
  "$convert" "$1" -crop "$2" +repage -colorspace gray -format '%[fx:mean]' info:
}

# Root-mean-square difference 0 to 1 of two pictures of the same size.
rmse() {
  # compare exits with 1 when the pictures differ, which is no error here.
  { "$compare" -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p'
}

# How many pixels of two pictures of the same size differ by more than the given fuzz (default 8%).
pixels_differing() {
  { "$compare" -metric AE -fuzz "${3:-8%}" "$1" "$2" null: 2>&1 || true; } | sed 's/ .*//'
}

# The bytes of a pack member: a count, then 44-byte entries (name, size, location), then the data.
word_at() {
  od -An -t u4 -j "$2" -N 4 "$1" | tr -d ' '
}
extract_member() {
  local pack=$1 name=$2 out=$3 count i entry
  count=$(word_at "$pack" 0)
  for ((i = 0; i < count; i++)); do
    entry=$((4 + 44 * i))
    if [ "$(dd if="$pack" bs=1 skip="$entry" count=32 2>/dev/null | tr -d '\0')" = "$name" ]; then
      dd if="$pack" of="$out" bs=1 skip=$((4 + 44 * count + $(word_at "$pack" $((entry + 36))))) \
        count="$(word_at "$pack" $((entry + 32)))" 2>/dev/null
      return 0
    fi
  done
  return 1
}

less_than() {
  awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'
}

"$pelmo" -w -s 640x480 >pelmo.out 2>&1 &
pid=$!
wid=$(find_window 20) || fail "no window titled Pelmo Adventures"
focus_window 320 240
size=$(xwininfo -id "$wid" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ "$size" = 640x480 ] || fail "window is $size, not 640x480"

# The menu, once the start-up fade-in from white has run (32 steps).
sleep 1.5
shot menu.png
if [ -e Data.qsv ]; then
  fail "Data.qsv written before any play"
fi
if [ -e Data/Data1.pak ]; then
  # The right third of the screen shows the right background picture, drawn at 160..640 x 0..480.
  extract_member Data/Data1.pak menu_bg_2.tga bg2.tga || fail "menu_bg_2.tga is not in Data1.pak"
  "$convert" bg2.tga -background black -flatten -resize '480x480!' -crop 140x480+340+0 +repage want.png
  "$convert" menu.png -crop 140x480+500+0 +repage got.png
  d=$(rmse want.png got.png)
  less_than "$d" 0.08 || fail "the menu's right background differs from menu_bg_2.tga (rmse $d)"
else
  # Untextured, the menu's rectangles cover the whole screen in white.
  m=$(mean menu.png 640x480+0+0)
  less_than 0.99 "$m" || fail "the untextured menu is not all white (mean $m)"
fi

# Return opens the level page, Return again starts level 0: a fade to white, the level, a fade-in.
press Return
press Return
shot fade.png
sleep 2.2
shot play.png
kill -0 "$pid" 2>/dev/null || fail "the game ended when play started"
# Some 20 steps into the fade-out the veil is about half white, so the picture is brighter than the menu.
menu_mean=$(mean menu.png 640x480+0+0)
fade_mean=$(mean fade.png 640x480+0+0)
if less_than "$menu_mean" 0.8; then
  less_than "$(awk -v m="$menu_mean" 'BEGIN { print m + 0.1 }')" "$fade_mean" ||
    fail "no fade to white after the level was chosen (menu $menu_mean, fade $fade_mean)"
fi
if [ -e Data/Data1.pak ] || [ -e Data/Data5.pak ]; then
  d=$(rmse menu.png play.png)
  if less_than "$d" 0.1; then
    fail "play looks like the menu (rmse $d)"
  fi
fi
# Without a level 0 the player falls out of an empty world at once, and play is mostly fades.
if [ -e Data/Data5.pak ] && extract_member Data/Levels.pak L0.qlv l0.qlv; then
  extract_member Data/Data5.pak background1.tga bg1.tga || fail "background1.tga is not in Data5.pak"
  extract_member Data/Data5.pak life.tga life.tga || fail "life.tga is not in Data5.pak"
  # Level 0 is a day level: its background fills the screen behind the world, and most of the sky band
  # between the score and the lives is left as the picture shows it, whatever the level puts in front.
  "$convert" bg1.tga -background black -flatten -resize '640x480!' -crop 360x200+180+0 +repage want.png
  "$convert" play.png -crop 360x200+180+0 +repage got.png
  n=$(pixels_differing want.png got.png)
  less_than "$n" 21600 || fail "the sky band of play is not the day background ($n of 72000 pixels differ)"
  # The first life icon lies on top of everything at (590, 32): drawing it once more changes little (only
  # the scaling filters differ), while drawing it where there is none changes much.
  "$convert" life.tga -resize '48x48!' icon.png
  "$convert" play.png icon.png -geometry +590+32 -composite again.png
  "$convert" play.png -crop 48x48+590+32 +repage got.png
  "$convert" again.png -crop 48x48+590+32 +repage want.png
  n=$(pixels_differing want.png got.png 25%)
  less_than "$n" 300 || fail "no life icon at (590, 32) in play ($n of 2304 pixels differ)"
  "$convert" play.png icon.png -geometry +300+300 -composite again.png
  "$convert" again.png -crop 48x48+300+300 +repage want.png
  "$convert" play.png -crop 48x48+300+300 +repage got.png
  n=$(pixels_differing want.png got.png 25%)
  less_than 400 "$n" || fail "the icon check finds icons anywhere ($n pixels differ at (300, 300))"
fi

# Escape leaves play: the stored data is saved and the menu comes back.
press Escape
sleep 2.2
shot menu2.png
[ "$(stat -c %s Data.qsv 2>/dev/null || echo 0)" = 64 ] || fail "Escape from play did not save Data.qsv"
d=$(rmse menu.png menu2.png)
less_than "$d" 0.05 || fail "the menu after Escape differs from the first menu (rmse $d)"

# Escape on the main list quits.
press Escape
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  fail "Escape on the menu did not quit"
fi
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || fail "the game exited with $status"
echo "end-to-end run passed"
