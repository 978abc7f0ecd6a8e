#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The shipped program under a real X server (Xvfb): a game whose window loses the focus to another
# window stands still with its picture dimmed under the word "PAUSED", and goes on at full brightness
# when the focus is back.
# Screenshots are kept in <build>/test-artefacts/.
set -euo pipefail
build=$(cd "${1:?usage: xserver_pause_test.sh BUILD_DIR}" && pwd)
artefacts="$build/test-artefacts"
mkdir -p "$artefacts"
# shellcheck source=tests/shell/lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdotool xwd convert compare xlogo
copy_game "$build"
start_xserver 1280x1024

log="$work/data/vexlin.log"
# Waits until the log has a line with $1 (fixed string), at most $2 seconds.
wait_for() {
  for _ in $(seq $(($2 * 5))); do
    grep -qF -- "$1" "$log" 2>/dev/null && return 0
    kill -0 "$game_pid" 2>/dev/null || { echo "the program ended early"; exit 1; }
    sleep 0.2
  done
  echo "timed out waiting for: $1"
  exit 1
}
key() {
  xdotool keydown "$1"
  sleep 0.12
  xdotool keyup "$1"
  sleep 0.4
}
# The middle of the screen (the well and the panels beside it, away from the other window).
shot() { xwd -root -silent | convert xwd:- -crop 640x480+320+272 +repage "$work/$1.png"; }
brightness() { convert "$work/$1.png" -colorspace Gray -format '%[fx:int(1000*mean)]' info:; }
differing() { pixels_differing "$work/$1.png" "$work/$2.png"; }
# Pixels of screenshot $1 within $2 (a crop geometry) that are nearly white.
white_pixels() {
  convert "$work/$1.png" -crop "$2" +repage -colorspace Gray -threshold 90% -format '%[fx:int(mean*w*h+0.5)]' info:
}
# The brightest pixel of screenshot $1 within $2, in thousandths.
brightest() { convert "$work/$1.png" -crop "$2" +repage -colorspace Gray -format '%[fx:int(1000*maxima)]' info:; }
# Takes screenshots until the brightness is $1 (a test operator: -lt, -gt) $2 thousandths, at most $3 seconds.
wait_brightness() {
  for _ in $(seq $(($3 * 5))); do
    shot now
    test "$(brightness now)" "$1" "$2" && return 0
    sleep 0.2
  done
  echo "the picture's brightness stayed at $(brightness now) (wanted $1 $2)"
  exit 1
}

export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
(cd "$work" && exec ./ombrix) &
game_pid=$!

wait_for "Finished decoding pcx file : menu02.pcx" 60
window=$(timeout 20 xdotool search --sync --name "Ombrix" 2>/dev/null | head -n1 || true)
[ -n "$window" ] || { echo "no game window"; exit 1; }
xdotool windowfocus --sync "$window"
sleep 0.5
key Return
wait_for "****** Changing level to level 1" 30
sleep 1.5
shot playing
bright=$(brightness playing)

# Another window takes the focus.
xlogo -geometry 100x100+0+0 >/dev/null 2>&1 &
other_pid=$!
other=$(timeout 20 xdotool search --sync --name "^xlogo$" 2>/dev/null | head -n1 || true)
[ -n "$other" ] || { echo "the other window did not appear"; exit 1; }
xdotool windowfocus --sync "$other"
wait_brightness -lt $((bright * 6 / 10)) 10
sleep 0.3
shot paused
sleep 1.5
shot paused-later
cp "$work/paused.png" "$artefacts/xserver-paused.png"
[ "$(differing paused paused-later)" = "0" ] || { echo "the game moved while its window had lost the focus"; exit 1; }
# The window is scaled 2x on this screen, so the word (192 x 48) covers 384 x 96 in the middle of the
# shot; above and below it the picture is dimmed, with nothing near white.
word=384x96+128+192
[ "$(white_pixels paused "$word")" -gt 1000 ] || { echo "no word in the middle of the paused picture"; exit 1; }
for around in 640x192+0+0 640x192+0+288; do
  [ "$(brightest paused "$around")" -lt 450 ] || { echo "the paused picture is not dimmed around the word ($around)"; exit 1; }
done

# The focus comes back: full brightness, and the game goes on.
xdotool windowfocus --sync "$window"
wait_brightness -gt $((bright * 9 / 10)) 10
shot resumed
[ "$(white_pixels resumed "$word")" -lt 200 ] || { echo "the word stayed after the pause"; exit 1; }
sleep 1.5
shot resumed-later
cp "$work/resumed.png" "$artefacts/xserver-resumed.png"
[ "$(differing resumed resumed-later)" != "0" ] || { echo "the game did not go on when the focus came back"; exit 1; }
grep -qF "Game over..:" "$log" && { echo "the game ended"; exit 1; }
echo "1 passed, 0 failed"
