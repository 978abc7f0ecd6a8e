#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Only the sound room uses the sound kit: the game and the menu play through src/sound, so every
# volume they give reaches the kit in one place.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
hits=$(grep -rnE '\bKit[A-Z][A-Za-z]*\s*\(|platform/sound/' "$root/src" --include='*.cpp' --include='*.h' |
  grep -vE "^$root/src/(platform|sound)/" || true)
if [ -n "$hits" ]; then
  echo "the sound kit used outside src/sound:"
  echo "$hits"
  echo "0 passed, 1 failed"
  exit 1
fi
echo "1 passed, 0 failed"
