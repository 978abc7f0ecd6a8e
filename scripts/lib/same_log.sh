# SPDX-License-Identifier: GPL-2.0-or-later
# The one comparison of two runs' logs for the same-log checks: byte for byte, line ends included.
# shellcheck shell=bash

# same_log_or_fail EXPECTED ACTUAL WHAT: says "same log: ..." with WHAT after the figures, or shows
# where the logs part and fails.
same_log_or_fail() {
  if cmp -s "$1" "$2"; then
    echo "same log: $(wc -l < "$2") lines, $(wc -c < "$2") bytes from $3"
  else
    echo "the logs differ:" >&2
    cmp "$1" "$2" >&2 || true
    diff "$1" "$2" | head -40 >&2 || true
    exit 1
  fi
}

# build_or_fail BUILD_DIR TARGET...: builds the targets without their progress lines; when the build
# fails it shows the build's own words and fails, so a broken build is not taken for differing logs.
build_or_fail() {
  local build=$1 output
  shift
  if ! output=$(cmake --build "$build" -j "${jobs:-${JOBS:-4}}" --target "$@" 2>&1); then
    echo "could not build $* in $build:" >&2
    grep -v '^\[[0-9]*/[0-9]*\] ' <<< "$output" | tail -n 40 >&2
    exit 1
  fi
}
