#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package of the install (CPack, from what the build made; nothing is rebuilt)
# into a scratch folder and lists it with dpkg-deb: every installed file under /usr (the program in
# /usr/games, the manual page and README compressed, the copyright file and Debian's changelog in
# the documentation folder the manual page points at), nothing of the build's tools or tests, a
# control record naming the libraries, and not one tag from lintian at its most pedantic (the
# program hardened as Debian's own). Only as root under CI=true is the package installed (waiting
# for the package database's lock, which the test holds for a moment), its files looked at, and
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
# an override that no longer matches anything. A package of a sanitizer build (not hardened, its
# program far larger) is held to errors and warnings only.
hardened=true
grep -qE '^OMBRIX_(SANITIZE|TSAN|FUZZ):BOOL=ON$' "$build/CMakeCache.txt" && hardened=false
tags='^[EW]: '
[ "$hardened" = false ] || tags='^[EWIPX]: '
lintian --pedantic --display-info --display-experimental --fail-on error,warning \
  "$package" >"$work/lintian.out" 2>&1 || fail "lintian: $(cat "$work/lintian.out")"
! grep -qE "$tags" "$work/lintian.out" || fail "lintian: $(cat "$work/lintian.out")"
# The program hardened as Debian's own: each feature by the mark it leaves in the program.
dpkg-deb --fsys-tarfile "$package" | tar -xOf - ./usr/games/ombrix >"$work/ombrix"
hardening=()
[ "$hardened" = false ] || hardening=(
  "position-independent|readelf -hW|Type: *DYN"
  "relocations read-only|readelf -lW|GNU_RELRO"
  "relocations bound at start|readelf -dW|BIND_NOW"
  "stack protector|readelf --dyn-syms -W|__stack_chk_fail"
  "fortified functions|readelf --dyn-syms -W|__[a-z]*printf_chk"
)
for entry in "${hardening[@]}"; do
  IFS='|' read -r feature command mark <<<"$entry"
  read -ra command <<<"$command"
  "${command[@]}" "$work/ombrix" >"$work/readelf.out"
  grep -qE "$mark" "$work/readelf.out" || fail "the program is built without: $feature"
done
# The manual page sends a package's user to the documentation folder, and says who wrote the game
# and where faults go.
dpkg-deb --fsys-tarfile "$package" | tar -xOf - ./usr/share/man/man6/ombrix.6.gz | gunzip >"$work/ombrix.6"
for section in BUGS AUTHOR 'SEE ALSO'; do
  grep -qx "\.SH \"\?$section\"\?" "$work/ombrix.6" || fail "the manual page has no $section section"
done
sed -n '/^\.SH "\?SEE ALSO/,$p' "$work/ombrix.6" | grep -q '/usr/share/doc/ombrix' ||
  fail "the manual page's SEE ALSO does not point at /usr/share/doc/ombrix"

# The machine's package database is shared (another program may be installing), so the install and
# the removal go through apt, which waits for the database's lock. To show that it does, the test
# holds that lock itself while the install starts, and lets go once apt says it is waiting.
if [ "$(id -u)" -eq 0 ] && [ "${CI:-}" = true ]; then
  limit=600  # seconds apt may wait for the lock, and any one step may take on a loaded machine
  apt=(env LC_ALL=C apt-get -o "DPkg::Lock::Timeout=$limit" -y -q)
  # Another build's run of this test installs and removes the same package: one at a time.
  exec 9>"${TMPDIR:-/tmp}/ombrix-package-test.lock"
  flock -w "$limit" 9 || fail "another run of the package test held the machine for $limit s"
  # Waits until the file $1 holds the text $2, while the process $3 runs.
  wait_for_text() {
    local start=$SECONDS
    until grep -qF -- "$2" "$1" 2>/dev/null; do
      kill -0 "$3" 2>/dev/null || fail "it ended before \"$2\": $(cat "$1")"
      [ $((SECONDS - start)) -le "$limit" ] || fail "no \"$2\" after $limit s: $(cat "$1")"
      sleep 0.1
    done
  }
  "$build/tests/ombrix_hold_lock" /var/lib/dpkg/lock-frontend "$work/release" >"$work/held" &
  holder=$!
  trap 'touch "$work/release"; wait "$holder" 2>/dev/null || true; rm -rf "$work"' EXIT
  wait_for_text "$work/held" held "$holder"
  "${apt[@]}" install "$package" >"$work/apt.out" 2>&1 &
  installer=$!
  wait_for_text "$work/apt.out" "Could not get lock /var/lib/dpkg/lock-frontend" "$installer"
  touch "$work/release"
  wait "$installer" || fail "the install failed after the lock was let go: $(cat "$work/apt.out")"
  installed_ok=1
  [ -x /usr/games/ombrix ] && [ -f /usr/share/ombrix/vexlin.cfg ] && [ -f /usr/share/ombrix/data/vexlin.jf ] || installed_ok=0
  "${apt[@]}" remove ombrix >"$work/apt.out" 2>&1 || fail "the removal failed: $(cat "$work/apt.out")"
  [ "$installed_ok" -eq 1 ] || fail "the installed package lacks its program or data"
  [ ! -e /usr/share/ombrix ] || fail "the data folder is still there after the removal"
fi
echo "1 passed, 0 failed"
