# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the tests that play the real program (on Linux and under Wine): a step waits for its
# effect in the log, a press lasts as long as a player's. The test sets log, limit (seconds any one
# effect may take) and game_pid, and defines fail MESSAGE, before it calls these.
# shellcheck shell=bash disable=SC2154 # log, limit and game_pid are the sourcing test's

# How many log lines are exactly $1 (a carriage return at a line's end does not count).
count() {
  local n
  n=$(tr -d '\r' 2>/dev/null < "$log" | grep -cxF -- "$1" || true)
  echo "${n:-0}"
}
# Waits until the log has at least $2 lines that are exactly $1.
wait_for() {
  local text=$1 wanted=$2 start=$SECONDS
  while [ "$(count "$text")" -lt "$wanted" ]; do
    [ $((SECONDS - start)) -le "$limit" ] || fail "timed out waiting for: $text (x$wanted)"
    kill -0 "$game_pid" 2>/dev/null || fail "the program ended early, waiting for: $text (x$wanted)"
    sleep 0.05
  done
}
# A press as a player makes it: 80 ms down.
press() {
  xdotool keydown "$1"
  sleep 0.08
  xdotool keyup "$1"
}
# A press whose effect is one more line $2 in the log.
press_for() {
  local before
  before=$(count "$2")
  press "$1"
  wait_for "$2" $((before + 1))
}
# How many pixels differ between the pictures $1 and $2 (compare's own message if it cannot tell).
pixels_differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
