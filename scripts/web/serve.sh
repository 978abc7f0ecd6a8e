#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Serves the site on 127.0.0.1 on a free port and prints the address to open; Ctrl+C ends it.
#   serve.sh SITE_DIR
set -euo pipefail
site=$(cd "$1" && pwd)
exec python3 - "$site" <<'PY'
import functools, http.server, sys
class Site(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}
    def log_message(self, *args):
        pass
handler = functools.partial(Site, directory=sys.argv[1])
with http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler) as server:
    print(f"Ombrix is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C ends it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
PY
