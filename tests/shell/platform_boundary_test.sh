#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Only src/platform may include SDL2, FFmpeg or libopenmpt: the game above it sees our own layer.
# The stand-ins declare Win32's own global names (RECT, HWND, VK_ESCAPE, GetTickCount), so the
# system's <windows.h> may appear only in a *_windows.cpp file that includes, directly or through our
# headers, no stand-in header: a header that declares such a name at file scope, or includes one.
#   platform_boundary_test.sh [BUILD_DIR]   checks this tree, then that the <windows.h> check fails
#                                           on a planted file
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
failed=0

hits=$(grep -rnE '#\s*include\s*[<"](SDL[^>"]*|libav[a-z]*/[^>"]*|libswscale/[^>"]*|libopenmpt/[^>"]*)[>"]' \
  "$root/src" --include='*.cpp' --include='*.h' | grep -v "^$root/src/platform/" || true)
if [ -n "$hits" ]; then
  echo "platform headers included outside src/platform:"
  echo "$hits"
  failed=$((failed + 1))
fi

# A Win32 name declared at file scope: an all-capitals type or constant, or one of the system's
# functions that the stand-ins define under their own names.
win32_name='^(using|struct|typedef|constexpr [A-Za-z0-9_:]+|#define) [A-Z][A-Z0-9_]+\b|^[A-Za-z0-9_:]+[ *]+(GetTickCount|Sleep|GetAsyncKeyState|PeekMessageA|TranslateMessage|DispatchMessageA|PostQuitMessage|MessageBoxA|ShowWindow|ShowCursor|CreateWindowExA|RegisterClassA|DefWindowProcA|timeSetEvent|timeKillEvent)\('

windows_faults() {  # root: each file that breaks the <windows.h> rule, with why; fails when there is one
  local top=$1 faults=0 file header included
  local -A standin=()
  local headers
  mapfile -t headers < <(find "$top/src" "$top/tests" -name '*.h' 2>/dev/null | sort)
  for header in "${headers[@]}"; do
    grep -qE "$win32_name" "$header" && standin[$header]=1
  done
  # Headers that include a stand-in header are stand-ins too, until nothing changes.
  local changed=1
  while [ "$changed" -eq 1 ]; do
    changed=0
    for header in "${headers[@]}"; do
      [ -n "${standin[$header]:-}" ] && continue
      while read -r included; do
        if [ -n "${standin[$top/src/$included]:-}" ] || [ -n "${standin[$top/tests/$included]:-}" ]; then
          standin[$header]=1 changed=1
          break
        fi
      done < <(sed -n 's/^[ \t]*#[ \t]*include[ \t]*"\([^"]*\)".*/\1/p' "$header")
    done
  done
  while read -r file; do
    local name=${file#"$top"/}
    if [[ $file != *_windows.cpp ]]; then
      echo "$name: includes <windows.h> but is no *_windows.cpp file"
      faults=$((faults + 1))
      continue
    fi
    while read -r included; do
      if [ -n "${standin[$top/src/$included]:-}" ] || [ -n "${standin[$top/tests/$included]:-}" ]; then
        echo "$name: includes <windows.h> and the stand-in header $included"
        faults=$((faults + 1))
      fi
    done < <(sed -n 's/^[ \t]*#[ \t]*include[ \t]*"\([^"]*\)".*/\1/p' "$file")
  done < <(grep -rlE --include='*.cpp' --include='*.h' '#\s*include\s*<[Ww]indows\.h>' "$top/src" "$top/tests" "$top/tools" "$top/bench" 2>/dev/null | sort)
  [ "$faults" -eq 0 ]
}

if ! faults=$(windows_faults "$root"); then
  echo "<windows.h> beside the stand-ins:"
  echo "$faults"
  failed=$((failed + 1))
fi

# The check itself: a small tree with <windows.h> in a plain file and in a *_windows.cpp that reaches
# a stand-in header through another header must fail and name both.
plant=$(mktemp -d)
trap 'rm -rf "$plant"' EXIT
mkdir -p "$plant/src/platform/core" "$plant/src/platform/loop" "$plant/tests" "$plant/tools" "$plant/bench"
printf '#pragma once\nusing HWND = void*;\n' > "$plant/src/platform/core/core_window.h"
printf '#pragma once\n#include "platform/core/core_window.h"\n' > "$plant/src/platform/loop/loop_pump.h"
printf '#include <windows.h>\n' > "$plant/src/platform/loop/loop_pump.cpp"
printf '#include <windows.h>\n#include "platform/loop/loop_pump.h"\n' > "$plant/src/platform/loop/loop_session_windows.cpp"
if planted=$(windows_faults "$plant"); then
  echo "the <windows.h> check passed a tree that breaks it"
  failed=$((failed + 1))
else
  for expected in 'src/platform/loop/loop_pump.cpp: includes <windows.h> but is no *_windows.cpp file' \
                  'src/platform/loop/loop_session_windows.cpp: includes <windows.h> and the stand-in header platform/loop/loop_pump.h'; do
    if ! grep -qF "$expected" <<< "$planted"; then
      echo "the <windows.h> check did not report: $expected (it reported: $planted)"
      failed=$((failed + 1))
    fi
  done
fi

echo "$((3 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
