# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced: the environment every Windows program of ours runs in under Wine: the project's own Wine
# prefix inside build-windows/, no debug chatter, no Mono/Gecko prompts or menu entries, and the
# libraries' DLLs on the search path (ctest lists the tests before any DLL is copied beside them).
# shellcheck shell=bash
wine_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export WINEPREFIX=${OMBRIX_WINEPREFIX:-$wine_top/build-windows/wine}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64
wine_path=
for wine_bin in "${OMBRIX_WINDOWS_DEPS:-$wine_top/build-windows/deps}"/prefix-*/bin; do
  [ -d "$wine_bin" ] && wine_path="${wine_path:+$wine_path;}Z:${wine_bin//\//\\}"
done
export WINEPATH=$wine_path
# Where Wine's sound drivers fail, SDL's silent one plays.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
