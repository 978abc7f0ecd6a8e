#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# make web-test: the page's tests in headless Chromium, driven by puppeteer-core (installed once
# into WEB_BUILD_DIR/node/), against the site served on 127.0.0.1 on a free port.
#   test.sh WEB_BUILD_DIR NATIVE_BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
web=$(cd "$1" && pwd)
node_dir=$web/node
# Some nodejs builds bring npm; Debian's own needs its package.
command -v npm > /dev/null || OMBRIX_PACKAGES=<(echo npm) "$top/scripts/deps.sh"
if [ ! -f "$node_dir/node_modules/puppeteer-core/package.json" ] || [ ! -d "$node_dir/node_modules/pngjs" ]; then
  mkdir -p "$node_dir"
  [ -f "$node_dir/package.json" ] || echo '{ "private": true }' > "$node_dir/package.json"
  (cd "$node_dir" && npm install --no-audit --no-fund --loglevel=error puppeteer-core pngjs)
fi

server_pid=
stop() { if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi; }
trap stop EXIT
exec 9< <(exec "$here/serve.sh" "$web/site")
server_pid=$!
read -r -t 30 line <&9 || { echo "web-test: the server did not start" >&2; exit 1; }
url=$(grep -o 'http://[^ ]*' <<< "$line")
echo "web-test: the site at $url"
NODE_PATH=$node_dir/node_modules node "$top/tests/web/page_test.js" "$url" "$web/site"
