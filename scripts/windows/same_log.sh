#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Plays the same seeded soak games in test mode with the Linux build and with the Windows build (under
# Wine) and compares their logs byte for byte, line ends included.
#   same_log.sh NATIVE_BUILD_DIR WINDOWS_BUILD_DIR [GAMES]   (the logs stay in WINDOWS_BUILD_DIR/same-log/)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/lib/same_log.sh
. "$here/../lib/same_log.sh"
native=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
games=${3:-8}
jobs=${JOBS:-$(nproc)}
work=$windows/same-log
rm -rf "$work" && mkdir -p "$work/linux" "$work/windows"

# The soak with its log capture, as each build links its programs.
for build in "$native" "$windows"; do
  build_or_fail "$build" ombrix_soak_logged game_data
done

(cd "$work/linux" && OMBRIX_LOG_CAPTURE="$work/linux/games.log" "$native/tests/ombrix_soak_logged" --games="$games" > soak.out)
(cd "$work/windows" && OMBRIX_LOG_CAPTURE="$work/windows/games.log" "$here/wine-run.sh" "$windows/tests/ombrix_soak_logged.exe" --games="$games" > soak.out)

same_log_or_fail "$work/linux/games.log" "$work/windows/games.log" "$games games"
