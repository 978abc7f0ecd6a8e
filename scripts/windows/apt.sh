#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# apt-get with a private configuration under DIR (first argument) that adds Debian's deb-src archive
# for the system's release, without touching the system's own sources: apt.sh DIR update | source ...
set -euo pipefail
mkdir -p "$1"
dir=$(cd "$1" && pwd); shift
# shellcheck source=/dev/null
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
mkdir -p "$dir/parts" "$dir/lists/partial" "$dir/cache/archives/partial"
: > "$dir/sources.list"
cat > "$dir/parts/src.sources.new" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
mv "$dir/parts/src.sources.new" "$dir/parts/src.sources"
tool=apt-get
case ${1:-} in showsrc|policy) tool=apt-cache ;; esac
exec "$tool" -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts="$dir/parts" \
  -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" -o Debug::NoLocking=1 "$@"
