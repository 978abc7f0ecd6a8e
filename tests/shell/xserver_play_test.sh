#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Plays the shipped program under a real X server (Xvfb) with real key presses of 80 ms, as a player
# presses them: the intro, the menu, help, Alt+Enter, a game, the game-over picture, a key set on
# the options screen and quit. Every
# press waits for the log line that shows its effect before the next one, so the run holds on a busy
# machine. The window must carry the game's caption and icon. Screenshots of the menu and the game are
# kept in <build>/test-artefacts/.
set -euo pipefail
build=$(cd "${1:?usage: xserver_play_test.sh BUILD_DIR}" && pwd)
artefacts="$build/test-artefacts"
mkdir -p "$artefacts"
# shellcheck source=tests/shell/lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdotool xwd convert compare
copy_game "$build"
start_xserver 1280x1024

log="$work/data/vexlin.log"
limit=90  # seconds any one effect may take: generous for a sanitizer build beside a full load

fail() {
  echo "$1"
  tail -n 30 "$log" 2>/dev/null || true
  echo "0 passed, 1 failed"
  exit 1
}
expect_count() {
  [ "$(count "$1")" -eq "$2" ] || fail "$3 (\"$1\" logged $(count "$1") times, not $2)"
}
shot() { xwd -root -silent | convert xwd:- "$artefacts/$1"; }
# The window's place and size as "X Y WIDTH HEIGHT".
geometry() {
  # shellcheck disable=SC2034 # the eval sets all six; only four are used
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "$X $Y $WIDTH $HEIGHT"
}
# Waits until the window's place and size are $1.
wait_for_geometry() {
  local start=$SECONDS
  while [ "$(geometry)" != "$1" ]; do
    [ $((SECONDS - start)) -le "$limit" ] || fail "the window stays at $(geometry), not $1 ($2)"
    sleep 0.05
  done
}
window_shot() { xwd -id "$window" -silent | convert xwd:- "$1"; }
# The window's picture, once two shots a moment apart agree (the present after a screen change comes
# a refresh or two after its log line).
settled_window_shot() {
  local start=$SECONDS differing
  window_shot "$artefacts/$1"
  while true; do
    sleep 0.2
    window_shot "$work/now.png"
    differing=$(pixels_differing "$artefacts/$1" "$work/now.png")
    [ "$differing" = 0 ] && return 0
    [ $((SECONDS - start)) -le "$limit" ] || fail "the window's picture never settles ($differing pixels change)"
    cp "$work/now.png" "$artefacts/$1"
  done
}
# Waits until the window shows the picture in $1 again, give or take the mouse cursor.
wait_for_picture() {
  local start=$SECONDS differing
  while true; do
    window_shot "$work/now.png"
    differing=$(pixels_differing "$artefacts/$1" "$work/now.png")
    [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -lt 4000 ] && return 0
    [ $((SECONDS - start)) -le "$limit" ] || { cp "$work/now.png" "$artefacts/xserver-not-$1"; fail "$2 ($differing pixels differ)"; }
    sleep 0.1
  done
}

intro="About to create avi surface"
menu="Finished decoding pcx file : menu02.pcx"
help="Finished decoding pcx file : help.pcx"
game="All Game fields set up and ready for use.."
alarm='Loaded sound : data\data003.pxd'
level="****** Changing level to level 1"
game_over='Loaded sound : data\data009.pxd'
move="Playing sample nr 1"      # the menu's move sound
rotate="Playing sample nr 3"
hard_drop="Playing sample nr 4"
quit="quit selected.."
sound_down="Cleaning up Sound engine..."

# In a sanitizer build the system's D-Bus, display and audio libraries keep a few blocks to the end,
# some of them in plugins that are unloaded by then, so no suppression can name them: this run alone
# checks no leaks (later options win). Every other whole-program run, the soak included, checks them.
# Sound goes to SDL's dummy device, so the menu's sounds show in the log as the keys act.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
(cd "$work" && SDL_AUDIODRIVER=dummy exec ./ombrix) &
game_pid=$!

