#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# `make uninstall` on a small staged install: the manifest holds the paths without the DESTDIR, so
# the files are removed only under the install's own DESTDIR. It names each file it removed and each
# that was not there, and fails, removing nothing, when none of them is there (another DESTDIR, an
# install removed already).
set -euo pipefail
source_root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build="$work/build"
mkdir -p "$build"
files=(/usr/share/ombrix/vexlin.cfg /usr/share/ombrix/data/vexlin.jf /usr/share/applications/org.ombrix.Ombrix.desktop)
printf '%s\n' "${files[@]}" | head -c -1 >"$build/install_manifest.txt"  # as CMake writes it: no last line end

# Stages the files under $1, all but the one numbered $2 (none when empty).
stage() {
  local i
  rm -rf "$1"
  for i in "${!files[@]}"; do
    [ "$i" = "${2:-}" ] && continue
    mkdir -p "$1$(dirname "${files[$i]}")"
    echo "$i" >"$1${files[$i]}"
  done
}

passed=0 failed=0
check() {
  if [ -z "$2" ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED $1: $2"; cat "$work/out"; fi
}
# name | the file not staged (its number) | DESTDIR given (a folder of the scratch folder) | exit
# status | lines the output holds
cases=(
  "all there||stage|0|removed $work/stage/usr/share/ombrix/vexlin.cfg;removed 3 files"
  "one gone by hand|1|stage|0|not there: $work/stage/usr/share/ombrix/data/vexlin.jf;removed 2 files"
  "another DESTDIR||other|1|not there: $work/other/usr/share/ombrix/vexlin.cfg;nothing was removed"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name without given status expected <<<"$entry"
  stage "$work/stage" "$without"
  staged=$(find "$work/stage" -type f | wc -l)
  got=0
  make -C "$source_root" --no-print-directory uninstall BUILD_DIR="$build" DESTDIR="$work/$given" \
    >"$work/out" 2>&1 || got=$?
  fault=""
  if [ "$status" -eq 0 ]; then [ "$got" -eq 0 ] || fault="it failed (exit status $got)"
  else [ "$got" -ne 0 ] || fault="it succeeded"; fi
  IFS=';' read -ra lines <<<"$expected"
  for line in "${lines[@]}"; do
    grep -qF -- "$line" "$work/out" || fault="${fault:+$fault; }no line \"$line\""
  done
  left=$(find "$work/stage" -type f | wc -l)
  if [ "$status" -eq 0 ]; then
    [ "$left" -eq 0 ] || fault="${fault:+$fault; }$left files left"
    [ ! -e "$work/stage/usr/share/ombrix" ] || fault="${fault:+$fault; }the data folder is still there"
    [ -d "$work/stage/usr/share/applications" ] || fault="${fault:+$fault; }the shared menu folder went too"
  else
    [ "$left" -eq "$staged" ] || fault="${fault:+$fault; }files were removed"
  fi
  check "$name" "$fault"
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
