#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The player's package list (make run, make install) and the Debian package's (make deb, make
# lint-deb) are part of the developer's (make test), so a developer's machine can always play and
# package.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scripts="$here/../../scripts"
names() { grep -v '^\s*#' "$1" | tr -s ' \t' '\n' | grep -v '^$' | sort -u; }
passed=0 failed=0
for list in packages-run.txt packages-deb.txt packages-lint.txt; do
  missing=$(comm -23 <(names "$scripts/$list") <(names "$scripts/packages.txt"))
  if [ -z "$missing" ]; then passed=$((passed + 1)); else
    failed=$((failed + 1)); echo "FAILED: in $list but not in packages.txt: $missing"
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
