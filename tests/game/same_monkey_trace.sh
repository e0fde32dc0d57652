#!/usr/bin/env bash
# The same seed gives the same run: two runs of one monkey script write the same trace.
set -euo pipefail
exe="$1"
dir="$2"
mkdir -p "$dir"
printf 'goto MainScene\nmonkey 3000 17\nautoplay until SelectionScene\n' >"$dir/script.txt"
for run in 1 2; do
    "$exe" --headless --seed 5 --script "$dir/script.txt" --trace "$dir/trace-$run.jsonl" >/dev/null
done
cmp "$dir/trace-1.jsonl" "$dir/trace-2.jsonl"
touches="$(grep -c '"ev":"touch"' "$dir/trace-1.jsonl")"
((touches > 500)) || { echo "only $touches touches in the trace" >&2; exit 1; }
