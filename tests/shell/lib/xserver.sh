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
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
  [ -n "$work" ] && rm -rf "$work"
}

# The game directory of the build in $1, copied to $work with its log cleared.
copy_game() {
  work=$(mktemp -d)
  trap stop_everything EXIT
  cp -r "$1/game/." "$work/"
  rm -f "$work/data/vexlin.log"
}

# Xvfb on a display it picks itself, with DISPLAY pointed at it; its screen is $1 (default
# 1280x1024). Waits up to 30 s for each step, for a loaded machine.
start_xserver() {
  rm -f "$work/display"
  Xvfb -displayfd 5 -screen 0 "${1:-1280x1024}x24" -nolisten tcp 5>"$work/display" >/dev/null 2>&1 &
  server_pid=$!
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  for _ in $(seq 300); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
}

# Stops the test unless every tool named is on the PATH.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (make test installs it)"; exit 1; }
  done
}
