#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows zip or installer from a built build-windows/: the program, exactly the DLLs its imports
# reach (a non-system DLL that none of the libraries' prefixes holds fails the package), the data
# set, the settings file, the README, our licence and the licences of the libraries it ships.
#   package.sh zip|installer WINDOWS_BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
kind=$1
windows=$(cd "$2" && pwd)
mingw=x86_64-w64-mingw32
game=$windows/game
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows/CMakeCache.txt")
[ -n "$version" ] || { echo "package: no project version in $windows/CMakeCache.txt" >&2; exit 1; }
name=Ombrix-$version-win64
out=$windows/package
stage=$out/$name
prefixes=("$windows"/deps/prefix-*)

# A DLL is the system's when mingw-w64 has an import library for it (KERNEL32, USER32, ...) or it
# is one of Windows' API sets.
system_dll() {
  local lower=${1,,}
  [[ $lower == api-ms-win-* || $lower == ext-ms-* ]] && return 0
  local base=${lower%.dll}
  [ -f "/usr/$mingw/lib/lib$base.a" ] && return 0
  return 1
}

imports() { "$mingw-objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p'; }

# Copies every DLL that `file` needs, and what they need in turn, beside it in the stage.
declare -A seen=()
walk() {
  local file=$1 dll found
  for dll in $(imports "$file"); do
    [ -n "${seen[${dll,,}]:-}" ] && continue
    seen[${dll,,}]=1
    system_dll "$dll" && continue
    found=
    for prefix in "${prefixes[@]}"; do
      [ -d "$prefix/bin" ] || continue
      found=$(find "$prefix/bin" -maxdepth 1 -iname "$dll" -print -quit)
      [ -n "$found" ] && break
    done
    if [ -z "$found" ]; then
      echo "package: $(basename "$file") needs $dll, which is neither the system's nor one of ours" >&2
      exit 1
    fi
    cp "$found" "$stage/"
    walk "$found"
  done
}

rm -rf "$stage" && mkdir -p "$stage/data" "$stage/licences"
cp "$game/ombrix.exe" "$stage/"
"$mingw-strip" "$stage/ombrix.exe"
walk "$stage/ombrix.exe"
cp "$game/vexlin.cfg" "$game/ombrix.bmp" "$stage/"
find "$game/data" -maxdepth 1 -type f ! -iname 'vexlin.log' -exec cp {} "$stage/data/" \;
cp "$top/README.md" "$stage/README.md"
[ -f "$top/COPYING" ] || { echo "package: $top/COPYING is missing: no package goes without our licence" >&2; exit 1; }
cp "$top/COPYING" "$stage/COPYING.txt"
for prefix in "${prefixes[@]}"; do
  library=$(basename "$prefix" | sed 's/^prefix-//; s/-[0-9].*$//')
  [ "$library" = googletest ] && continue  # only the tests link it
  for licence in "$prefix"/licences/*; do cp "$licence" "$stage/licences/$library-$(basename "$licence")"; done
done
cat > "$stage/licences/README.txt" <<TEXT
Ombrix ships these libraries, built from Debian's source packages:
  SDL2.dll: SDL 2 (zlib licence), libsdl2-LICENSE.txt
  avcodec, avformat, avutil, swscale DLLs: FFmpeg, built without its GPL and non-free parts, under the
    GNU Lesser General Public License 2.1 or later, ffmpeg-COPYING.LGPLv2.1
  libopenmpt, inside ombrix.exe (BSD licence), libopenmpt-LICENSE
TEXT

case $kind in
  zip)
    rm -f "$out/$name.zip"
    (cd "$out" && zip -q -r -X "$name.zip" "$name")
    echo "$out/$name.zip"
    ;;
  installer)
    # The installer installs and its uninstaller removes exactly the staged files.
    (cd "$stage" && find . -type f | sort | sed 's|^\./||') > "$out/files.txt"
    {
      while read -r f; do
        d=$(dirname "$f")
        [ "$d" = . ] && d= || d="\\${d//\//\\}"
        echo "SetOutPath \"\$INSTDIR$d\""
        echo "File \"$stage/$f\""
      done < "$out/files.txt"
    } > "$out/install-files.nsh"
    {
      while read -r f; do echo "Delete \"\$INSTDIR\\${f//\//\\}\""; done < "$out/files.txt"
      (cd "$stage" && find . -mindepth 1 -type d | sort -r | sed 's|^\./||') |
        while read -r d; do echo "RMDir \"\$INSTDIR\\${d//\//\\}\""; done
    } > "$out/uninstall-files.nsh"
    makensis -V2 -DVERSION="$version" -DOUTFILE="$out/$name-setup.exe" -DFILES="$out/install-files.nsh" \
      -DUNFILES="$out/uninstall-files.nsh" "$here/ombrix.nsi"
    echo "$out/$name-setup.exe"
    ;;
  *) echo "package: zip or installer, not $kind" >&2; exit 2 ;;
esac
