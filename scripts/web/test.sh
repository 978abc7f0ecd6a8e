#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# make web-test: the page's tests in headless Chromium, driven by puppeteer-core (installed once
# into WEB_BUILD_DIR/node/), against the site served on 127.0.0.1 on a free port; the page's menu is
# compared with the Linux build's, taken first on a private Xvfb.
#   test.sh WEB_BUILD_DIR NATIVE_BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
web=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
node_dir=$web/node
# Some nodejs builds bring npm; Debian's own needs its package.
command -v npm > /dev/null || OMBRIX_PACKAGES=<(echo npm) "$top/scripts/deps.sh"
if [ ! -f "$node_dir/node_modules/puppeteer-core/package.json" ] || [ ! -d "$node_dir/node_modules/pngjs" ]; then
  mkdir -p "$node_dir"
  [ -f "$node_dir/package.json" ] || echo '{ "private": true }' > "$node_dir/package.json"
  (cd "$node_dir" && npm install --no-audit --no-fund --loglevel=error puppeteer-core pngjs)
fi

work=$(mktemp -d)
pids=()
stop() {
  local i
  # The last started first: the Linux program before its X server.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop EXIT

# The Linux build's menu at the page's scale (a screen where only 1x fits), the pointer off the
# window, for the page's menu to be compared with.
linux_menu() {
  local log=$work/linux/data/vexlin.log number window start
  cp -r "$native/game" "$work/linux"
  rm -f "$log"
  exec 7< <(exec Xvfb -displayfd 1 -screen 0 1000x700x24 -nolisten tcp 2>/dev/null)
  pids+=($!)
  read -r -t 60 number <&7 || { echo "web-test: Xvfb did not start" >&2; return 1; }
  (cd "$work/linux" && DISPLAY=:$number SDL_AUDIODRIVER=dummy exec ./ombrix) &
  pids+=($!)
  export DISPLAY=:$number
  window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Ombrix - BETA$' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] || { echo "web-test: no Linux window" >&2; return 1; }
  xdotool mousemove 999 699
  start=$SECONDS
  until grep -qxF 'About to create avi surface' "$log" 2>/dev/null; do
    [ $((SECONDS - start)) -le 120 ] || return 1
    sleep 0.05
  done
  xdotool keydown space; sleep 0.08; xdotool keyup space
  until grep -qxF 'Finished decoding pcx file : menu02.pcx' "$log" 2>/dev/null; do
    [ $((SECONDS - start)) -le 120 ] || return 1
    sleep 0.05
  done
  # Settled: two shots a moment apart agree.
  xwd -id "$window" -silent | convert xwd:- "$work/a.png"
  while sleep 0.3; do
    xwd -id "$window" -silent | convert xwd:- "$work/b.png"
    [ "$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)" = 0 ] && break
    [ $((SECONDS - start)) -le 120 ] || return 1
    mv "$work/b.png" "$work/a.png"
  done
  convert "$work/b.png" -alpha on "PNG32:$web/linux-menu.png"
  # Its CPU in a game, for the page's figure: a game started, its first alert cut short, then the
  # program's own time over a few seconds of play.
  local game=${pids[-1]} before
  xdotool keydown Return; sleep 0.08; xdotool keyup Return
  until grep -qxF '****** Changing level to level 1' "$log" 2>/dev/null; do
    [ $((SECONDS - start)) -le 120 ] || return 1
    xdotool keydown space; sleep 0.08; xdotool keyup space; sleep 0.3
  done
  before=$(cpu_ticks "$game")
  sleep "$cpu_seconds"
  native_cpu=$(( ($(cpu_ticks "$game") - before) * 1000 / $(getconf CLK_TCK) / cpu_seconds ))
  unset DISPLAY
}
cpu_seconds=4
# A process's user and system time so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
native_cpu=
linux_menu || { echo "FAILED: the Linux build's menu picture could not be taken"; exit 1; }
echo "web-test: the Linux build's menu is $(identify -format '%wx%h' "$web/linux-menu.png")"
exec 9< <(exec "$here/serve.sh" "$web/site")
pids+=($!)
read -r -t 30 line <&9 || { echo "web-test: the server did not start" >&2; exit 1; }
url=$(grep -o 'http://[^ ]*' <<< "$line")
echo "web-test: the site at $url"
NODE_PATH=$node_dir/node_modules node "$top/tests/web/page_test.js" "$url" "$web/site" "$web/linux-menu.png" "$native_cpu" "$cpu_seconds"
