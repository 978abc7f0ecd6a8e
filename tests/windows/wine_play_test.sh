#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real ombrix.exe under Wine on an X server of its own (Xvfb with openbox, with room for the
# window at twice the game's size, kept in its settings, and its frame), from the zip unpacked into
# C:\Jeux ünï\Ombrix (a folder whose name has letters beyond ASCII and a space): it starts, plays the
# intro to its end, shows the menu, whose picture must be the Linux build's menu picture on the same
# screen, pixel for pixel (the pointer rests outside both windows), starts a game with Enter, shows
# the word "PAUSED" over the dimmed game on P, goes back to the menu and quits from it; in the menu a
# player's tap of Up, Down or Enter (20 or 80 ms) acts once; a later run ends within a second of the
# window manager's close request (openbox's Close on Alt+F4, as the close box asks); the last takes
# the end of the session as a quit. Each step waits for its effect in the log or on the screen.
# Pictures are kept in WINDOWS_BUILD_DIR/test-artefacts/.
#   wine_play_test.sh WINDOWS_BUILD_DIR NATIVE_BUILD_DIR   (the Wine prefix made, the zip built)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
windows=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
# shellcheck source=scripts/windows/wine-env.sh
. "$here/../../scripts/windows/wine-env.sh"
# shellcheck source=tests/shell/lib/steps.sh
. "$here/../shell/lib/steps.sh"
artefacts=$windows/test-artefacts
mkdir -p "$artefacts"
limit=120        # seconds any one effect may take on a loaded machine
close_limit=1000 # milliseconds from the close request to the window gone and the program ended
work=$(mktemp -d)
# Where a player who unpacked the zip into C:\Jeux ünï keeps the game.
folder="$WINEPREFIX/drive_c/Jeux ünï/Ombrix"
game_pid=""
x_pids=()
stop() {
  local pid
  for pid in "$game_pid" "${x_pids[@]}"; do if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi; done
  rm -rf "$work" "$(dirname "$folder")"
}
trap stop EXIT
exec 7< <(Xvfb -displayfd 1 -screen 0 1600x1200x24 -nolisten tcp 2>/dev/null)
x_pids+=($!)
read -r -t "$limit" number <&7 || { echo "FAILED: Xvfb did not start"; exit 1; }
export DISPLAY=:$number
openbox > /dev/null 2>&1 &
x_pids+=($!)
for _ in $(seq $((limit * 10))); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
rm -rf "$(dirname "$folder")" && mkdir -p "$(dirname "$folder")"
unzip -q "$(ls "$windows"/package/Ombrix-*-win64.zip)" -d "$work/zip"
mv "$work"/zip/Ombrix-*-win64 "$folder"
cp -r "$native/game" "$work/linux"
rm -f "$work"/linux/data/vexlin.log
# Both windows open at twice the game's size, as a size the player kept: the first size that fits
# the desktop depends on what each system's window manager reports as its frame.
for settings in "$folder/vexlin.cfg" "$work/linux/vexlin.cfg"; do
  sed -i 's/^end\r\{0,1\}$/windowwidth 1280\nwindowheight 960\nend/' "$settings"
done
# Only what the zip holds: not the libraries' own folders.
unset WINEPATH
log=

