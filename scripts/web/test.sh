#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# make web-test: the seeded games' log under node against the Linux build's (same_log.sh), then
# the page's tests in headless Chromium, driven by puppeteer-core (installed once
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

# The Linux build's menu at the page's scale (a screen where only 1x fits, one row taller than the
# window), the pointer off the window on that row, for the page's menu to be compared with.
linux_menu() {
  local log=$work/linux/data/vexlin.log number window start
  cp -r "$native/game" "$work/linux"
  rm -f "$log"
  exec 7< <(exec Xvfb -displayfd 1 -screen 0 640x481x24 -nolisten tcp 2>/dev/null)
  pids+=($!)
  read -r -t 60 number <&7 || { echo "web-test: Xvfb did not start" >&2; return 1; }
  (cd "$work/linux" && DISPLAY=:$number SDL_AUDIODRIVER=dummy exec ./ombrix) &
  pids+=($!)
  export DISPLAY=:$number
  window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Ombrix - BETA$' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] || { echo "web-test: no Linux window" >&2; return 1; }
  xdotool mousemove 639 480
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
  # It must play meanwhile, not stand paused for a lost focus: its picture changes.
  xwd -id "$window" -silent | convert xwd:- "$work/a.png"
  before=$(cpu_ticks "$game")
  sleep "$cpu_seconds"
  native_cpu=$(( ($(cpu_ticks "$game") - before) * 1000 / $(getconf CLK_TCK) / cpu_seconds ))
  xwd -id "$window" -silent | convert xwd:- "$work/b.png"
  if [ "$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)" = 0 ]; then
    echo "web-test: the Linux game did not play while its CPU was measured" >&2
    return 1
  fi
  unset DISPLAY
}
# The same seeded games in the Linux build and in the browser build's test mode under node.
same_log=ok
if "$here/same_log.sh" "$native" "$web"; then
  echo "ok: the seeded games' log under node is the Linux build's, byte for byte"
else
  echo "FAILED: the seeded games' log under node differs from the Linux build's"
  same_log=failed
fi
cpu_seconds=6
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
NODE_PATH=$node_dir/node_modules node "$top/tests/web/page_test.js" "$url" "$web/site" "$web/linux-menu.png" "$native_cpu" "$cpu_seconds" |
  tee "$work/page.out"
# The figures, for make bench to write into the performance notes.
{
  echo "## The web page"
  echo
  echo "Written by \`make web-test\` ($(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git -C "$top" describe --always --dirty 2>/dev/null || echo "?"),"
  echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)): headless Chromium against the site on a local server. The CPU row"
  echo "is Chromium's own task time per second of the page in a game, the test's canvas watching stopped, against the"
  echo "native program's CPU (user and system time) in a game on a private Xvfb, in the same run, both seen playing."
  echo
  echo "| Figure | Measured | Goal |"
  echo "|---|---|---|"
  grep '^| ' "$work/page.out"
} > "$web/web-figures.md"
[ "$same_log" = ok ]
