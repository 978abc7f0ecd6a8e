#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows packages under Wine: the zip, unpacked into a scratch folder, runs with the DLLs it
# holds (none "not found" by the loader, no exit 53); the 64-bit installer installs silently under
# Program Files, the installed program runs, and the silent uninstall leaves nothing behind.
#   package_test.sh WINDOWS_BUILD_DIR   (in the Wine set-up of scripts/windows/test.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
windows=$(cd "$1" && pwd)
# shellcheck source=scripts/windows/wine-env.sh
. "$here/../../scripts/windows/wine-env.sh"
# Only what the packages hold: not the libraries' own folders.
unset WINEPATH
limit=120  # seconds the uninstaller, which goes on in a copy of itself, may take
zip=$(ls "$windows"/package/Ombrix-*-win64.zip)
setup=$(ls "$windows"/package/Ombrix-*-win64-setup.exe)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows/CMakeCache.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $1"; failures=$((failures + 1)); }

# Runs a program under Wine with the loader's reports, and checks it says its version.
check_runs() {
  local what=$1 status=0
  shift
  WINEDEBUG=err+module,+loaddll wine "$@" --version > "$work/out" 2> "$work/loader" || status=$?
  if grep -qi 'not found' "$work/loader"; then
    fail "$what: the loader misses a DLL: $(grep -i 'not found' "$work/loader" | head -n3)"
  elif [ "$status" -ne 0 ]; then
    fail "$what: exit status $status (53: a DLL is missing)"
  elif ! grep -qxF "ombrix $version" <(tr -d '\r' < "$work/out"); then
    fail "$what: --version gave \"$(head -c 200 "$work/out")\""
  else
    echo "ok: $what runs ($(grep -c 'Loaded' "$work/loader" || true) modules loaded, none missing)"
  fi
}

unzip -q "$zip" -d "$work/zip"
folder=$(ls -d "$work"/zip/Ombrix-*-win64)
for needed in ombrix.exe SDL2.dll vexlin.cfg ombrix.bmp README.md COPYING.txt data/vexlin.jf; do
  [ -f "$folder/$needed" ] || fail "the zip has no $needed"
done
(cd "$folder" && check_runs "the zip's ombrix.exe" ./ombrix.exe)

installed="$WINEPREFIX/drive_c/Program Files/Ombrix"
link="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Ombrix.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ombrix'
registered() { wine reg query "$key" /reg:64 > /dev/null 2>&1; }
wine "$setup" /S
[ -f "$installed/ombrix.exe" ] || fail "the installer put no ombrix.exe under Program Files"
[ -f "$link" ] || fail "the installer made no Start-menu entry"
registered || fail "the installer did not register its uninstaller"
cmp -s "$installed/COPYING.txt" "$folder/COPYING.txt" || fail "the installed COPYING.txt is not the zip's"
(cd "$installed" && check_runs "the installed ombrix.exe" 'C:\Program Files\Ombrix\ombrix.exe')

wine "$installed/uninstall.exe" /S
start=$SECONDS
while [ -e "$installed" ] || [ -e "$link" ] || registered; do
  [ $((SECONDS - start)) -le "$limit" ] || break
  sleep 0.2
done
if [ -e "$installed" ]; then
  fail "the uninstaller left $(cd "$installed" && find . | head -n5 | paste -sd' ')"
fi
[ -e "$link" ] && fail "the uninstaller left the Start-menu entry"
registered && fail "the uninstaller left its registry key"
[ $failures -eq 0 ] && echo "ok: installed, run and uninstalled silently, nothing left"
echo "$((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
[ $failures -eq 0 ]
