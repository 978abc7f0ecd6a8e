#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Only src/platform may include SDL2, FFmpeg or libopenmpt: the game above it sees our own layer.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
hits=$(grep -rnE '#\s*include\s*[<"](SDL[^>"]*|libav[a-z]*/[^>"]*|libswscale/[^>"]*|libopenmpt/[^>"]*)[>"]' \
  "$root/src" --include='*.cpp' --include='*.h' | grep -v "^$root/src/platform/" || true)
if [ -n "$hits" ]; then
  echo "platform headers included outside src/platform:"
  echo "$hits"
  echo "0 passed, 1 failed"
  exit 1
fi
echo "1 passed, 0 failed"
