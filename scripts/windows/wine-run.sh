#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs one Windows program under Wine in the project's prefix: ctest's emulator for the cross build.
#   wine-run.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/wine-prefix.sh"
. "$here/wine-env.sh"
exec wine "$@"
