#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The program's window under a real X server (Xvfb), with and without a window manager, on a
# 1366x768 and a 1280x1024 screen: its class is the desktop entry's, it opens at 4:3 as large as the
# screen's free area allows and next time at the size the player left it at, full screen fills the
# screen's height at 4:3, a window resized by hand keeps 4:3 with bars, and the drawn cursor stands
# under the pointer after the pointer has left the window and come back. Screenshots go to
# <build>/test-artefacts/.
set -euo pipefail
build=$(cd "${1:?usage: xserver_window_test.sh BUILD_DIR}" && pwd)
artefacts="$build/test-artefacts"
mkdir -p "$artefacts"
# shellcheck source=tests/shell/lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdotool xwd xprop xwininfo convert compare openbox
copy_game "$build"

log="$work/data/vexlin.log"
limit=60       # seconds any one effect may take on a loaded machine
case_name=""   # the screen and window manager now tried, for the messages and the screenshots
menu="Finished decoding pcx file : menu02.pcx"

fail() {
  echo "$case_name: $1"
  echo "0 passed, 1 failed"
  exit 1
}
geometry() {
  # shellcheck disable=SC2034 # the eval sets all six; only four are used
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "$X $Y $WIDTH $HEIGHT"
}
# The window's frame on the screen, from the picture's own place and the frame the window manager
# gives it: left top right bottom.
framed_geometry() {
  local x y w h extents left right top bottom
  x=$(xwininfo -id "$window" | sed -n 's/^ *Absolute upper-left X: *//p')
  y=$(xwininfo -id "$window" | sed -n 's/^ *Absolute upper-left Y: *//p')
  w=$(xwininfo -id "$window" | sed -n 's/^ *Width: *//p')
  h=$(xwininfo -id "$window" | sed -n 's/^ *Height: *//p')
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)
  read -r left right top bottom <<< "${extents:-0 0 0 0}"
  echo "$((x - left)) $((y - top)) $((x + w + right)) $((y + h + bottom))"
}
# True when the whole framed window lies on the screen.
on_screen_with_frame() {
  local left top right bottom
  read -r left top right bottom < <(framed_geometry)
  [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le "$screen_w" ] && [ "$bottom" -le "$screen_h" ]
}
# Waits until the window's size (and place, when $2 is given) is as wanted.
wait_for_size() {
  local start=$SECONDS
  until read -r x y w h < <(geometry) && [ "$w $h" = "$1" ] && { [ -z "${2:-}" ] || [ "$x $y" = "$2" ]; }; do
    [ $((SECONDS - start)) -le "$limit" ] || fail "the window stays at $(geometry), not $1 ${2:-}"
    sleep 0.05
  done
}
# The window's picture in $work/$1.png once two shots a moment apart agree.
settled_shot() {
  local start=$SECONDS
  xwd -id "$window" -silent | convert xwd:- "$work/$1.png"
  while true; do
    sleep 0.3
    xwd -id "$window" -silent | convert xwd:- "$work/now.png"
    [ "$(pixels_differing "$work/$1.png" "$work/now.png")" = 0 ] && break
    [ $((SECONDS - start)) -le "$limit" ] || fail "the window's picture never settles"
    cp "$work/now.png" "$work/$1.png"
  done
  cp "$work/$1.png" "$artefacts/xserver-window-$case_name-$1.png"
}
# How far (RMSE, thousandths of full scale) the part $2 (WxH+X+Y) of the picture $1 is from the
# 640x480 windowed picture scaled the sharp way: nearest-neighbour to the next whole scale above,
# then linear down.
distance_from_windowed() {
  local w=${2%%x*} rest=${2#*x} h factor
  h=${rest%%+*}
  factor=$(((h + 479) / 480))
  convert "$work/windowed.png" -filter point -resize "$((factor * 100))%" -filter triangle -resize "${w}x${h}!" \
    "$work/expected.png"
  convert "$work/$1.png" -crop "$2" +repage "$work/part.png"
  { compare -metric RMSE "$work/expected.png" "$work/part.png" null: 2>&1 || true; } |
    sed -n 's/.*(\([0-9.e-]*\)).*/\1/p' | awk '{ printf "%d\n", $1 * 1000 }'
}
# The picture $1 shows the windowed picture at $2 (WxH+X+Y) and black beyond it.
expect_picture_at() {
  local distance rest x y w h
  distance=$(distance_from_windowed "$1" "$2")
  if [ -z "$distance" ] || [ "$distance" -gt 30 ]; then
    fail "$1 does not show the game's picture at $2 (distance $distance)"
  fi
  w=${2%%x*}; rest=${2#*x}; h=${rest%%+*}; rest=${rest#*+}; x=${rest%%+*}; y=${rest#*+}
  # The bars: black left and right of the picture (a 4:3 picture in a wider output).
  if [ "$x" -gt 0 ]; then
    [ "$(convert "$work/$1.png" -crop "${x}x${h}+0+${y}" +repage -format '%[fx:int(1000*maxima)]' info:)" -le 1 ] ||
      fail "$1: the bar left of the picture is not black"
  fi
}

# The drawn cursor's picture in the window's picture $1 (where it differs from cursor-left.png right
# of the menu's entries) stands within a few pixels of the pointer; sets pointer_x and pointer_y.
expect_cursor_under_pointer() {
  local corner X Y x y
  corner=$(convert "$work/cursor-left.png" "$work/$1.png" -compose difference -composite \
    -crop 400x600+600+0 +repage -threshold 5% -format '%@' info:)
  [[ "$corner" =~ ^[0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$ ]] || fail "$1: no cursor on the right ($corner)"
  local cursor_x=$((600 + BASH_REMATCH[1])) cursor_y=${BASH_REMATCH[2]}
  # The window's own corner (xdotool's geometry may be its frame's, under a window manager).
  X=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
  Y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
  eval "$(xdotool getmouselocation --shell | sed 's/^X=/x=/; s/^Y=/y=/; /^[xy]=/!d')"
  pointer_x=$((x - X)) pointer_y=$((y - Y))
  if ! { [ $((cursor_x - pointer_x)) -ge -4 ] && [ $((cursor_x - pointer_x)) -le 4 ] &&
         [ $((cursor_y - pointer_y)) -ge -4 ] && [ $((cursor_y - pointer_y)) -le 4 ]; }; then
    fail "$1: the drawn cursor stands at $cursor_x,$cursor_y, the pointer at $pointer_x,$pointer_y"
  fi
}

stop_run() {
  for pid in "$game_pid" "$other_pid" "$wm_pid" "$server_pid"; do
    [ -n "$pid" ] && { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
  done
  game_pid="" other_pid="" wm_pid="" server_pid=""
}

export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
cp "$work/vexlin.cfg" "$work/shipped.cfg"
for screen in 1366x768 1280x1024; do
  for manager in none openbox; do
    case_name="$screen-$manager"
    start_xserver "$screen"
    [ "$manager" = none ] || start_window_manager
    rm -f "$log"
    cp "$work/shipped.cfg" "$work/vexlin.cfg"  # no size kept from the case before
    (cd "$work" && SDL_AUDIODRIVER=dummy exec ./ombrix) &
    game_pid=$!
    window=$(timeout "$limit" xdotool search --sync --name '^Ombrix - BETA$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] || fail "no game window"
    timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool mousemove 0 0
    press space
    wait_for "$menu" 1

    # The desktop matches the window to its entry by the class.
    class=$(xprop -id "$window" WM_CLASS)
    [ "$class" = 'WM_CLASS(STRING) = "org.ombrix.Ombrix", "org.ombrix.Ombrix"' ] || fail "the window's class is: $class"

    # The first size: 4:3, larger than the game's own on these screens, and on the screen.
    read -r screen_w screen_h < <(xdotool getdisplaygeometry)
    read -r _ _ first_w first_h < <(geometry)
    if [ $((first_w * 3 - first_h * 4)) -lt -4 ] || [ $((first_w * 3 - first_h * 4)) -gt 4 ] ||
       [ "$first_w" -le 640 ] || [ "$first_w" -gt "$screen_w" ] || [ "$first_h" -gt "$screen_h" ]; then
      fail "the window opened at ${first_w}x$first_h"
    fi
    if [ "$manager" = none ] && [ "$screen" = 1366x768 ]; then
      [ "$first_w $first_h" = "1024 768" ] || fail "the window opened at ${first_w}x$first_h, not the screen's height"
    fi
    # With a caption above it the whole picture is still on the screen: the window is fitted again
    # once the window manager has told its frame.
    if [ "$manager" = openbox ]; then
      start=$SECONDS
      until on_screen_with_frame; do
        [ $((SECONDS - start)) -lt "$limit" ] || fail "the window with its frame runs off the screen: $(framed_geometry)"
        sleep 0.1
      done
    fi
    # The game's own size is the picture the others are compared with.
    xdotool windowsize "$window" 640 480
    wait_for_size "640 480"
    window_w=640 window_h=480
    settled_shot windowed

    # Full screen: the screen's height at 4:3, centred.
    press alt+Return
    wait_for_size "$screen_w $screen_h" "0 0"
    settled_shot full
    if [ "$screen" = 1280x1024 ]; then
      expect_picture_at full "1280x960+0+32"  # a whole 2x, as ever
    else
      expect_picture_at full "$((screen_h * 4 / 3))x${screen_h}+$(((screen_w - screen_h * 4 / 3) / 2))+0"
    fi
    press alt+Return
    wait_for_size "$window_w $window_h"

    # Resized by hand (or by the window manager): 4:3 with bars.
    xdotool windowsize "$window" 1000 600
    wait_for_size "1000 600"
    settled_shot resized
    expect_picture_at resized "800x600+100+0"

    # The drawn cursor stands under the pointer, also after the pointer left the window and came
    # back elsewhere: first at game (60, 100) on the left, then back in at game (560, 120), both outside the menu.
    xdotool mousemove --window "$window" $((100 + 60 * 5 / 4)) $((100 * 5 / 4))
    sleep 0.3
    settled_shot cursor-left
    xdotool mousemove "$((screen_w - 1))" "$((screen_h - 1))"
    sleep 0.3
    xdotool mousemove --window "$window" $((100 + 560 * 5 / 4)) $((120 * 5 / 4))
    sleep 0.3
    settled_shot cursor-right
    expect_cursor_under_pointer cursor-right
    # A key puts the cursor on the next entry's row: the pointer goes along.
    press Down
    sleep 0.5
    settled_shot cursor-row
    expect_cursor_under_pointer cursor-row
    [ "$pointer_y" -ne $((120 * 5 / 4)) ] || fail "the pointer stayed where it was when a key moved the cursor"

    # The player's size is kept for the next start when the program ends.
    xdotool windowsize "$window" 720 540
    wait_for_size "720 540"
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    if ! { grep -qx "windowwidth 720" "$work/vexlin.cfg" && grep -qx "windowheight 540" "$work/vexlin.cfg"; }; then
      fail "the size the player left the window at was not kept"
    fi
    (cd "$work" && SDL_AUDIODRIVER=dummy exec ./ombrix) &
    game_pid=$!
    window=$(timeout "$limit" xdotool search --sync --name '^Ombrix - BETA$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] || fail "no game window the second time"
    wait_for_size "720 540"

    stop_run
  done
done
echo "1 passed, 0 failed"
