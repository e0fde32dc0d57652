#!/usr/bin/env bash
# Builds the game for the browser into build/web and serves it on this machine.
#
#   scripts/web.sh                set up, build, serve build/web/site and print its address
#   scripts/web.sh --build-only   set up and build, do not serve
#
# Setting up installs the Debian packages the web build needs and lacks (Emscripten, stb, the
# asset generators' Python, cairo, numpy and LAME) through scripts/setup.sh --only; the browser
# tests need chromium and npm besides, which scripts/setup.sh installs. The page is served on a
# free port of 127.0.0.1 (GEARBAY_WEB_PORT picks one) until Ctrl+C. It takes ?seed=N,
# ?fit=exact|letterbox, ?stats (frame statistics on the console once a second) and
# ?trace=/trace.jsonl (a trace in the page's memory, for the tests). It exits 3 when the
# build succeeds but leaves a file of the site out.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/web"
site="$build/site"

serve=1
case "${1:-}" in
    "") ;;
    --build-only) serve=0 ;;
    -h | --help)
        sed -n '2,13p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "web.sh: unknown option '$1' (try --help)" >&2
        exit 2
        ;;
esac

bash "$root/scripts/setup.sh" --only cmake make python3 python3-cairo python3-numpy lame fonts-comfortaa \
    emscripten libstb-dev </dev/null

# Debian's Emscripten runs its JavaScript steps with the system Node, which finds Debian's
# node modules (acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
cd "$root"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DGEARBAY_WERROR=ON
fi
cmake --build "$build" -j"$(nproc)"

for file in index.html gearbay.js gearbay.wasm assets-common.data assets-1x.data assets-2x.data; do
    if [[ ! -f "$site/$file" ]]; then
        echo "web.sh: the build made no $site/$file" >&2
        exit 3
    fi
done

((serve)) || exit 0

# The standard library's file server (it keeps requests inside the folder), bound to this
# machine only, with the type browsers insist on for streaming WebAssembly.
exec python3 - "$site" "${GEARBAY_WEB_PORT:-0}" <<'EOF'
import functools
import http.server
import sys

site, port = sys.argv[1], int(sys.argv[2])


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}


server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=site))
print(f"Gearbay is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
EOF
