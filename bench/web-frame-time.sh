#!/usr/bin/env bash
# Frame times of the web build in headless Chromium beside the desktop program's, from the same
# play-through at 960 x 640 (bench/README.md, "The web build's frame time").
#
#   bench/web-frame-time.sh [--car=N] [--seed=N]
#
# Builds the desktop preset and the web build first, and installs playwright-core into
# build/web-tools as the page tests do; then prints one row a run.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cmake --build "$root/build/default" --target gearbay pictures >/dev/null
bash "$root/tests/web/prepare.sh" "$root" "$root/build/web-tools" >/dev/null
NODE_PATH="$root/build/web-tools/node_modules" exec node "$root/bench/web-frame-time.js" \
    --site="$root/build/web/site" --gearbay="$root/build/default/gearbay" "$@"