fail() {
  echo "FAILED: $1"
  [ -n "$log" ] && tail -n 20 "$log" 2>/dev/null | tr -d '\r'
  echo "0 passed, 1 failed"
  exit 1
}
find_window() {
  window=$(timeout "$limit" xdotool search --sync --onlyvisible --name '^Ombrix - BETA$' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] || fail "no window titled \"Ombrix - BETA\""
  timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool mousemove 0 0 || true
}
window_shot() { xwd -id "$window" -silent | convert xwd:- "$1"; }
# How many nearly white pixels a picture has where a paused game shows its word (192 by 48 at
# twice the size, in the middle).
word_pixels() {
  convert "$1" -gravity center -crop 384x96+0+0 +repage -colorspace Gray -threshold 90% \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
# The window's picture once two shots a moment apart agree.
settled_shot() {
  local start=$SECONDS
  window_shot "$1"
  while true; do
    sleep 0.3
    window_shot "$work/now.png"
    [ "$(pixels_differing "$1" "$work/now.png")" = 0 ] && return 0
    [ $((SECONDS - start)) -le "$limit" ] || fail "the window's picture never settles"
    cp "$work/now.png" "$1"
  done
}
wait_ended() {
  local start=$SECONDS status=0
  while kill -0 "$game_pid" 2>/dev/null; do
    [ $((SECONDS - start)) -le "$limit" ] || fail "$1: the program did not end"
    sleep 0.05
  done
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
}
now_ms() { date +%s%3N; }
# The Windows build started anew, its intro skipped with Space to the menu.
start_to_menu() {
  rm -f "$log"
  (cd "$folder" && exec wine ombrix.exe) &
  game_pid=$!
  wait_for "$intro" 1
  find_window
  press_for space "$menu"
}
# From the menu's first entry down to quit, Enter, and Escape through the credits.
quit_from_menu() {
  for _ in 1 2 3 4; do press_for Down "$move"; done
  press_for Return "$quit"
  press Escape
}
# A tap of key $1 that lasts $2 seconds, and its effect: one more log line $3.
tap_for() {
  local before
  before=$(count "$3")
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
  wait_for "$3" $((before + 1))
}
# Waits until the log has one more line $1 or $2 than the counts $3 and $4 (the screen that a
# choice in the menu led to), and fails with $5 unless it is $1.
wait_for_choice() {
  local start=$SECONDS
  while [ "$(count "$1")" -eq "$3" ] && [ "$(count "$2")" -eq "$4" ]; do
    [ $((SECONDS - start)) -le "$limit" ] || fail "timed out waiting for: $1"
    kill -0 "$game_pid" 2>/dev/null || fail "the program ended early, waiting for: $1"
    sleep 0.05
  done
  [ "$(count "$1")" -eq $(($3 + 1)) ] || fail "$5"
}

intro="About to create avi surface"
menu="Finished decoding pcx file : menu02.pcx"
game="All Game fields set up and ready for use.."
level="****** Changing level to level 1"
game_over='Loaded sound : data\data009.pxd'
move="Playing sample nr 1"
select="Playing sample nr 2"
help="Finished decoding pcx file : help.pcx"
quit="quit selected.."
no_video='AVI file not found. data\data016.avi'
end="****** END OF LOG ********"

# The Linux build's menu, on the same screen, for the picture to compare with.
log=$work/linux/data/vexlin.log
(cd "$work/linux" && SDL_AUDIODRIVER=dummy exec ./ombrix) &
game_pid=$!
wait_for "$intro" 1
find_window
press_for space "$menu"
settled_shot "$artefacts/wine-menu-linux.png"
quit_from_menu
wait_ended "the Linux build"

# The Windows build: the intro to its end, the menu, a game, the menu again, quit.
log=$folder/data/vexlin.log
(cd "$folder" && exec wine ombrix.exe) &
game_pid=$!
wait_for "$intro" 1
find_window
# No key is pressed: the menu comes once the intro has played to its end.
wait_for "$menu" 1
[ "$(count "$no_video")" -eq 0 ] || fail "no intro from C:\\Jeux ünï\\Ombrix: \"$no_video\""
echo "ok: the intro played from C:\\Jeux ünï\\Ombrix"
settled_shot "$artefacts/wine-menu-windows.png"
size_linux=$(identify -format '%wx%h' "$artefacts/wine-menu-linux.png")
size_windows=$(identify -format '%wx%h' "$artefacts/wine-menu-windows.png")
[ "$size_linux" = "$size_windows" ] || fail "the menu is $size_windows on Windows, $size_linux on Linux"
pixels=$(pixels_differing "$artefacts/wine-menu-linux.png" "$artefacts/wine-menu-windows.png")
[ "$pixels" = 0 ] || fail "the menu pictures differ in $pixels pixels (test-artefacts/wine-menu-*.png)"
echo "ok: the menu, $size_windows, is the Linux build's picture pixel for pixel"
press_for Return "$game"
# P: the game stands still under the word in the picture's middle.
wait_for "$level" 1
press p
start=$SECONDS
until window_shot "$artefacts/wine-paused.png" && [ "$(word_pixels "$artefacts/wine-paused.png")" -gt 1000 ]; do
  [ $((SECONDS - start)) -le "$limit" ] || fail "no word in the middle of the paused game's picture (test-artefacts/wine-paused.png)"
  sleep 0.1
done
word=$(word_pixels "$artefacts/wine-paused.png")
echo "ok: a paused game shows the word ($word white pixels)"
press p
press_for Escape "$game_over"
press_for space "$menu"
quit_from_menu
wait_ended "quit from the menu"
[ "$(count "$end")" -eq 1 ] || fail "the log was not closed after quitting"
echo "ok: intro, menu, game and quit from the menu"

# Taps as a player makes them, shorter than the menu's wait after a step: each one acts once.
# Where each tap leaves the highlight shows in the screen that Enter then opens: a second step
# from one tap would choose another entry.
start_to_menu
moves=$(count "$move") selects=$(count "$select")
tap_for Down 0.02 "$move"
tap_for Down 0.08 "$move"
tap_for Return 0.08 "$select"
wait_for_choice "$help" "$quit" 0 0 "two taps of Down did not lead to the help entry"
[ "$(count "$move")" -eq $((moves + 2)) ] || fail "two taps of Down made $(($(count "$move") - moves)) steps"
press_for Escape "$menu"
tap_for Up 0.02 "$move"
tap_for Return 0.02 "$select"
tap_for Down 0.08 "$move"
tap_for Return 0.08 "$select"
wait_for_choice "$help" "$quit" 1 0 "Up, Enter on the style and Down did not lead to the help entry"
[ "$(count "$select")" -eq $((selects + 3)) ] || fail "a tap of Enter on the style switched it more than once"
echo "ok: in the menu one tap of Up, Down or Enter acts once"
press_for Escape "$menu"
press_for Down "$move"
press_for Down "$move"
press_for Return "$quit"
press Escape
wait_ended "quit after the taps"

# The close request in the menu.
start_to_menu
settled_shot "$work/menu-again.png"
asked=$(now_ms)
xdotool key --clearmodifiers alt+F4
while kill -0 "$game_pid" 2>/dev/null && [ $(($(now_ms) - asked)) -le $((limit * 1000)) ]; do sleep 0.02; done
took=$(($(now_ms) - asked))
wait_ended "the close request"
[ "$(count "$end")" -eq 1 ] || fail "the log was not closed after the close request"
[ "$took" -le "$close_limit" ] || fail "the program took $took ms to end after the close request"
echo "ok: closed $took ms after the window manager's close request"

# The end of the session (wineboot --end-session asks every window, as a log-off does): the program
# takes it as a quit. Windows ends a process once it has answered, so only the start of the quit counts.
start_to_menu
wineboot --end-session
start=$SECONDS
while kill -0 "$game_pid" 2>/dev/null; do
  [ $((SECONDS - start)) -le "$limit" ] || fail "the program did not end with the session"
  sleep 0.05
done
wait "$game_pid" || true
game_pid=""
[ "$(count "$quit")" -eq 1 ] || fail "the end of the session did not start the quit"
echo "ok: the end of the session quits"
echo "1 passed, 0 failed"
