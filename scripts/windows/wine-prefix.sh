#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Makes the project's Wine prefix once (build-windows/wine), under a lock so tests started side by
# side wait for one set-up. A fresh prefix has been seen to stall a first program for seconds or for
# good; opening and closing one window right after the set-up has cured it, so the set-up ends so.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/windows/wine-env.sh
. "$here/wine-env.sh"
stamp=$WINEPREFIX/.ombrix-ready
warm=$WINEPREFIX/.ombrix-warm  # the first window was made (only on a display)
done_already() { [ -f "$stamp" ] && { [ -z "${DISPLAY:-}" ] || [ -f "$warm" ]; }; }
done_already && exit 0
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9> "$WINEPREFIX.lock"
flock 9
done_already && exit 0
start=$SECONDS
if [ ! -f "$stamp" ]; then
  rm -rf "$WINEPREFIX"
  wineboot -i > /dev/null 2>&1
  wineserver -w
  touch "$stamp"
fi
if [ -n "${DISPLAY:-}" ]; then
  warmup=$WINEPREFIX/ombrix-warmup.exe
  x86_64-w64-mingw32-gcc -O1 -mwindows -o "$warmup" "$here/wine-warmup.c"
  timeout 60 wine "$warmup" > /dev/null 2>&1 || true
  touch "$warm"
fi
echo "Wine prefix ready in $((SECONDS - start)) s: $WINEPREFIX" >&2
