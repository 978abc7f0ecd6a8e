#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Removes what the last install wrote, as its manifest lists it (each path as installed, without the
# DESTDIR: give the install's DESTDIR again), and the folders of ours that it leaves empty (the
# shared icon, menu and manual folders stay). It says what it removed and what was not there, and
# fails when it found none of the files: the wrong DESTDIR, or an install already removed.
set -euo pipefail
manifest=${1:?usage: uninstall.sh BUILD_DIR/install_manifest.txt}
[ -f "$manifest" ] || { echo "no install manifest at $manifest: nothing was installed from this build"; exit 1; }
root=${DESTDIR:-}
folders=()
removed=0
absent=0
while IFS= read -r file || [ -n "$file" ]; do  # the manifest has no last line end
  [ -n "$file" ] || continue
  if [ -e "$root$file" ] || [ -L "$root$file" ]; then
    rm -f -- "$root$file"
    echo "removed $root$file"
    removed=$((removed + 1))
  else
    echo "not there: $root$file"
    absent=$((absent + 1))
  fi
  folders+=("$(dirname -- "$root$file")")
done <"$manifest"
# Deepest first, so data/ goes before the folder that holds it.
[ ${#folders[@]} -eq 0 ] || printf '%s\n' "${folders[@]}" | { grep '/ombrix\(/\|$\)' || true; } | sort -ru |
  while IFS= read -r folder; do rmdir -- "$folder" 2>/dev/null || true; done
if [ "$removed" -eq 0 ]; then
  echo "nothing was removed: none of the $absent files of $manifest is there${root:+ under DESTDIR=$root}" \
       "(another DESTDIR than the install's, or removed already)"
  exit 1
fi
echo "removed $removed files of $manifest${root:+ under DESTDIR=$root}; $absent were not there"
