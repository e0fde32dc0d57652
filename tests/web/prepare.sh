#!/usr/bin/env bash
# The page tests' fixture: the web build into build/web and the browser driver into
# build/web-tools (playwright-core drives the system Chromium and downloads no browser).
#   prepare.sh SOURCE_DIR TOOLS_DIR
set -euo pipefail
root="$1"
tools="$2"
# The newest release that still runs on Debian 12's Node 18.
driver=1.61.1

# Until the web build makes its program, the page tests that need it skip (page-test.js).
rc=0
bash "$root/scripts/web.sh" --build-only || rc=$?
if ((rc == 3)); then
    site="$root/build/web/site"
    built="$(find "$root/build/web" -name gearbay.js -not -path "$site/*" -print -quit)"
    if [[ -n "$built" || -f "$site/gearbay.js" ]]; then
        echo "prepare.sh: the program is built as ${built:-$site/gearbay.js} but the site is not whole" >&2
        exit 1
    fi
    echo "prepare.sh: the web build makes no program yet"
elif ((rc != 0)); then
    exit "$rc"
fi

installed="$(node -p 'require(process.argv[1]).version' "$tools/node_modules/playwright-core/package.json" 2>/dev/null || true)"
if [[ "$installed" != "$driver" ]]; then
    npm install --prefix "$tools" --no-save --no-audit --no-fund "playwright-core@$driver"
fi
