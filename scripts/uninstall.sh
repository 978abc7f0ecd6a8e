#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Removes what the last install wrote, as its manifest lists it (under $DESTDIR when that is set, as
# it was for the install), and the folders of ours that it leaves empty (the shared icon, menu and
# manual folders stay).
set -euo pipefail
manifest=${1:?usage: uninstall.sh BUILD_DIR/install_manifest.txt}
[ -f "$manifest" ] || { echo "no install manifest at $manifest: nothing was installed from this build"; exit 1; }
folders=()
while IFS= read -r file || [ -n "$file" ]; do  # the manifest has no last line end
  [ -n "$file" ] || continue
  rm -f -- "${DESTDIR:-}$file"
  folders+=("$(dirname -- "${DESTDIR:-}$file")")
done <"$manifest"
# Deepest first, so data/ goes before the folder that holds it.
[ ${#folders[@]} -eq 0 ] || printf '%s\n' "${folders[@]}" | { grep '/ombrix\(/\|$\)' || true; } | sort -ru |
  while IFS= read -r folder; do rmdir -- "$folder" 2>/dev/null || true; done
echo "removed the files listed in $manifest"
