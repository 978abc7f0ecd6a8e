#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs one Windows program under Wine in the project's prefix: ctest's emulator for the cross build.
#   wine-run.sh PROGRAM.exe [ARGUMENT...]
# Now and then a fresh Wine process ends before the program starts, silently and with a failure; a
# run that ends so, without a word on either stream, is started again (twice at most). Every program
# run this way says something when it runs, so a real failure is never retried.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/wine-prefix.sh"
# shellcheck source=scripts/windows/wine-env.sh
. "$here/wine-env.sh"
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
  status=0
  wine "$@" > "$out" 2> "$err" || status=$?
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$attempt" -ge 3 ]; then break; fi
  echo "wine-run: $1 ended at its start without a word (exit $status); starting it again" >&2
done
cat "$out"
cat "$err" >&2
exit "$status"
