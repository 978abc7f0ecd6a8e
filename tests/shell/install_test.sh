#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the build into a scratch DESTDIR (prefix /usr) and checks what lands there: the program,
# its data, desktop entry, metainfo, manual page and icons (validated where the validators are
# installed). Then plays a whole session, from another directory, on the installed tree in the test
# back end: the log must land in the user's XDG state folder and nothing may be written into the
# installed tree. Last, the uninstall removes every installed file.
set -euo pipefail
build=$(cd "${1:?usage: install_test.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
destdir="$work/root"
prefix=/usr
installed="$destdir$prefix"
fail() { echo "$*"; echo "0 passed, 1 failed"; exit 1; }

# The component's own manifest: a player's install_manifest.txt in the build stays as it was.
DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix" --component ombrix >"$work/install.out" ||
  fail "install failed: $(cat "$work/install.out")"
manifest="$build/install_manifest_ombrix.txt"

mapfile -t wanted < <(grep -v '^#' "$(dirname "$0")/installed_files.txt")
for file in "${wanted[@]}"; do
  [ -s "$installed/$file" ] || fail "not installed: $prefix/$file"
done
[ -x "$installed/bin/ombrix" ] || fail "the program is not executable"
[ ! -e "$installed/share/ombrix/data/vexlin.log" ] || fail "the build's log was installed"
[ -z "$(find "$destdir" -path '*test*' -o -name 'jftool' -o -name 'datagen_*')" ] || fail "tools or tests were installed"
grep -qx 'Categories=Game;BlocksGame;' "$installed/share/applications/org.ombrix.Ombrix.desktop" || fail "desktop entry's categories"
grep -q 'XDG_STATE_HOME' "$installed/share/man/man6/ombrix.6" || fail "the manual page does not name the state folder"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$installed/share/applications/org.ombrix.Ombrix.desktop" || fail "desktop entry invalid"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --pedantic --no-net "$installed/share/metainfo/org.ombrix.Ombrix.metainfo.xml" >"$work/appstream.out" 2>&1 ||
    fail "metainfo invalid: $(cat "$work/appstream.out")"
fi
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$installed/share/man/man6/ombrix.6" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "manual page warnings: $warnings"
fi

# The session, started from a directory of its own, for a user whose home is in the scratch folder.
home="$work/home"
mkdir -p "$home" "$work/elsewhere"
find "$destdir" -exec stat -c '%n %s %Y' {} + | sort >"$work/tree.before"
(cd "$work/elsewhere" &&
  timeout 300 "$build/tests/ombrix_installed_session" --program="$installed/bin/ombrix" --home="$home" \
    --log="$home/.local/state/ombrix/vexlin.log") >"$work/session.out" 2>&1 ||
  fail "the session on the installed tree failed: $(tail -n 20 "$work/session.out")"
[ -s "$home/.local/state/ombrix/vexlin.log" ] || fail "no log in the XDG state folder"
find "$destdir" -exec stat -c '%n %s %Y' {} + | sort >"$work/tree.after"
diff "$work/tree.before" "$work/tree.after" >"$work/tree.diff" || fail "the session wrote into the installed tree: $(cat "$work/tree.diff")"
# The other working directory stays as it was (the harness's own scratch folder is elsewhere).
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files were written into the working directory"

# A player's own settings in the XDG config folder are read in place of the installed ones.
mkdir -p "$home/.config/ombrix"
sed 's/^level .*/level 3/' "$installed/share/ombrix/vexlin.cfg" >"$home/.config/ombrix/vexlin.cfg"
(cd "$work/elsewhere" &&
  timeout 300 "$build/tests/ombrix_installed_session" --program="$installed/bin/ombrix" --home="$home" \
    --log="$home/.local/state/ombrix/vexlin.log") >"$work/session.out" 2>&1 ||
  fail "the session with the player's settings failed: $(tail -n 20 "$work/session.out")"
grep -qxF '****** Changing level to level 3' "$home/.local/state/ombrix/vexlin.log" || fail "the player's own settings were not read"

[ -f "$manifest" ] || fail "no install manifest"
DESTDIR="$destdir" "$(dirname "$0")/../../scripts/uninstall.sh" "$manifest" >/dev/null
left=$(find "$destdir" -type f)
[ -z "$left" ] || fail "left after uninstall: $left"
[ ! -e "$installed/share/ombrix" ] || fail "the data folder is still there after uninstall"
echo "1 passed, 0 failed"
