# SPDX-License-Identifier: GPL-2.0-or-later
# Libraries built from Debian's own source packages, each once into DEPS/prefix-<name>-<version>-<recipe>/.
# Sourced by a build's deps.sh, which sets before calling build_prefixes:
#   deps      the folder of the prefixes, sources and work trees
#   version   an associative array: Debian source package -> the version Debian ships
#   log       a function that prints one line of progress
#   build_<name> SRC OUT, licence_files NAME (the licence texts to keep), and optionally
#   recipe_extra (more that the prefixes' keys depend on, such as the compiler's version).
# shellcheck shell=bash disable=SC2154

prefixes_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# A version as it goes into a folder name: no epoch.
plain() { echo "${1#*:}"; }
# The prefix is keyed by the version and by the build's own recipe, so a changed configuration
# (a decoder added, say) builds afresh.
recipe() {
  { declare -f "build_$1"; declare -f licence_files; if declare -F recipe_extra >/dev/null; then recipe_extra; fi; } |
    sha1sum | cut -c1-8
}
prefix_of() { echo "$deps/prefix-$1-$(plain "${version[$1]}")-$(recipe "$1")"; }

# write_toolchain VARIABLE TOOLCHAIN COMMENT: DEPS/toolchain.cmake, which says COMMENT, sets
# VARIABLE to every library's prefix (the build's array all) and includes the build's TOOLCHAIN file.
write_toolchain() {
  {
    echo "# $3"
    printf 'set(%s' "$1"
    for name in "${all[@]}"; do printf ' %s' "$(prefix_of "$name")"; done
    echo ')'
    echo "include($2)"
  } > "$deps/toolchain.cmake.new"
  mv "$deps/toolchain.cmake.new" "$deps/toolchain.cmake"
}

apt_updated=
# The unpacked source of NAME at the wanted version, fetched through a private apt configuration.
fetch() {
  local name=$1 want=${version[$1]} dir
  dir="$deps/src/$1-$(plain "${version[$1]}")"
  [ -d "$dir" ] && { echo "$dir"; return; }
  if [ -z "$apt_updated" ]; then
    "$prefixes_lib/../windows/apt.sh" "$deps/apt" update -qq >&2
    apt_updated=1
  fi
  local get="$deps/src/get-$name"
  rm -rf "$get" && mkdir -p "$get"
  (cd "$get" && "$prefixes_lib/../windows/apt.sh" "$deps/apt" source --download-only -qq "$name=$want" >&2)
  local dsc
  dsc=$(ls "$get"/*.dsc)
  local got
  got=$(sed -n 's/^Version: //p' "$dsc")
  [ "$got" = "$want" ] || { log "$name: apt-get source gave $got, expected $want"; exit 1; }
  dpkg-source --no-check -x "$dsc" "$dir.unpack" >&2
  mv "$dir.unpack" "$dir"
  echo "$dir"
}

# Builds each library named whose prefix is missing; a prefix that exists is kept.
build_prefixes() {
  local name out src start f stale
  for name in "$@"; do
    [ -n "${version[$name]:-}" ] || { log "unknown library $name"; exit 1; }
    out=$(prefix_of "$name")
    if [ -d "$out" ]; then
      log "$name ${version[$name]}: built"
      continue
    fi
    src=$(fetch "$name")
    log "$name ${version[$name]}: building"
    start=$SECONDS
    rm -rf "$out.partial"
    "build_$name" "$src" "$out.partial"
    mkdir -p "$out.partial/licences"
    for f in $(licence_files "$name"); do cp "$src/$f" "$out.partial/licences/"; done
    # The pkg-config files and CMake packages name the prefix they were installed into.
    grep -rlF "$out.partial" "$out.partial" 2>/dev/null | grep -v '\.\(a\|dll\|exe\|wasm\)$' |
      xargs -r sed -i "s|$out.partial|$out|g"
    mv "$out.partial" "$out"
    rm -rf "$deps/work/$name"
    # Another version's or recipe's build of the same library is of no more use.
    for stale in "$deps/prefix-$name-"*; do
      [ "$stale" = "$out" ] || rm -rf "$stale"
    done
    log "$name ${version[$name]}: built in $((SECONDS - start)) s"
  done
}
