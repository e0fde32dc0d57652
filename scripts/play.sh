#!/usr/bin/env bash
# Sets everything up, then runs the game; arguments go to the program unchanged.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${GEARBAY_PRESET:-default}"

# Setup must neither eat a script piped to --script - nor mix into the program's output.
bash "$root/scripts/setup.sh" </dev/null >&2

exec "$root/build/$preset/gearbay" "$@"
