#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The newest release's notes (CHANGELOG.md, and the Debian changelog and metainfo made from them)
# name what the release ships for a player to find: every option the program answers and every
# optional keyword of the settings file that the manual page lists.
set -euo pipefail
build=$(cd "${1:?usage: release_notes_test.sh BUILD_DIR}" && pwd)
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
notes="$build/dist/changelog"  # the newest entry's bullets, as the build read them
[ -s "$notes" ] || { echo "no changelog in the build"; echo "0 passed, 1 failed"; exit 1; }
passed=0 failed=0
names() {
  local what=$1 name missing=""
  shift
  for name in "$@"; do grep -qw -- "$name" "$notes" || missing="$missing $name"; done
  if [ -z "$missing" ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: the notes leave out the $what:$missing"; fi
}
mapfile -t options < <(env -u DISPLAY -u WAYLAND_DISPLAY "$build/game/ombrix" --help |
  sed -n 's/^  \(-[a-zA-Z], \)\?\(--[a-z][a-z-]*\) .*/\2/p')
[ ${#options[@]} -gt 0 ] || { echo "no option in ombrix --help"; echo "0 passed, 1 failed"; exit 1; }
names options "${options[@]}"
mapfile -t keywords < <(sed -n '/^Each of the following is optional/,/^\.SH FILES/{/^\.TP/{n;p}}' "$build/dist/ombrix.6" |
  sed 's/^\.BR\? //; s/"[^"]*"//g' | tr -s ' ' '\n' | grep -v '^$')
[ ${#keywords[@]} -gt 0 ] || { echo "no optional keyword in the manual page"; echo "0 passed, 1 failed"; exit 1; }
names "settings keywords" "${keywords[@]}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
