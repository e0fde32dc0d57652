#!/bin/bash
# A real X11 window under a virtual display draws the same frame as the offscreen path.
# usage: xvfb_screenshot.sh GEARBAY_EXE WORK_DIR
set -euo pipefail
exe=$1
work=$2
if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed: skipping"
    exit 77
fi
rm -rf "$work" && mkdir -p "$work"

# Let Xvfb pick a free display and tell us which.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
read -r -t 10 display <&3 || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }

cat >"$work/script.txt" <<SCRIPT
wait 0.5
tap 480 320
wait 0.5
screenshot $work/shot.png
SCRIPT

DISPLAY=":$display" "$exe" --seed 7 --window 960x640 --script "$work/script.txt" 2>"$work/window.err" ||
    { echo "windowed run failed:"; cat "$work/window.err"; exit 1; }
if grep -q "drawing offscreen" "$work/window.err"; then
    echo "the windowed run did not open a window"; exit 1
fi
mv "$work/shot.png" "$work/window.png"

env -u DISPLAY "$exe" --seed 7 --headless --script "$work/script.txt"
mv "$work/shot.png" "$work/headless.png"

cmp "$work/window.png" "$work/headless.png" || { echo "the window drew another picture than offscreen"; exit 1; }
echo "window and offscreen frames are identical"
