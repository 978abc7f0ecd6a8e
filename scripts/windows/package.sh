#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows zip or installer from a built build-windows/: the program, exactly the DLLs its imports
# reach (a non-system DLL that none of the libraries' prefixes holds fails the package), the data
# set, the settings file with Windows' places in its comments, the player's README, our licence, the
# notices of every library in the program or beside it with their versions, and beside the package
# the source archive they point to: the game's tree and the Debian source packages of the libraries.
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
source_name=Ombrix-$version-source.zip
out=$windows/package
stage=$out/$name
prefixes=("$windows"/deps/prefix-*)
deps=$windows/deps
# The Debian source packages the libraries are built from, with their versions (epoch and all), as
# the libraries' build script names them; the tests' own library is not shipped.
declare -A debian_version=()
while read -r library want; do
  [ "$library" = googletest ] || debian_version[$library]=$want
done < <(sed -n 's/^  \[\([a-z0-9]*\)\]=\(.*\)$/\1 \2/p' "$here/deps.sh")
# The mingw-w64 parts linked into ombrix.exe itself: winpthreads and the C runtime's start-up code,
# and GCC's libstdc++ and libgcc (under its runtime library exception).
runtime_packages=(mingw-w64-x86-64-dev gcc-mingw-w64-x86-64-posix-runtime)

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
cp "$game/ombrix.bmp" "$game/paused.bmp" "$stage/"
# The settings' comments name Windows' places.
sed -e 's|data/vexlin.log here, or ~/.local/state/ombrix/vexlin.log when installed|data\\vexlin.log here, or %APPDATA%\\Ombrix\\vexlin.log when installed|' \
  "$game/vexlin.cfg" > "$stage/vexlin.cfg"
if grep -qF '.local/' "$stage/vexlin.cfg" || ! grep -qF '%APPDATA%' "$stage/vexlin.cfg"; then
  echo "package: vexlin.cfg's comments name places Windows does not have: update the line above" >&2
  exit 1
fi
find "$game/data" -maxdepth 1 -type f ! -iname 'vexlin.log' ! -iname 'scores.txt*' -exec cp {} "$stage/data/" \;
sed -e "s|@VERSION@|$version|" -e "s|@SOURCE@|$source_name|" "$here/README.txt" > "$stage/README.txt"
[ -f "$top/COPYING" ] || { echo "package: $top/COPYING is missing: no package goes without our licence" >&2; exit 1; }
cp "$top/COPYING" "$stage/COPYING.txt"
upstream() { local v=${1#*:}; v=${v%-*}; echo "${v%+dfsg}"; }
for prefix in "${prefixes[@]}"; do
  library=$(basename "$prefix" | sed 's/^prefix-//; s/-[0-9].*$//')
  [ -n "${debian_version[$library]:-}" ] || continue  # only the tests link it
  for licence in "$prefix"/licences/*; do cp "$licence" "$stage/licences/$library-$(basename "$licence")"; done
done
for package in "${runtime_packages[@]}"; do
  cp "/usr/share/doc/$package/copyright" "$stage/licences/$package-copyright.txt"
done
runtime_version() { dpkg-query -W -f '${Version}' "$1"; }
cat > "$stage/licences/README.txt" <<TEXT
Ombrix $version ships these libraries, built from Debian's source packages:
  SDL2.dll: SDL $(upstream "${debian_version[libsdl2]}") (Debian libsdl2 ${debian_version[libsdl2]}), zlib licence:
    libsdl2-LICENSE.txt
  avcodec, avformat, avutil, swscale DLLs: FFmpeg $(upstream "${debian_version[ffmpeg]}") (Debian ffmpeg ${debian_version[ffmpeg]}),
    built without its GPL and non-free parts, under the GNU Lesser General Public License 2.1
    or later: ffmpeg-COPYING.LGPLv2.1. You may replace these DLLs with your own build of FFmpeg.
  libopenmpt $(upstream "${debian_version[libopenmpt]}") (Debian libopenmpt ${debian_version[libopenmpt]}), inside ombrix.exe, BSD licence:
    libopenmpt-LICENSE
ombrix.exe also holds parts of its compiler's libraries, from Debian's packages:
  winpthreads and the mingw-w64 runtime's start-up code (Debian package mingw-w64-x86-64-dev
    $(runtime_version mingw-w64-x86-64-dev)), MIT (expat) and other free licences:
    mingw-w64-x86-64-dev-copyright.txt
  libstdc++ and libgcc of GCC (Debian package gcc-mingw-w64-x86-64-posix-runtime
    $(runtime_version gcc-mingw-w64-x86-64-posix-runtime)), GPL 3 with the GCC Runtime Library Exception:
    gcc-mingw-w64-x86-64-posix-runtime-copyright.txt

The source of this release: $source_name, published beside this package. It holds the game's
source tree (ombrix-$version/) and, in libraries/, the Debian source packages named above
(.dsc, .orig and .debian files; unpack one with "dpkg-source -x NAME.dsc"). The mingw-w64 and
GCC sources are those of Debian's source packages mingw-w64 and gcc-mingw-w64 behind these packages.
TEXT

# The source archive: the game's tree as committed and the libraries' Debian source packages, each
# kept from the libraries' build or fetched again through the same private apt set-up.
library_sources() {
  local library=$1 want=${debian_version[$1]} get="$deps/src/get-$1" dsc
  dsc=$(find "$get" -maxdepth 1 -name '*.dsc' -print -quit 2> /dev/null || true)
  if [ -z "$dsc" ] || [ "$(sed -n 's/^Version: //p' "$dsc")" != "$want" ]; then
    get=$out/sources/get-$library
    if [ ! -f "$get/.complete" ]; then
      rm -rf "$get" && mkdir -p "$get"
      "$here/apt.sh" "$out/sources/apt" update -qq >&2
      (cd "$get" && "$here/apt.sh" "$out/sources/apt" source --download-only -qq "$library=$want" >&2)
      touch "$get/.complete"
    fi
  fi
  find "$get" -maxdepth 1 -type f ! -name '.*'
}
make_source_archive() {
  local archive=$out/$source_name tree=$out/sources/tree library
  rm -rf "$tree" "$archive" && mkdir -p "$tree/libraries"
  git -C "$top" archive --format=tar --prefix="ombrix-$version/" HEAD | tar -x -C "$tree"
  for library in "${!debian_version[@]}"; do
    library_sources "$library" | while read -r f; do cp "$f" "$tree/libraries/"; done
  done
  # The Debian files are compressed already: stored as they are.
  (cd "$tree" && zip -q -r -X "$archive" "ombrix-$version" && zip -q -r -X -0 "$archive" libraries)
  rm -rf "$tree"
  echo "$archive"
}
make_source_archive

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
    size_kb=$(du -sk "$stage" | cut -f1)
    makensis -V2 -DVERSION="$version" -DOUTFILE="$out/$name-setup.exe" -DFILES="$out/install-files.nsh" \
      -DUNFILES="$out/uninstall-files.nsh" -DICON="$(sed -n 's/^1 ICON "\(.*\)"$/\1/p' "$windows/ombrix.rc")" \
      -DLICENCE="$stage/COPYING.txt" -DSIZE_KB="$size_kb" "$here/ombrix.nsi"
    echo "$out/$name-setup.exe"
    ;;
  *) echo "package: zip or installer, not $kind" >&2; exit 2 ;;
esac
