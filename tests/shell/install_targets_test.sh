#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The install targets from a fresh copy of the tree, as a user who is not root. On a machine that
# lacks every package, `make install`, `make deb` and `make lint-deb` ask for what building and
# installing the game needs and never for the test suite's packages; they build only the program
# and its data. And a root install from a user's clone (`sudo make install`) leaves nothing in the
# build folder that the user's next install cannot overwrite.
set -euo pipefail
source_root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: install_targets_test.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0777 "$work"
fresh_tree() {
  rm -rf "$1"
  mkdir -p "$1"
  cp -r "$source_root/Makefile" "$source_root/scripts" "$1/"
  chmod -R a+rX "$1"
}
user=65534  # nobody
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "missing setpriv to run as another user"; echo "0 passed, 1 failed"; exit 1; }
  as_user=(setpriv "--reuid=$user" "--regid=$user" --clear-groups)
fi
passed=0 failed=0
check() {
  if [ -z "$2" ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED $1: $2"; cat "$work/out"; fi
}

# A dpkg-query that knows no package: every package of a target's lists is missing.
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
chmod 0755 "$work/bin/dpkg-query"
fresh_tree "$work/tree"
# The packages only the test suite, the benchmarks or the fuzzers need.
test_only=(libgtest-dev libgmock-dev libbenchmark-dev libsdl2-image-dev libsdl2-mixer-dev xvfb xdotool x11-apps
           x11-utils imagemagick openbox appstream desktop-file-utils clang)
# target | packages its line must name | packages it must not name beside the test suite's
cases=(
  "install|cmake libsdl2-dev libopenmpt-dev espeak-ng|lintian"
  "deb|cmake libsdl2-dev dpkg-dev|lintian"
  "lint-deb|cmake libsdl2-dev dpkg-dev lintian|"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r target wanted unwanted <<<"$entry"
  status=0
  "${as_user[@]}" env HOME="$work" PATH="$work/bin:$PATH" \
    make -C "$work/tree" --no-print-directory "$target" BUILD_DIR="$work/build" >"$work/out" 2>&1 || status=$?
  fault=""
  line=$(sed -n 's/^  sudo apt-get install //p' "$work/out")
  if [ "$status" -eq 0 ] || [ -z "$line" ]; then
    fault="no line to install the missing packages"
  else
    read -ra unwanted_names <<<"$unwanted"
    for name in $wanted; do
      [[ " $line " == *" $name "* ]] || fault="${fault:+$fault; }$name is not asked for"
    done
    for name in "${test_only[@]}" "${unwanted_names[@]}"; do
      [[ " $line " != *" $name "* ]] || fault="${fault:+$fault; }$name is asked for"
    done
  fi
  check "make $target's packages" "$fault"
done

# What the targets would build, from the build's own rules: no test, benchmark or fuzz replay.
for target in install deb lint-deb; do
  make -n -C "$work/tree" --no-print-directory "$target" BUILD_DIR="$build" DESTDIR="$work/staged" >"$work/out" 2>&1 || true
  fault=""
  mapfile -t builds < <(grep -E '^cmake --build ' "$work/out" || true)
  [ ${#builds[@]} -gt 0 ] || fault="it builds nothing"
  for command in "${builds[@]}"; do
    if [[ $command != *" --target "* ]]; then
      fault="it builds every target: $command"
      continue
    fi
    read -ra targets <<<"${command##* --target }"
    ninja -C "$build" -t commands "${targets[@]}" >"$work/commands" || fault="ninja knows no target ${targets[*]}"
    extra=$(grep -oE '[^ ]*/(tests|bench)/[^ ]*\.cpp' "$work/commands" | sort -u | head -n 3 || true)
    [ -z "$extra" ] || fault="${fault:+$fault; }it builds ${targets[*]}, with: $extra"
  done
  check "make $target's build" "$fault"
done

# A small project of the same shape in a user's clone: the user builds it (`make run`, say), root
# installs it, then the user installs it elsewhere.
if [ "$(id -u)" -eq 0 ]; then
  clone="$work/clone"
  fresh_tree "$clone"
  cat >"$clone/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(installed_like_ombrix LANGUAGES NONE)
add_custom_target(ombrix)
add_custom_target(game_data)
install(FILES CMakeLists.txt DESTINATION share/ombrix)
CMAKE
  printf 'cmake\n' >"$clone/scripts/packages-run.txt"
  chown -R "$user:$user" "$clone"
  fault=""
  for step in user:build root:install user:install; do
    who=${step%%:*}
    runner=()
    [ "$who" = user ] && runner=("${as_user[@]}")
    status=0
    "${runner[@]}" env HOME="$work" make -C "$clone" --no-print-directory "${step#*:}" PREFIX=/usr DESTDIR="$work/$who-staged" \
      >"$work/out" 2>&1 || status=$?
    [ "$status" -eq 0 ] || { fault="make ${step#*:} as $who after the others failed"; break; }
  done
  [ -n "$fault" ] || [ -z "$(find "$clone/build" -uid 0)" ] || fault="root's files in the build folder: $(find "$clone/build" -uid 0 | head -n 3)"
  check "a root install from a user's clone" "$fault"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
