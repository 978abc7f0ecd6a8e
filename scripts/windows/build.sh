#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# make windows: the cross-built libraries (once), the native data set (once), then the game, its
# tools and its test suite for 64-bit Windows.
#   build.sh NATIVE_BUILD_DIR WINDOWS_BUILD_DIR   (JOBS=N)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
native=$1 windows=$2
jobs=${JOBS:-$(nproc)}
cd "$top"
start=$SECONDS
DEPS="$windows/deps" JOBS=$jobs "$here/deps.sh"
echo "windows: libraries ready after $((SECONDS - start)) s"
# The native program too: the Windows tests compare its menu picture and logs with the Windows build's.
cmake --build "$native" -j "$jobs" --target game_data windows_icon ombrix
# Libraries built afresh (another version or recipe) make a fresh configuration: CMake keeps what it
# found of the old ones.
toolchain=$windows/deps/toolchain.cmake
if [ ! -f "$windows/build.ninja" ] || ! cmp -s "$toolchain" "$windows/toolchain.used"; then
  rm -f "$windows/CMakeCache.txt"
  cmake -S . -B "$windows" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$(cd "$(dirname "$toolchain")" && pwd)/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DOMBRIX_NATIVE_BUILD_DIR="$(cd "$native" && pwd)"
  cp "$toolchain" "$windows/toolchain.used"
fi
cmake --build "$windows" -j "$jobs"
echo "windows: built in $((SECONDS - start)) s"
