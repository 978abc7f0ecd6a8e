#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The rooms of src/ include downward only, in the order below, and never the tools' writers; inside
# the platform its floors do the same: the core, then the devices, then the loop on top. A device
# includes no other device (device_uses would name a pair allowed to); what one needs of another
# reaches it from the core or through the loop's hooks.
#   room_order_test.sh [BUILD_DIR]   checks this tree, then that the check fails on a planted
#                                    upward include
#   room_order_test.sh --check ROOT  checks ROOT/src only: each include that runs upward is
#                                    named with its file, line and include
set -euo pipefail
rooms=(platform common resources graphics video sound game app)
floors=(core:1 display:2 input:2 sound:2 video:2 loop:3)
device_uses=()

check() {  # root: prints each fault; fails when there is one
  local root=$1 sources
  mapfile -t sources < <(find "$root/src" -name '*.cpp' -o -name '*.h' | sort)
  awk -v order="${rooms[*]}" -v floorlist="${floors[*]}" -v uses="${device_uses[*]}" -v prefix="$root/src/" '
    BEGIN {
      n = split(order, names, " "); for (i = 1; i <= n; ++i) rank[names[i]] = i
      n = split(floorlist, pairs, " ")
      for (i = 1; i <= n; ++i) { split(pairs[i], pair, ":"); level[pair[1]] = pair[2] }
      n = split(uses, pairs, " ")
      for (i = 1; i <= n; ++i) allowed[pairs[i]] = 1
    }
    FNR == 1 {
      file = substr(FILENAME, length(prefix) + 1)
      room = substr(file, 1, index(file, "/") - 1)
      if (!(room in rank)) { print "src/" file ": src/" room " is no room of the order"; faults++ }
      floor = ""
      if (room == "platform") {
        rest = substr(file, length("platform/") + 1)
        floor = index(rest, "/") ? substr(rest, 1, index(rest, "/") - 1) : ""
        if (!(floor in level)) { print "src/" file ": src/platform/" floor " is no floor of the platform"; faults++ }
      }
    }
    /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
      included = $0
      sub(/^[^<"]*[<"]/, "", included)
      sub(/[>"].*$/, "", included)
      slash = index(included, "/")
      if (slash == 0) next
      target = substr(included, 1, slash - 1)
      # <...> names system and library headers too: only rooms and the writers count there.
      if ($0 ~ /include[ \t]*</ && !(target in rank) && target != "writers") next
      if (target == "writers") {
        print "src/" file ":" FNR ": #include \"" included "\": the writers are tools, not part of the game"
        faults++
      } else if (!(target in rank)) {
        print "src/" file ":" FNR ": #include \"" included "\": " target " is no room of the game"
        faults++
      } else if ((room in rank) && rank[target] > rank[room]) {
        print "src/" file ":" FNR ": #include \"" included "\" runs upward, from " room " to " target
        faults++
      } else if (room == "platform" && target == "platform" && (floor in level)) {
        rest = substr(included, length("platform/") + 1)
        to = index(rest, "/") ? substr(rest, 1, index(rest, "/") - 1) : ""
        if (!(to in level)) {
          print "src/" file ":" FNR ": #include \"" included "\": " to " is no floor of the platform"
          faults++
        } else if (level[to] > level[floor]) {
          print "src/" file ":" FNR ": #include \"" included "\" runs upward, from platform/" floor " to platform/" to
          faults++
        } else if (level[to] == level[floor] && to != floor && !((floor ":" to) in allowed)) {
          print "src/" file ":" FNR ": #include \"" included "\": the device " floor " does not use the device " to
          faults++
        }
      }
    }
    END { exit faults > 0 }
  ' "${sources[@]}"
}

if [ "${1:-}" = "--check" ]; then
  check "$2"
  exit
fi

here=$(cd "$(dirname "$0")/../.." && pwd)
failed=0
if ! faults=$(check "$here"); then
  echo "includes that break the room order (${rooms[*]}):"
  echo "$faults"
  failed=$((failed + 1))
fi

# The check itself: a small copy with one upward include, one include of the writers, and inside its
# platform one include from the core up to the loop and one from a device to another it does not
# use, must fail and name all four.
plant=$(mktemp -d)
trap 'rm -rf "$plant"' EXIT
mkdir -p "$plant/src/graphics" "$plant/src/game" "$plant/src/common" "$plant/src/platform/core" \
         "$plant/src/platform/loop" "$plant/src/platform/sound" "$plant/src/platform/input"
printf '#pragma once\n' > "$plant/src/platform/loop/loop_pump.h"
printf '#pragma once\n' > "$plant/src/platform/input/input_keys.h"
printf '#include "platform/loop/loop_pump.h"\n' > "$plant/src/platform/core/core_window.cpp"
printf '#include "platform/core/core_window.h"\n#include "platform/input/input_keys.h"\n' > "$plant/src/platform/sound/sound_kit.cpp"
printf '#pragma once\n' > "$plant/src/platform/core/core_window.h"
printf '#pragma once\n#include "common/log.h"\n' > "$plant/src/game/game_logic.h"
printf '#include "common/log.h"\n\n#include "game/game_logic.h"\n' > "$plant/src/graphics/draw.cpp"
printf '#include "writers/image_dump.h"\n' > "$plant/src/common/log.cpp"
if planted=$(check "$plant"); then
  echo "the check passed a tree with an upward include"
  failed=$((failed + 1))
else
  missed=0
  for expected in 'src/graphics/draw.cpp:3: #include "game/game_logic.h" runs upward, from graphics to game' \
                  'src/common/log.cpp:1: #include "writers/image_dump.h": the writers are tools' \
                  'src/platform/core/core_window.cpp:1: #include "platform/loop/loop_pump.h" runs upward, from platform/core to platform/loop' \
                  'src/platform/sound/sound_kit.cpp:2: #include "platform/input/input_keys.h": the device sound does not use the device input'; do
    if ! grep -qF "$expected" <<< "$planted"; then
      echo "the check did not report: $expected"
      missed=1
    fi
  done
  if [ "$missed" -ne 0 ]; then
    echo "it reported: $planted"
    failed=$((failed + 1))
  fi
fi

echo "$((2 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
