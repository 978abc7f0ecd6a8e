# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the real-X-server tests. They run the program in a copy of the game directory and set
# game_pid (and other_pid for a second window) as they start things; everything is stopped and the
# copy removed when the test ends.
# shellcheck shell=bash
# shellcheck source=tests/shell/lib/steps.sh
source "$(dirname "${BASH_SOURCE[0]}")/steps.sh"
work=""
server_pid=""
game_pid=""
other_pid=""
wm_pid=""

stop_everything() {
  local pid
  for pid in "$game_pid" "$other_pid"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  done
  # A program asked to close still writes its last log lines: the copy goes once it has ended (the
  # X server stays until then, or the program dies of the lost connection halfway through its log).
  for pid in "$game_pid" "$other_pid"; do
    [ -n "$pid" ] || continue
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  for pid in "$wm_pid" "$server_pid"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  done
  [ -n "$work" ] && rm -rf "$work"
}

# The game directory of the build in $1, copied to $work with its log cleared.
copy_game() {
  work=$(mktemp -d)
  trap stop_everything EXIT
  cp -r "$1/game/." "$work/"
  rm -f "$work/data/vexlin.log"
}

server_limit=300  # seconds a server may take to be ready on a loaded machine

# Waits until the command "$@" succeeds, while the process $1 runs; $2 names what is awaited.
until_ready() {
  local pid=$1 what=$2 start=$SECONDS
  shift 2
  until "$@" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "$what: the process ended first"; exit 1; }
    [ $((SECONDS - start)) -le "$server_limit" ] || { echo "$what: not within $server_limit s"; exit 1; }
    sleep 0.1
  done
}

# Xvfb on a display it picks itself (it writes the number once it listens), with DISPLAY pointed at
# it; its screen is $1 (default 1280x1024).
start_xserver() {
  rm -f "$work/display"
  Xvfb -displayfd 5 -screen 0 "${1:-1280x1024}x24" -nolisten tcp 5>"$work/display" >/dev/null 2>&1 &
  server_pid=$!
  until_ready "$server_pid" "Xvfb's display number" test -s "$work/display"
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  until_ready "$server_pid" "Xvfb's screen" xdotool getdisplaygeometry
}

# openbox on that server, once it has taken the screen over: it names itself on the root window
# after it owns the window manager's selection. Sets wm_pid.
start_window_manager() {
  openbox >"$work/openbox.out" 2>&1 &
  wm_pid=$!
  until_ready "$wm_pid" "openbox taking the screen" sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
}

# Stops the test unless every tool named is on the PATH.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (make test installs it)"; exit 1; }
  done
}
