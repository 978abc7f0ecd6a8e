#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package of the install (CPack, from what the build made; nothing is rebuilt)
# into a scratch folder and lists it with dpkg-deb: every installed file under /usr (the program in
# /usr/games, the manual page and README compressed, the copyright file and Debian's changelog in
# the documentation folder the manual page points at), nothing of the build's tools or tests, a
# control record naming the libraries, and not one tag from lintian at its most pedantic (the
# program hardened as Debian's own). Only as root under CI=true is the package installed, its files
# looked at, and removed again.
set -euo pipefail
build=$(cd "${1:?usage: deb_package_test.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; echo "0 passed, 1 failed"; exit 1; }
for tool in dpkg-deb lintian; do
  command -v "$tool" >/dev/null || fail "missing $tool (make test installs it)"
done

cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.out" 2>&1 ||
  fail "cpack failed: $(tail -n 20 "$work/cpack.out")"
packages=("$work"/ombrix_*.deb)
[ -f "${packages[0]}" ] || fail "no package was made: $(tail -n 20 "$work/cpack.out")"
package=${packages[0]}

dpkg-deb -c "$package" | awk '{print $6}' | sed 's|^\./||' >"$work/contents"
while IFS= read -r file; do
  grep -qx "usr/$file" "$work/contents" || fail "not in the package: /usr/$file"
done < <(grep -v '^#' "$(dirname "$0")/installed_files.txt" |
           sed 's|^bin/|games/|; s|\.6$|.6.gz|; s|/README\.md$|/README.md.gz|; s|/CHANGELOG\.md$|/changelog.gz|'
         printf '%s\n' share/doc/ombrix/copyright share/lintian/overrides/ombrix)
grep -qx 'usr/bin/.*' "$work/contents" && fail "a program in /usr/bin: $(grep -x 'usr/bin/.*' "$work/contents")"
! grep -E 'vexlin\.log|jftool|datagen|tests/' "$work/contents" || fail "the package holds the build's log, tools or tests"
[ "$(dpkg-deb -f "$package" Package)" = ombrix ] || fail "package name"
[ "$(dpkg-deb -f "$package" Section)" = games ] || fail "section"
depends=$(dpkg-deb -f "$package" Depends)
[[ $depends == *libsdl2* ]] || fail "the dependencies do not name SDL2: $depends"
[ "$(dpkg-deb -f "$package" Version)" = "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
  fail "the package's version is not the project's"
# Every tag lintian knows, down to the pedantic and experimental ones: any tag fails, and so does
# an override that no longer matches anything.
lintian --pedantic --display-info --display-experimental --fail-on error,warning,info,pedantic,experimental \
  "$package" >"$work/lintian.out" 2>&1 || fail "lintian: $(cat "$work/lintian.out")"
! grep -q '^[EWIPX]: ' "$work/lintian.out" || fail "lintian: $(cat "$work/lintian.out")"
# The manual page sends a package's user to the documentation folder, and says who wrote the game
# and where faults go.
dpkg-deb --fsys-tarfile "$package" | tar -xOf - ./usr/share/man/man6/ombrix.6.gz | gunzip >"$work/ombrix.6"
for section in BUGS AUTHOR 'SEE ALSO'; do
  grep -qx "\.SH \"\?$section\"\?" "$work/ombrix.6" || fail "the manual page has no $section section"
done
sed -n '/^\.SH "\?SEE ALSO/,$p' "$work/ombrix.6" | grep -q '/usr/share/doc/ombrix' ||
  fail "the manual page's SEE ALSO does not point at /usr/share/doc/ombrix"

if [ "$(id -u)" -eq 0 ] && [ "${CI:-}" = true ]; then
  dpkg -i "$package" >"$work/dpkg.out" 2>&1 || fail "dpkg -i failed: $(cat "$work/dpkg.out")"
  installed_ok=1
  [ -x /usr/games/ombrix ] && [ -f /usr/share/ombrix/vexlin.cfg ] && [ -f /usr/share/ombrix/data/vexlin.jf ] || installed_ok=0
  dpkg -r ombrix >"$work/dpkg.out" 2>&1 || fail "dpkg -r failed: $(cat "$work/dpkg.out")"
  [ "$installed_ok" -eq 1 ] || fail "the installed package lacks its program or data"
  [ ! -e /usr/share/ombrix ] || fail "the data folder is still there after dpkg -r"
fi
echo "1 passed, 0 failed"
