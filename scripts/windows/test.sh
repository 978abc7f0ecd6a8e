#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# make windows-test: the cross-built suite through ctest, each program under Wine, on a private Xvfb
# with openbox (without a window manager Wine waits two seconds on every window it destroys), then
# seeded games played by both builds, whose logs must be the same bytes, the real program beside the
# Linux build's, and the zip and the installer (built first by make windows-test).
#   test.sh WINDOWS_BUILD_DIR NATIVE_BUILD_DIR [ctest argument...]   (JOBS=N)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
windows=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
shift 2
jobs=${JOBS:-$(nproc)}

pids=()
# shellcheck disable=SC2317 # called by the trap
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # shellcheck source=scripts/windows/wine-env.sh
  (. "$here/wine-env.sh" && wineserver -k 2>/dev/null) || true
}
trap cleanup EXIT

# A display number nobody uses: Xvfb writes the one it took.
exec 8< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
pids+=($!)
read -r -t 30 number <&8 || { echo "windows-test: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number
openbox > /dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

start=$SECONDS
"$here/wine-prefix.sh"
echo "windows-test: Wine prefix ready after $((SECONDS - start)) s"
# shellcheck source=scripts/windows/wine-env.sh
. "$here/wine-env.sh"
wineserver -p 600 2>/dev/null || true  # kept up between the tests
# Wine's own services start with the first program and live on with the server: started here, they
# do not hold a test's output open, where ctest would wait for them to end.
wineboot < /dev/null > /dev/null 2>&1
status=0
# The Linux-only tests are in *_linux.cpp files, which the Windows build leaves out.
ctest --test-dir "$windows" --output-on-failure -j "$jobs" "$@" || status=$?
JOBS=$jobs "$here/same_log.sh" "$native" "$windows" || status=$?
# The real program on this X server beside the Linux build's, then the packages.
"$top/tests/windows/wine_play_test.sh" "$windows" "$native" || status=$?
"$top/tests/windows/package_test.sh" "$windows" || status=$?
exit $status
