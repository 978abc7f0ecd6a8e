#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The licence lines: every source, script and build file of this tree has one (scripts/spdx.sh
# check), and on a small planted tree `check` names exactly the files that count and lack it, `add`
# writes it in each file's comment syntax above its first comment, and a second `add` changes nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
spdx="$root/scripts/spdx.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
fault() { echo "$*"; failed=$((failed + 1)); }

if out=$("$spdx" check "$root"); then passed=$((passed + 1)); else fault "files without the licence line:"$'\n'"$out"; fi

plant="$work/tree"
mkdir -p "$plant/src/game" "$plant/tests/fuzz/regressions/pcx" "$plant/dist" "$plant/scripts" "$plant/.ci" "$plant/docs"
# file, its text before, its text after `add` (\n for line ends); files that do not count stay as written.
cases=(
  "src/game/rules.cpp|// The rules.\nint x;\n|// SPDX-License-Identifier: GPL-2.0-or-later\n// The rules.\nint x;\n"
  "src/game/rules.h|// The rules.\n#pragma once\n|// SPDX-License-Identifier: GPL-2.0-or-later\n// The rules.\n#pragma once\n"
  "src/game/version.h.in|// The version.\n|// SPDX-License-Identifier: GPL-2.0-or-later\n// The version.\n"
  "scripts/run.sh|#!/usr/bin/env bash\n# Runs.\necho\n|#!/usr/bin/env bash\n# SPDX-License-Identifier: GPL-2.0-or-later\n# Runs.\necho\n"
  ".ci/run|#!/bin/sh\n# CI.\n|#!/bin/sh\n# SPDX-License-Identifier: GPL-2.0-or-later\n# CI.\n"
  "CMakeLists.txt|# The build.\n|# SPDX-License-Identifier: GPL-2.0-or-later\n# The build.\n"
  "dist/stage.cmake.in|# A stage.\n|# SPDX-License-Identifier: GPL-2.0-or-later\n# A stage.\n"
  "Makefile|# Make.\nall:\n|# SPDX-License-Identifier: GPL-2.0-or-later\n# Make.\nall:\n"
  "dist/game.desktop|[Desktop Entry]\n|# SPDX-License-Identifier: GPL-2.0-or-later\n[Desktop Entry]\n"
  "dist/game.metainfo.xml|<?xml version=\"1.0\"?>\n<component/>\n|<?xml version=\"1.0\"?>\n<!-- SPDX-License-Identifier: GPL-2.0-or-later -->\n<component/>\n"
  "dist/game.6|.\\\\\" The manual.\n.TH GAME 6\n|.\\\\\" SPDX-License-Identifier: GPL-2.0-or-later\n.\\\\\" The manual.\n.TH GAME 6\n"
  "src/game/done.cpp|// SPDX-License-Identifier: GPL-2.0-or-later\n// Done.\n|// SPDX-License-Identifier: GPL-2.0-or-later\n// Done.\n"
  "README.md|# Game\n|# Game\n"
  "docs/notes.md|# Notes\n|# Notes\n"
  "COPYING|GNU GENERAL PUBLIC LICENSE\n|GNU GENERAL PUBLIC LICENSE\n"
  "dist/changelog.in|game (1.0) unstable\n|game (1.0) unstable\n"
  "scripts/packages.txt|# Packages.\ncmake\n|# Packages.\ncmake\n"
  "tests/fuzz/regressions/pcx/crash-1|#!junk\n|#!junk\n"
)
expected_lacking=()
for c in "${cases[@]}"; do
  IFS='|' read -r file before after <<<"$c"
  printf '%b' "$before" >"$plant/$file"
  [ "$before" = "$after" ] || expected_lacking+=("$file")
done
chmod +x "$plant/scripts/run.sh"
listed=$("$spdx" check "$plant" | grep -v ' files lack ' || true)
if [ "$listed" = "$(printf '%s\n' "${expected_lacking[@]}" | sort)" ]; then passed=$((passed + 1)); else
  fault "check listed:"$'\n'"$listed"$'\n'"expected:"$'\n'"$(printf '%s\n' "${expected_lacking[@]}" | sort)"
fi
if "$spdx" check "$plant" >/dev/null; then fault "check passed a tree that lacks lines"; else passed=$((passed + 1)); fi

"$spdx" add "$plant"
"$spdx" add "$plant"
wrong=0
for c in "${cases[@]}"; do
  IFS='|' read -r file before after <<<"$c"
  if [ "$(cat "$plant/$file"; echo x)" != "$(printf '%b' "$after"; echo x)" ]; then
    echo "after add twice, $file holds:"; cat "$plant/$file"; wrong=1
  fi
done
[ -x "$plant/scripts/run.sh" ] || { echo "add lost a script's mode"; wrong=1; }
"$spdx" check "$plant" >/dev/null || { echo "check fails after add"; wrong=1; }
if [ "$wrong" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
