#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The player's package list (make run) is part of the developer's (make test), so a developer's
# machine can always play.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scripts="$here/../../scripts"
names() { grep -v '^\s*#' "$1" | tr -s ' \t' '\n' | grep -v '^$' | sort -u; }
passed=0 failed=0
missing=$(comm -23 <(names "$scripts/packages-run.txt") <(names "$scripts/packages.txt"))
if [ -z "$missing" ]; then passed=$((passed + 1)); else
  failed=$((failed + 1)); echo "FAILED: in packages-run.txt but not in packages.txt: $missing"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
