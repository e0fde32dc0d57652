#!/usr/bin/env bash
# Sets everything up, then runs every test in parallel; extra arguments go to ctest.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${GEARBAY_PRESET:-default}"

bash "$root/scripts/setup.sh" </dev/null

cd "$root"
exec ctest --preset "$preset" "$@"
