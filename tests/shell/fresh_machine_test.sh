#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every make target that builds, on a machine that lacks a package, as a user who is not root: the
# one "sudo apt-get install ..." line naming what is missing, a failure, and neither a CMake error
# nor a build folder. The missing package is a made-up name in a list of our own (OMBRIX_PACKAGES).
# The Makefile and scripts run from a copy that the other user can read wherever the tree lies.
set -euo pipefail
source_root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/tree"
mkdir -p "$root"
cp -r "$source_root/Makefile" "$source_root/scripts" "$root/"
chmod -R a+rX "$root"
chmod 0777 "$work"
list="$work/packages.txt"
printf '# a list with one package no machine has\ncmake ombrix-no-such-package\n' >"$list"
chmod 0644 "$list"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "missing setpriv to run as another user"; echo "0 passed, 1 failed"; exit 1; }
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

passed=0
failed=0
for target in build install deb lint-deb run check; do
  out="$work/$target.out"
  status=0
  "${as_user[@]}" env HOME="$work" OMBRIX_PACKAGES="$list" \
    make -C "$root" --no-print-directory "$target" BUILD_DIR="$work/build" >"$out" 2>&1 || status=$?
  fault=""
  if [ "$status" -eq 0 ]; then
    fault="it succeeded"
  elif [ "$(grep -c 'sudo apt-get install' "$out")" -ne 1 ] || ! grep -qx '  sudo apt-get install ombrix-no-such-package' "$out"; then
    fault="no one line to install the missing package"
  elif grep -q 'CMake Error\|Configuring incomplete' "$out"; then
    fault="CMake ran"
  elif [ -e "$work/build" ]; then
    fault="a build folder was made"
  fi
  if [ -n "$fault" ]; then
    echo "make $target: $fault:"; cat "$out"
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
