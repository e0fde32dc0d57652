#!/usr/bin/env bash
# The page tests' fixture: the web build into build/web and the browser driver into
# build/web-tools (playwright-core drives the system Chromium and downloads no browser).
#   prepare.sh SOURCE_DIR TOOLS_DIR
set -euo pipefail
root="$1"
tools="$2"
# The newest release that still runs on Debian 12's Node 18.
driver=1.61.1

bash "$root/scripts/web.sh" --build-only

installed="$(node -p 'require(process.argv[1]).version' "$tools/node_modules/playwright-core/package.json" 2>/dev/null || true)"
if [[ "$installed" != "$driver" ]]; then
    npm install --prefix "$tools" --no-save --no-audit --no-fund "playwright-core@$driver"
fi
