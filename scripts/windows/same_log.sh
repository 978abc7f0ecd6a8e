#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Plays the same seeded soak games in test mode with the Linux build and with the Windows build (under
# Wine) and compares their logs byte for byte, line ends included.
#   same_log.sh NATIVE_BUILD_DIR WINDOWS_BUILD_DIR [GAMES]   (the logs stay in WINDOWS_BUILD_DIR/same-log/)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
native=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
games=${3:-8}
jobs=${JOBS:-$(nproc)}
work=$windows/same-log
rm -rf "$work" && mkdir -p "$work/linux" "$work/windows"
sources=("$top"/tests/soak/soak_main.cpp "$top/scripts/log_capture.cpp")

for build in "$native" "$windows"; do
  cmake --build "$build" -j "$jobs" --target ombrix_program_support game_data jftool > /dev/null
done

c++ -std=c++20 -O1 -I"$top/src" -I"$top/tests" -I"$top/tools" -o "$work/linux/soak" \
  "${sources[@]}" "$top/tests/soak/process_memory.cpp" "$native/tests/libombrix_program_support.a" \
  "$native/libombrix_writers.a" "$native/libombrix_core.a" \
  $(pkg-config --libs sdl2 libavformat libavcodec libswscale libavutil libopenmpt) -pthread

# Linked as the game is: -static, with the libraries' import libraries named by their paths so that
# only their DLLs stay imports.
pc_dirs=$(printf '%s:' "$windows"/deps/prefix-*/lib/pkgconfig)
windows_libs=()
for flag in $(PKG_CONFIG_LIBDIR=$pc_dirs PKG_CONFIG_PATH= pkg-config --libs sdl2 libavformat libavcodec libswscale libavutil libopenmpt); do
  if [[ $flag == -l* ]]; then
    for import in "$windows"/deps/prefix-*/lib/lib"${flag#-l}".dll.a; do
      [ -f "$import" ] && flag=$import
    done
  fi
  windows_libs+=("$flag")
done
x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -DSDL_MAIN_HANDLED -I"$top/src" -I"$top/tests" -I"$top/tools" \
  -o "$work/windows/soak.exe" "${sources[@]}" "$top/tests/soak/process_memory_windows.cpp" \
  "$windows/tests/libombrix_program_support.a" "$windows/libombrix_writers.a" "$windows/libombrix_core.a" \
  -static "${windows_libs[@]}" -lpsapi

(cd "$work/linux" && OMBRIX_LOG_CAPTURE="$work/linux/games.log" ./soak --games="$games" > soak.out)
(cd "$work/windows" && OMBRIX_LOG_CAPTURE="$work/windows/games.log" "$here/wine-run.sh" soak.exe --games="$games" > soak.out)

if cmp -s "$work/linux/games.log" "$work/windows/games.log"; then
  echo "same log: $(wc -l < "$work/linux/games.log") lines, $(wc -c < "$work/linux/games.log") bytes from $games games"
else
  echo "the logs differ:" >&2
  cmp "$work/linux/games.log" "$work/windows/games.log" >&2 || true
  diff "$work/linux/games.log" "$work/windows/games.log" | head -20 >&2
  exit 1
fi
