#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The licence line at the top of every source, script and build file.
#   spdx.sh check [ROOT]   lists each file that lacks it; fails when there is one
#   spdx.sh add [ROOT]     writes it into each of them (a file that has it is left as it is)
# The files that count: C and C++ sources and headers, shell scripts and every file that starts
# with "#!", CMake files, Makefiles, the desktop entry, the metainfo and the manual page; a
# template (NAME.in) counts as NAME. Data, documentation (*.md), COPYING and the fuzzers' saved
# inputs do not. The line stands first, or second after a "#!" or "<?xml" line, in the comment
# syntax of the file's type; `add` puts it there, above the file's own first comment.
set -euo pipefail
identifier="SPDX-License-Identifier: GPL-2.0-or-later"

files() {  # root: every file of the tree, relative to it (git's list where there is one)
  if git -C "$1" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$1" ls-files --cached --others --exclude-standard
  else
    (cd "$1" && find . -type f ! -path './.git/*' | sed 's|^\./||')
  fi
}

comment_for() {  # file: the licence line in the file's own comment syntax; nothing when it does not count
  local file=$1 name=${1##*/}
  case "$file" in tests/fuzz/regressions/*|COPYING|*.md) return ;; esac
  name=${name%.in}
  case "$name" in
    *.c|*.cpp|*.h) echo "// $identifier" ;;
    *.sh|*.cmake|CMakeLists.txt|Makefile|*.desktop) echo "# $identifier" ;;
    *.metainfo.xml) echo "<!-- $identifier -->" ;;
    *.[1-9]) echo ".\\\" $identifier" ;;
    *) if [ "$(head -c 2 "$file")" = '#!' ]; then echo "# $identifier"; fi ;;
  esac
}

line_for() {  # file: the line the licence belongs on
  case "$(head -n 1 "$1")" in
    '#!'*|'<?xml'*) echo 2 ;;
    *) echo 1 ;;
  esac
}

has_line() {  # file
  sed -n "$(line_for "$1")p" "$1" | grep -qF "$identifier"
}

mode=${1:?usage: spdx.sh check|add [ROOT]}
root=$(cd "${2:-$(dirname "$0")/..}" && pwd)
cd "$root"
lacking=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  comment=$(comment_for "$file")
  [ -n "$comment" ] || continue
  has_line "$file" && continue
  case "$mode" in
    check) echo "$file"; lacking=$((lacking + 1)) ;;
    add)
      at=$(line_for "$file")
      # awk keeps the file's mode and its last line as they are (the file is rewritten in place).
      text=$(line=$comment awk -v at="$at" 'NR == at { print ENVIRON["line"] } { print } END { if (NR < at) print ENVIRON["line"] }' "$file"; echo x)
      printf '%s' "${text%x}" >"$file"
      ;;
    *) echo "usage: spdx.sh check|add [ROOT]" >&2; exit 2 ;;
  esac
done < <(files "$root" | sort)
if [ "$mode" = check ] && [ "$lacking" -gt 0 ]; then
  echo "$lacking files lack the line \"$identifier\" (scripts/spdx.sh add writes it)"
  exit 1
fi
exit 0
