#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows packages under Wine: the zip, unpacked into a scratch folder, runs with the DLLs it
# holds (none "not found" by the loader, no exit 53), carries the player's files, every notice and
# a pointer to the source archive beside it, which holds the game's tree and the libraries' Debian
# sources; the program carries its manifest and every icon size, and from a folder with letters
# beyond ASCII answers --version and --help in the console it was started from, readably. The
# 64-bit installer, with our icon and version information, installs silently under Program Files
# with its publisher and size, the installed program runs, and the silent uninstall leaves nothing
# behind, also after the game wrote its log and best scores in its folder.
#   package_test.sh WINDOWS_BUILD_DIR   (in the Wine set-up of scripts/windows/test.sh, on its display)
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
source_archive="$windows/package/Ombrix-$version-source.zip"
work=$(mktemp -d)
# A player's folder whose name has letters beyond ASCII and a space.
player_folder="$WINEPREFIX/drive_c/Jeux ünï/Ombrix"
trap 'rm -rf "$work" "$(dirname "$player_folder")"' EXIT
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

# The helpers that read what Windows itself sees: a console's text, a program's resources.
for helper in console_read resources_read; do
  x86_64-w64-mingw32-gcc -municode -O1 -o "$work/$helper.exe" "$here/$helper.c"
done

unzip -q "$zip" -d "$work/zip"
folder=$(ls -d "$work"/zip/Ombrix-*-win64)
for needed in ombrix.exe SDL2.dll vexlin.cfg ombrix.bmp paused.bmp README.txt COPYING.txt data/vexlin.jf \
  licences/README.txt licences/ffmpeg-COPYING.LGPLv2.1 licences/mingw-w64-x86-64-dev-copyright.txt; do
  [ -f "$folder/$needed" ] || fail "the zip has no $needed"
done
[ -e "$folder/README.md" ] && fail "the zip holds the developer's README.md"
(cd "$folder" && check_runs "the zip's ombrix.exe" ./ombrix.exe)

# The words a Windows player reads: Windows' places, no Linux commands.
grep -qF '.local/' "$folder/vexlin.cfg" && fail "vexlin.cfg names a Linux place: $(grep -F '.local/' "$folder/vexlin.cfg")"
grep -qF '%APPDATA%\Ombrix' "$folder/vexlin.cfg" || fail "vexlin.cfg does not say where an installed game keeps its log"
linux_words='apt-get|sudo|man 6|make (run|install)|~/'
grep -qE "$linux_words" "$folder/README.txt" && fail "README.txt speaks of Linux: $(grep -E "$linux_words" "$folder/README.txt" | head -n1)"
grep -oE 'COPYING[^ ,]*' "$folder/README.txt" | grep -vqxE 'COPYING\.txt\.?' && fail "README.txt names our licence other than COPYING.txt"
grep -qF '%APPDATA%\Ombrix' "$folder/README.txt" || fail "README.txt does not say where the player's files are kept"

# Every notice the release owes: the libraries' versions, and the source archive beside the zip.
notice=$folder/licences/README.txt
unzip -l "$source_archive" > "$work/source-list" 2>/dev/null || fail "no source archive $source_archive"
failed_before=$failures
for prefix in "$windows"/deps/prefix-*; do
  library=$(basename "$prefix" | sed 's/^prefix-//; s/-[0-9].*$//')
  [ "$library" = googletest ] && continue
  debian=$(basename "$prefix" | sed "s/^prefix-$library-//; s/-[0-9a-f]*$//")
  grep -qF "$debian" "$notice" || fail "the notice names no version $debian of $library"
  grep -qE " libraries/${library}_.*\.dsc$" "$work/source-list" ||
    fail "the source archive holds no Debian source package of $library"
done
grep -qE 'FFmpeg [0-9]+\.[0-9]+' "$notice" || fail "the notice names no FFmpeg version"
grep -qi 'winpthreads' "$notice" || fail "the notice does not name winpthreads"
grep -q 'winpthreads' "$folder/licences/mingw-w64-x86-64-dev-copyright.txt" || fail "no winpthreads licence"
grep -qF "$(basename "$source_archive")" "$notice" || fail "the notice does not point to $(basename "$source_archive")"
grep -qE " ombrix-$version/src/app/main\.cpp$" "$work/source-list" || fail "the source archive holds no game tree"
[ "$failures" -eq "$failed_before" ] &&
  echo "ok: the notices, and the source archive beside the zip ($(($(wc -c < "$source_archive") / 1024)) KiB)"

# What Windows reads from the program: every icon size its lists, title bars and taskbar take, and
# the manifest.
wine "$work/resources_read.exe" "$folder/ombrix.exe" | tr -d '\r' > "$work/resources"
icons=$(sed -n 's/^icon //p' "$work/resources" | sort -n | paste -sd' ')
[ "$icons" = "16 24 32 48 64 128 256" ] || fail "the program's icon has the sizes \"$icons\""
for declared in permonitorv2 '<activeCodePage' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'; do
  grep -qF -- "$declared" "$work/resources" || fail "the program's manifest does not declare $declared"
done

# From a console, as cmd starts it: the answers show there, the folder's name as it is.
mkdir -p "$(dirname "$player_folder")"
cp -r "$folder" "$player_folder"
in_console() { (cd "$player_folder" && wine "$work/console_read.exe" ombrix.exe "$@" < /dev/null | tr -d '\r'); }
in_console --version > "$work/console" || true
grep -qxF "ombrix $version" "$work/console" || fail "--version in a console showed \"$(head -c 200 "$work/console")\""
in_console --help > "$work/console" || true
for line in '  C:\Jeux ünï\Ombrix\vexlin.cfg' '  C:\Jeux ünï\Ombrix\data\vexlin.log' 'More in C:\Jeux ünï\Ombrix\README.txt'; do
  grep -qxF -- "$line" "$work/console" || fail "--help in a console lacks the line \"$line\": $(grep -i 'jeux' "$work/console" | head -n1)"
done
echo "ok: --version and --help in the console they were started from"

installed="$WINEPREFIX/drive_c/Program Files/Ombrix"
link="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Ombrix.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ombrix'
registered() { wine reg query "$key" /reg:64 > /dev/null 2>&1; }
wine "$work/resources_read.exe" "$setup" | tr -d '\r' > "$work/resources"
icons=$(sed -n 's/^icon //p' "$work/resources" | sort -n | paste -sd' ')
[ "$icons" = "16 24 32 48 64 128 256" ] || fail "the installer does not carry our icon (sizes \"$icons\")"
strings -el "$setup" | grep -A1 -xF ProductVersion | grep -qxF "$version" || fail "setup.exe has no version information"
wine "$setup" /S
[ -f "$installed/ombrix.exe" ] || fail "the installer put no ombrix.exe under Program Files"
for value in Publisher EstimatedSize; do
  wine reg query "$key" /v "$value" /reg:64 > /dev/null 2>&1 || fail "the uninstall entry has no $value"
done
[ -f "$link" ] || fail "the installer made no Start-menu entry"
registered || fail "the installer did not register its uninstaller"
cmp -s "$installed/COPYING.txt" "$folder/COPYING.txt" || fail "the installed COPYING.txt is not the zip's"
(cd "$installed" && check_runs "the installed ombrix.exe" 'C:\Program Files\Ombrix\ombrix.exe')

# A folder the game may write to keeps its log and best scores there.
for written in data/vexlin.log data/scores.txt data/scores.txt.new data/scores.txt.bad; do
  echo "written by the game" > "$installed/$written"
done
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
