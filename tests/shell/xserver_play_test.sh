#!/usr/bin/env bash
# Plays the shipped program under a real X server (Xvfb): real key presses through the menu, a
# game and quit, checked against the log; the window must carry the game's icon. Screenshots of
# the menu and the game are kept in <build>/test-artefacts/.
set -euo pipefail
build=$(cd "${1:?usage: xserver_play_test.sh BUILD_DIR}" && pwd)
artefacts="$build/test-artefacts"
mkdir -p "$artefacts"
for tool in Xvfb xdotool xwd convert; do
  command -v "$tool" >/dev/null || { echo "missing $tool (make test installs it)"; exit 1; }
done

work=$(mktemp -d)
server_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp -r "$build/game/." "$work/"
rm -f "$work/data/vexlin.log"

# Xvfb picks a free display number itself and tells it on a file descriptor.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" >/dev/null 2>&1 &
server_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

log="$work/data/vexlin.log"
count_lines() {
  local n
  n=$(grep -cF -- "$1" "$log" 2>/dev/null || true)
  echo "${n:-0}"
}
# Waits until the log has at least $2 lines matching $1 (fixed string), at most $3 seconds.
wait_for() {
  local text=$1 count=$2 limit=$3 waited=0
  while [ "$(count_lines "$text")" -lt "$count" ]; do
    sleep 0.2
    waited=$((waited + 1))
    if [ "$waited" -gt $((limit * 5)) ]; then
      echo "timed out waiting for: $text (x$count)"
      tail -n 30 "$log" 2>/dev/null || true
      exit 1
    fi
    kill -0 "$game_pid" 2>/dev/null || { echo "the program ended early"; tail -n 30 "$log" || true; exit 1; }
  done
}
# A key held as long as a player holds it ($3 seconds, 0.15 by default: the game reads held keys,
# so an instant tap can fall between two reads), then a pause of $2 seconds.
key() {
  xdotool keydown "$1"
  sleep "${3:-0.15}"
  xdotool keyup "$1"
  sleep "${2:-0.4}"
}
shot() { xwd -root -silent | convert xwd:- "$artefacts/$1"; }

# In a sanitizer build the system's D-Bus, display and audio libraries keep a few blocks to the end,
# some of them in plugins that are unloaded by then, so no suppression can name them: this run alone
# checks no leaks (later options win). Every other whole-program run, the soak included, checks them.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
(cd "$work" && exec ./ombrix) &
game_pid=$!

# The menu is up once the menu strip has been decoded after start-up.
wait_for "Finished decoding pcx file : menu02.pcx" 1 60
sleep 1
window=$(timeout 20 xdotool search --sync --name "Ombrix" 2>/dev/null | head -n1 || true)
[ -n "$window" ] && { timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || true; }
# The window carries the game's icon (SDL hands it to the window manager as _NET_WM_ICON).
if [ -n "$window" ] && command -v xprop >/dev/null; then
  # Read whole first: grep -q would stop reading the long icon dump, and xprop's broken pipe would
  # fail the pipeline.
  icon=$(xprop -id "$window" _NET_WM_ICON 2>&1 || true)
  grep -qF 'Icon (64 x 64)' <<<"$icon" || { echo "the window has no 64 x 64 icon: ${icon:0:200}"; exit 1; }
fi
xdotool mousemove 640 512 || true
shot xserver-menu.png
key Down
key Up
key Return 0.2
wait_for "****** Changing level to level" 1 30
sleep 0.5
key Left 0.2
key Right 0.2
key Up 0.2
key space 0.5
shot xserver-game.png
key Escape 0.2 0.8
# Back in the menu: the strip is decoded again.
wait_for "Finished decoding pcx file : menu02.pcx" 2 30
sleep 0.5
for _ in 1 2 3 4; do key Down 0.4; done
key Return 1
key Escape 0.2

status=0
for _ in $(seq 150); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$game_pid" 2>/dev/null; then
  echo "the program did not end by itself within 30 seconds"
  exit 1
fi
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }

expected=(
  "Finished decoding pcx file : menu02.pcx"
  "****** Changing level to level 1"
  "quit selected.."
  "Cleaning up Sound engine..."
  "Recieved quit message - deleting objects.."
  "Drawobject deleted..."
  "Game logic object deleted.."
  "Log object will be deleted now"
  "****** END OF LOG ********"
)
line=0
for want in "${expected[@]}"; do
  found=$(tail -n +"$((line + 1))" "$log" | grep -nxF -- "$want" | head -n1 | cut -d: -f1 || true)
  if [ -z "$found" ]; then
    echo "log line missing or out of order: $want"
    exit 1
  fi
  line=$((line + found))
done
cp "$log" "$artefacts/xserver-vexlin.log"
echo "1 passed, 0 failed"
