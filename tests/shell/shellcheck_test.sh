#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every shell script of the tree passes shellcheck: the *.sh files and every file that starts with a
# shell's #! line, outside the build folders. Then the check must fail on a planted bad script.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

scripts_of() {  # root: every shell script under it, one a line
  local file
  find "$1" \( -path "$1/build*" -o -path "$1/.git" \) -prune -o -type f -print | sort | while read -r file; do
    if [[ $file == *.sh ]] || head -n1 "$file" 2>/dev/null | grep -qE '^#!.*\b(ba)?sh\b'; then echo "$file"; fi
  done
}

check() {  # root: shellcheck's findings; fails when there is one. Sourced paths are named from the root.
  local scripts
  mapfile -t scripts < <(scripts_of "$1")
  (cd "$1" && shellcheck -x "${scripts[@]#"$1"/}")
}

failed=0
if ! findings=$(check "$root"); then
  echo "shellcheck finds:"
  echo "$findings"
  failed=$((failed + 1))
fi

# The check itself: a tree with a script whose grep takes asterisks for a pattern must fail and name it.
plant=$(mktemp -d)
trap 'rm -rf "$plant"' EXIT
mkdir -p "$plant/scripts" "$plant/.ci"
printf '#!/usr/bin/env bash\necho fine\n' > "$plant/.ci/run"
cat > "$plant/scripts/bad.sh" <<'BAD'
#!/usr/bin/env bash
grep -qx '****** level' "$1"
BAD
if planted=$(check "$plant"); then
  echo "the check passed a tree with a bad script"
  failed=$((failed + 1))
elif ! grep -q 'scripts/bad.sh' <<< "$planted" || ! grep -q 'SC2063' <<< "$planted"; then
  echo "the check did not name the planted script's fault: $planted"
  failed=$((failed + 1))
fi

echo "$((2 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