wait_for "$intro" 1
window=$(timeout "$limit" xdotool search --sync --name '^Ombrix - BETA$' 2>/dev/null | head -n1 || true)
[ -n "$window" ] || fail "no window titled \"Ombrix - BETA\""
[ "$(xdotool getwindowname "$window")" = "Ombrix - BETA" ] || fail "the window is titled \"$(xdotool getwindowname "$window")\""
# The window carries the game's icon (SDL hands it to the window manager as _NET_WM_ICON).
if command -v xprop >/dev/null; then
  # Read whole first: grep -q would stop reading the long icon dump, and xprop's broken pipe would
  # fail the pipeline.
  icon=$(xprop -id "$window" _NET_WM_ICON 2>&1 || true)
  grep -qF 'Icon (64 x 64)' <<<"$icon" || fail "the window has no 64 x 64 icon: ${icon:0:200}"
fi
timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null || true
# The pointer rests outside the window, so it never moves the menu's cursor.
xdotool mousemove 0 0 || true

# Space skips the intro, and the menu that comes up while it may still be down stays.
press_for space "$menu"
shot xserver-menu.png
press_for Down "$move"
expect_count "$game" 0 "the Space that skipped the intro started a game"
press_for Down "$move"

# Enter on help shows help, and help stays until Escape.
press_for Return "$help"
sleep 0.3
expect_count "$menu" 1 "help closed by itself"
press_for Escape "$menu"
expect_count "$help" 1 "help came up again"

# Alt+Enter on the help entry switches the window to the whole screen and back, with or without a
# window manager, and does nothing else; the highlight still moves.
windowed=$(geometry)
settled_window_shot xserver-menu-windowed.png
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
press alt+Return
wait_for_geometry "0 0 $screen_w $screen_h" "Alt+Enter did not make the window cover the screen"
shot xserver-menu-full-screen.png
press_for Up "$move"
expect_count "$help" 1 "the Enter of Alt+Enter chose help"
press_for Down "$move"
press alt+Return
wait_for_geometry "$windowed" "the second Alt+Enter did not bring the window back"
wait_for_picture xserver-menu-windowed.png "the window back from the full screen does not show the menu as it was"
timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null || true
press_for Up "$move"
press_for Up "$move"
expect_count "$help" 1 "the Enter of Alt+Enter chose help"

# A game: Enter starts it, Space cuts the alert short without dropping the first piece.
press_for Return "$game"
wait_for "$alarm" 1
press_for space "$level"
press_for Up "$rotate"
expect_count "$hard_drop" 0 "the Space that cut the alert short dropped the first piece"
press_for space "$hard_drop"
shot xserver-game.png
press_for Escape "$game_over"

# A Space that skips the game-over picture returns to a menu that stays.
press_for space "$menu"
press_for Down "$move"
expect_count "$game" 1 "the Space that skipped the game-over picture started a game"

# F2: the options screen. The left key becomes A, by the keyboard alone; the player's file keeps
# every line it had and gains that one before "end"; Escape goes back to the menu where it was.
cp "$work/vexlin.cfg" "$work/before.cfg"
press_for F2 "Options screen"
for _ in 1 2 3 4 5 6 7; do press_for Down "$move"; done
press_for Return "Option key asked for : keyleft"
press_for a "Option set : keyleft A"
press_for Escape "Options screen closed"
[ "$(cat "$work/vexlin.cfg")" = "$(sed 's/^end$/keyleft A\nend/' "$work/before.cfg")" ] || fail "the settings file after the options: $(cat "$work/vexlin.cfg")"
press_for Up "$move"
press_for Down "$move"

# Quit with Enter: the credits stay until Escape.
for _ in 1 2 3; do press_for Down "$move"; done
press_for Return "$quit"
sleep 0.5
expect_count "$sound_down" 0 "the credits at quit closed by themselves"
press Escape

start=$SECONDS
while kill -0 "$game_pid" 2>/dev/null; do
  [ $((SECONDS - start)) -le "$limit" ] || fail "the program did not end by itself within $limit seconds"
  sleep 0.1
done
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"

expected=(
  "$menu"
  "$help"
  "$game"
  "$level"
  "$game_over"
  "$quit"
  "$sound_down"
  "Recieved quit message - deleting objects.."
  "Drawobject deleted..."
  "Game logic object deleted.."
  "Log object will be deleted now"
  "****** END OF LOG ********"
)
line=0
for want in "${expected[@]}"; do
  found=$(tail -n +"$((line + 1))" "$log" | grep -nxF -- "$want" | head -n1 | cut -d: -f1 || true)
  [ -n "$found" ] || fail "log line missing or out of order: $want"
  line=$((line + found))
done
cp "$log" "$artefacts/xserver-vexlin.log"
echo "1 passed, 0 failed"
