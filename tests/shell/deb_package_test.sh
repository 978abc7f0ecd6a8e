#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package of the install (CPack, from what the build made; nothing is rebuilt)
# into a scratch folder and lists it with dpkg-deb: every installed file under /usr (the program in
# /usr/games, the manual page compressed, the copyright file and changelog beside them), nothing of
# the build's tools or tests, a control record naming the libraries, and not one error or warning
# from lintian. Only as root under CI=true is the package installed, its files looked at, and
# removed again.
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
done < <(grep -v '^#' "$(dirname "$0")/installed_files.txt" | sed 's|^bin/|games/|; s|\.6$|.6.gz|'
          printf '%s\n' share/doc/ombrix/copyright share/doc/ombrix/changelog.gz)
grep -qx 'usr/bin/.*' "$work/contents" && fail "a program in /usr/bin: $(grep -x 'usr/bin/.*' "$work/contents")"
! grep -E 'vexlin\.log|jftool|datagen|tests/' "$work/contents" || fail "the package holds the build's log, tools or tests"
[ "$(dpkg-deb -f "$package" Package)" = ombrix ] || fail "package name"
[ "$(dpkg-deb -f "$package" Section)" = games ] || fail "section"
depends=$(dpkg-deb -f "$package" Depends)
[[ $depends == *libsdl2* ]] || fail "the dependencies do not name SDL2: $depends"
[ "$(dpkg-deb -f "$package" Version)" = "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
  fail "the package's version is not the project's"
# Every tag lintian knows, informational ones shown too; errors and warnings fail.
lintian --fail-on error,warning --info "$package" >"$work/lintian.out" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.out")"

if [ "$(id -u)" -eq 0 ] && [ "${CI:-}" = true ]; then
  dpkg -i "$package" >"$work/dpkg.out" 2>&1 || fail "dpkg -i failed: $(cat "$work/dpkg.out")"
  installed_ok=1
  [ -x /usr/games/ombrix ] && [ -f /usr/share/ombrix/vexlin.cfg ] && [ -f /usr/share/ombrix/data/vexlin.jf ] || installed_ok=0
  dpkg -r ombrix >"$work/dpkg.out" 2>&1 || fail "dpkg -r failed: $(cat "$work/dpkg.out")"
  [ "$installed_ok" -eq 1 ] || fail "the installed package lacks its program or data"
  [ ! -e /usr/share/ombrix ] || fail "the data folder is still there after dpkg -r"
fi
echo "1 passed, 0 failed"
