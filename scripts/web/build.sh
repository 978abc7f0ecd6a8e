#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# make web: the libraries built for the browser (once), the native data set (once), then the game
# as ombrix.js and ombrix.wasm and the site in WEB_BUILD_DIR/site/.
#   build.sh NATIVE_BUILD_DIR WEB_BUILD_DIR   (JOBS=N)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
native=$1 web=$2
jobs=${JOBS:-$(nproc)}
cd "$top"
start=$SECONDS
DEPS="$web/deps" JOBS=$jobs "$here/deps.sh"
echo "web: libraries ready after $((SECONDS - start)) s"
# The native data set is the page's; the native program makes the pictures the page's test compares.
cmake --build "$native" -j "$jobs" --target game_data ombrix
# Debian's emcc finds its JavaScript modules only through Debian's own node path.
export NODE_PATH=/usr/share/nodejs
toolchain=$web/deps/toolchain.cmake
if [ ! -f "$web/build.ninja" ] || [ ! -f "$web/CMakeCache.txt" ] || ! cmp -s "$toolchain" "$web/toolchain.used"; then
  rm -f "$web/CMakeCache.txt"
  cmake -S . -B "$web" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$(cd "$(dirname "$toolchain")" && pwd)/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DOMBRIX_NATIVE_BUILD_DIR="$(cd "$native" && pwd)"
  cp "$toolchain" "$web/toolchain.used"
fi
cmake --build "$web" -j "$jobs"
echo "web: built in $((SECONDS - start)) s; the site is $web/site/"
