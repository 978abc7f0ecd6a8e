#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Plays the same seeded soak games in test mode on two checkouts and compares their logs byte for
# byte: a change that should change no behaviour must leave the log as it was.
#   scripts/same_log.sh BEFORE_TREE AFTER_TREE [GAMES]
# With SAME_DATA=1 both trees play the game data built in BEFORE_TREE, so a change of the pictures
# or levels (their sizes and places in the archive, the layouts the level files log) does not show
# and the comparison is of the program's flow alone; a tree whose harness predates this plays its own.
# Each tree is a checkout with its build in TREE/build (configured as the README says); the
# program harness and the game data are built there first. A tree that keeps best scores starts
# every run from a full table no soak game reaches, so its games play as in a tree without them.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BEFORE_TREE AFTER_TREE [GAMES]" >&2; exit 2; }
games=${3:-20}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/lib/same_log.sh
. "$here/lib/same_log.sh"
work=$(mktemp -d)
[ -n "${KEEP_LOGS:-}" ] || trap 'rm -rf "$work"' EXIT
# Trees from before the harness's after-every-run hook are linked with the old wrap of RunProgram.
wrapped=_ZN11programtest10RunProgramERKNS_3RunE

play() {  # tree name
  local tree=$1 build=$1/build name=$2
  # jftool for trees whose harness still unpacked the archive by running it.
  build_or_fail "$build" ombrix_program_support game_data jftool
  local libs=("$build/tests/libombrix_program_support.a")
  [ -f "$build/libombrix_writers.a" ] && libs+=("$build/libombrix_writers.a")
  libs+=("$build/libombrix_core.a")
  local capture=("$here/log_capture.cpp")
  grep -q SetAfterEveryRun "$tree/tests/program/program_harness.h" ||
    capture=("$here/log_capture_wrap.cpp" "-Wl,--wrap=$wrapped")
  local soak=()
  for source in "$tree"/tests/soak/*.cpp; do [[ $source == *_windows.cpp || $source == *_web.cpp ]] || soak+=("$source"); done
  local system_libs
  read -ra system_libs <<< "$(pkg-config --libs sdl2 libavformat libavcodec libswscale libavutil libopenmpt)"
  c++ -std=c++20 -O1 -I"$tree/src" -I"$tree/tests" -I"$tree/tools" -o "$work/$name" \
      "${soak[@]}" "${capture[@]}" "${libs[@]}" \
      "${system_libs[@]}" -pthread
  local options=(--games="$games")
  grep -q -- --full-scores "$tree/tests/soak/soak_main.cpp" && options+=(--full-scores)
  (cd "$work" && OMBRIX_LOG_CAPTURE="$work/$name.log" "./$name" "${options[@]}" > "$work/$name.out")
}

data_note=""
if [ -n "${SAME_DATA:-}" ]; then
  OMBRIX_TEST_GAME_DIR="$(cd "$1" && pwd)/build/game"
  export OMBRIX_TEST_GAME_DIR
  data_note=", both on the game data of $1"
fi
play "$(cd "$1" && pwd)" before
play "$(cd "$2" && pwd)" after
same_log_or_fail "$work/before.log" "$work/after.log" "$games games$data_note"
