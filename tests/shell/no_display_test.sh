#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The shipped program where there is no display (no X server, no Wayland): the error box's text goes
# to standard error, after one line that gives SDL's reason, and the program ends by itself with a
# status that says it failed.
set -euo pipefail
build=$(cd "${1:?usage: no_display_test.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/game/." "$work/"
# The system's display libraries keep a few blocks to the end under the sanitizers (see the X server test).
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
status=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 ./ombrix >"$work/out" 2>"$work/err") || status=$?
[ "$status" -eq 1 ] || { echo "exit status $status, not 1"; cat "$work/err"; echo "0 passed, 1 failed"; exit 1; }
expected=("No display to show a message box on (SDL: " "Could not initialize DirectX." "Make sure you have DirectX v5.0 or later installed.")
# Other libraries may write their own complaints first; the three lines come together, in order.
lines=$(grep -n -F -e "${expected[0]}" "$work/err" | head -n1 | cut -d: -f1 || true)
if [ -z "$lines" ]; then
  echo "no reason line on standard error:"; cat "$work/err"; echo "0 passed, 1 failed"; exit 1
fi
reason=$(sed -n "${lines}p" "$work/err")
case "$reason" in
  *"(SDL: "*[a-z]*"). The message:") ;;
  *) echo "the reason line gives no reason: $reason"; echo "0 passed, 1 failed"; exit 1 ;;
esac
for i in 1 2; do
  got=$(sed -n "$((lines + i))p" "$work/err")
  [ "$got" = "${expected[$i]}" ] || { echo "line $i after the reason: '$got'"; cat "$work/err"; echo "0 passed, 1 failed"; exit 1; }
done
echo "1 passed, 0 failed"
