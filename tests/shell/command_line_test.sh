#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The built program's --version (-V) and --help (-h) where there is no display: exit 0, the answer on
# standard output, nothing on standard error, and no log written (not beside the program, not in
# the XDG state folder); an answer that cannot be written (standard output closed or full) exits
# non-zero with a line on standard error; --scores reads a damaged table without moving it. The
# version it gives is the project's, the same as the manual page's, the metainfo's release and the
# Debian changelog's.
set -euo pipefail
build=$(cd "${1:?usage: command_line_test.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
fault() { echo "$*"; failed=$((failed + 1)); }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in the build's cache"; echo "0 passed, 1 failed"; exit 1; }
cp -r "$build/game/." "$work/game"
rm -f "$work/game/data/vexlin.log"
mkdir -p "$work/home"
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

for option in --version -V --help -h; do
  status=0
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_STATE_HOME -u XDG_CONFIG_HOME HOME="$work/home" \
     SDL_VIDEODRIVER=x11 timeout 20 ./game/ombrix "$option" >"$work/out" 2>"$work/err") || status=$?
  first=$(head -n 1 "$work/out")
  if [ "$status" -ne 0 ]; then fault "ombrix $option: exit status $status: $(cat "$work/err")"
  elif [ -s "$work/err" ]; then fault "ombrix $option wrote to standard error: $(cat "$work/err")"
  elif [ "$first" != "ombrix $version" ]; then fault "ombrix $option begins '$first', not 'ombrix $version'"
  elif [ -e "$work/game/data/vexlin.log" ] || [ -n "$(ls -A "$work/home")" ]; then fault "ombrix $option wrote a log"
  else passed=$((passed + 1)); fi
done
if ! { [ "$(wc -l <"$work/out")" -gt 10 ] && grep -qF "$work/game/data/vexlin.log" "$work/out" &&
       grep -qF "man 6 ombrix" "$work/out"; }; then
  fault "the help lacks the log's place or the manual page: $(cat "$work/out")"
fi

# An answer that goes nowhere is no answer: a closed or a full standard output.
run_to() {
  local option=$1 target=$2
  if [ "$target" = closed ]; then
    (cd "$work" && HOME="$work/home" timeout 20 ./game/ombrix "$option" >&- 2>"$work/err")
  else
    (cd "$work" && HOME="$work/home" timeout 20 ./game/ombrix "$option" >"$target" 2>"$work/err")
  fi
}
for option in --version --help --scores; do
  for target in closed /dev/full; do
    status=0
    run_to "$option" "$target" || status=$?
    if [ "$status" -eq 0 ]; then fault "ombrix $option to $target: exit status 0"
    elif ! grep -qF "cannot write" "$work/err"; then fault "ombrix $option to $target: no reason on standard error: $(cat "$work/err")"
    else passed=$((passed + 1)); fi
  done
done

# --scores only reads: a damaged table is reported with a non-zero status and stays where it is.
printf 'not a table\n' >"$work/game/data/scores.txt"
status=0
run_to --scores "$work/out" || status=$?
if [ "$status" -eq 0 ]; then fault "ombrix --scores on a damaged table: exit status 0"
elif [ "$(cat "$work/game/data/scores.txt" 2>/dev/null)" != "not a table" ] || [ -e "$work/game/data/scores.txt.bad" ]; then
  fault "ombrix --scores moved the damaged table"
elif ! grep -qF "damaged" "$work/err"; then fault "ombrix --scores did not say the table is damaged: $(cat "$work/err")"
else passed=$((passed + 1)); fi
rm -f "$work/game/data/scores.txt"

# The version everywhere it is shown.
shown=(
  "the manual page|$(sed -n 's/^\.TH OMBRIX 6 [^ ]* "Ombrix \([^"]*\)".*/\1/p' "$build/dist/ombrix.6")"
  "the metainfo's release|$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$build/dist/org.ombrix.Ombrix.metainfo.xml")"
  "the Debian changelog|$(sed -n '1s/^ombrix (\([^)]*\)).*/\1/p' "$build/dist/changelog")"
)
for entry in "${shown[@]}"; do
  IFS='|' read -r where got <<<"$entry"
  if [ "$got" = "$version" ]; then passed=$((passed + 1)); else fault "$where shows version '$got', not $version"; fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
