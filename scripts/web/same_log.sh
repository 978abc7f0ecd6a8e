#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Plays the same seeded soak games in test mode with the Linux build and with the browser build
# (under node), both on the Linux build's data set, and compares their logs byte for byte.
#   same_log.sh NATIVE_BUILD_DIR WEB_BUILD_DIR [GAMES]   (the logs stay in WEB_BUILD_DIR/same-log/)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/lib/same_log.sh
. "$here/../lib/same_log.sh"
native=$(cd "$1" && pwd)
web=$(cd "$2" && pwd)
games=${3:-8}
jobs=${JOBS:-$(nproc)}
work=$web/same-log
rm -rf "$work" && mkdir -p "$work/linux" "$work/web"

build_or_fail "$native" ombrix_soak_logged game_data
NODE_PATH=/usr/share/nodejs build_or_fail "$web" ombrix_soak_logged
export OMBRIX_TEST_GAME_DIR=$native/game

(cd "$work/linux" && OMBRIX_LOG_CAPTURE="$work/linux/games.log" "$native/tests/ombrix_soak_logged" --games="$games" > soak.out)
# Node 18 and later would otherwise offer emscripten's output a fetch it must not use.
(cd "$work/web" && OMBRIX_LOG_CAPTURE="$work/web/games.log" node --no-experimental-fetch "$web/ombrix_soak_logged.js" --games="$games" > soak.out)

same_log_or_fail "$work/linux/games.log" "$work/web/games.log" "$games games"
