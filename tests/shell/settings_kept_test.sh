#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A player's edits of the build's vexlin.cfg survive a rebuild: a scratch build runs the data step's
# own settings rule while its default changes, the player edits and the file is deleted.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rule="$here/../../data/settings_rule.cmake"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src"
cat >"$work/src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(settings_kept NONE)
include($rule)
# Stands for the generator: the default it writes comes from default.cfg.
add_custom_command(OUTPUT \${CMAKE_BINARY_DIR}/staged.cfg
                   COMMAND \${CMAKE_COMMAND} -E copy \${CMAKE_SOURCE_DIR}/default.cfg \${CMAKE_BINARY_DIR}/staged.cfg
                   DEPENDS \${CMAKE_SOURCE_DIR}/default.cfg)
ombrix_settings_rule(\${CMAKE_BINARY_DIR}/staged.cfg \${CMAKE_BINARY_DIR}/game/vexlin.cfg \${CMAKE_BINARY_DIR}/last.cfg)
add_custom_target(game_data ALL DEPENDS \${CMAKE_BINARY_DIR}/game/vexlin.cfg)
CMAKE
settings="$work/build/game/vexlin.cfg"
passed=0 failed=0
default() { printf 'sfx 1\nmusic 1\nlevel 1\nstyle %s\nend\n' "$1" >"$work/src/default.cfg"; }
rebuild() { cmake --build "$work/build" --target game_data >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }; }
check() {  # name, expected contents
  if [ "$(cat "$settings")" = "$2" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $1: vexlin.cfg reads:"; cat "$settings"
  fi
}

default 0
cmake -S "$work/src" -B "$work/build" -G Ninja >/dev/null
rebuild
check "a fresh build puts the default there" "$(cat "$work/src/default.cfg")"

sed -i 's/^level .*/level 5/' "$settings"
edited=$(cat "$settings")
rebuild
check "a rebuild keeps the edit" "$edited"

default 1
rebuild
check "a new default keeps the edit" "$edited"

rm "$settings"
rebuild
check "a deleted file takes the default" "$(cat "$work/src/default.cfg")"

default 0
rebuild
check "an unedited file follows the default" "$(cat "$work/src/default.cfg")"

rebuild
if grep -q "no work to do" "$work/build.log"; then passed=$((passed + 1)); else
  failed=$((failed + 1)); echo "FAILED: a rebuild with nothing new still ran:"; cat "$work/build.log"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
