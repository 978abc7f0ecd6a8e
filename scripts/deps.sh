#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages that building, running and testing Ombrix need: those of the lists
# given (default packages.txt, the developer's whole list; packages-run.txt is a player's, and the
# Debian package's targets add packages-deb.txt and packages-lint.txt to it).
# As root it installs what is missing; as another user it prints the one line to run.
# OMBRIX_PACKAGES names one list to take instead of those (the tests use it).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -n "${OMBRIX_PACKAGES:-}" ]; then
  lists=("$OMBRIX_PACKAGES")
elif [ $# -gt 0 ]; then
  lists=("$@")
else
  lists=("$here/packages.txt")
fi
mapfile -t wanted < <(cat "${lists[@]}" | grep -v '^\s*#' | tr -s ' \t' '\n' | grep -v '^$' | awk '!seen[$0]++')
# One question to dpkg for the whole list: names it does not know are simply not installed.
mapfile -t installed < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null |
  awk '$2 == "installed" { print $1 }' || true)
missing=()
for p in "${wanted[@]}"; do
  [[ " ${installed[*]} " == *" ${p%%:*} "* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Ombrix needs these Debian packages, which are not installed:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them with this command, then run make again:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
