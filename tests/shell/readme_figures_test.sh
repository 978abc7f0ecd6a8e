#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The README's figures for a player's first `make run` stay true: they carry the day they were
# measured, and its count of build steps is within a tenth of what the build's rules give now for
# the targets `make run` builds (a count further off means the time beside it is stale too).
set -euo pipefail
build=$(cd "${1:?usage: readme_figures_test.sh BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "$*"; echo "0 passed, 1 failed"; exit 1; }
play=$(sed -n '/^## Play/,/^## /p' "$root/README.md" | tr '\n' ' ')
[[ $play =~ Measured\ on\ ([0-9]{4}-[0-9]{2}-[0-9]{2}) ]] || fail "the README's first-run figures carry no date"
[[ $play =~ ([0-9]+)\ build\ steps ]] || fail "the README gives no count of build steps for the first make run"
written=${BASH_REMATCH[1]}
read -ra targets < <(sed -n 's/^INSTALLED_TARGETS = //p' "$root/Makefile")
[ ${#targets[@]} -gt 0 ] || fail "no INSTALLED_TARGETS in the Makefile"
steps=$(ninja -C "$build" -t commands "${targets[@]}" | wc -l)
if [ $((written * 10)) -lt $((steps * 9)) ] || [ $((written * 10)) -gt $((steps * 11)) ]; then
  fail "the README says $written build steps for the first make run; the build has $steps now: measure it again"
fi
echo "1 passed, 0 failed"
