#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real program on a real X server (Xvfb) where ALSA finds no sound card: the game logs that it
# plays without sound, and the sound library's own messages ("ALSA lib ... Unknown PCM default")
# never reach the player's terminal. Once with a configuration that names no card at all (every
# machine fails the same way), once with the machine's own configuration and a card that is not there.
set -euo pipefail
build=$(cd "${1:?usage: no_sound_card_test.sh BUILD_DIR}" && pwd)
# shellcheck source=tests/shell/lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"
require_tools Xvfb xdotool
copy_game "$build"
start_xserver 1280x1024

log="$work/data/vexlin.log"
limit=90  # seconds the start-up may take on a loaded machine, under the sanitizers too
case_name=""
fail() {
  echo "$case_name: $1"
  echo "0 passed, 1 failed"
  exit 1
}
after_sound="About to create avi surface"  # the first line after the sound's start, whatever came of it
no_sound="Error initalizing sound system - switching to no-sound"
: >"$work/no-card.conf"

export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
# name | the environment | whether the log must say the game plays without sound
cases=(
  "no card configured|ALSA_CONFIG_PATH=$work/no-card.conf|yes"
  "a missing card|ALSA_CARD=ombrix_no_such_card|maybe"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r case_name setting silent <<<"$entry"
  rm -f "$log"
  (cd "$work" && exec env SDL_AUDIODRIVER=alsa "$setting" ./ombrix >"$work/out" 2>"$work/err") &
  game_pid=$!
  wait_for "$after_sound" 1
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  if [ "$silent" = yes ] && [ "$(count "$no_sound")" -ne 1 ]; then
    fail "the log does not say the game plays without sound: $(grep -A1 'Going for direct-sound' "$log")"
  fi
  ! grep -q 'ALSA' "$work/err" || fail "the sound library wrote to the terminal: $(head -n 5 "$work/err")"
done
echo "1 passed, 0 failed"
