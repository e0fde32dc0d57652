#!/usr/bin/env python3
"""Draws the app's launcher icon for Android's screen densities, from the desktop icon's
drawing (tools/assets/icons), each size drawn for its own pixels:

    launcher_icons.py --out DIR     DIR/mipmap-<density>/ic_launcher.png

48 px at mdpi, 72 at hdpi, 96 at xhdpi, 144 at xxhdpi and 192 at xxxhdpi (48 dp each). The
build runs it into <build>/android/res, the resource folder Gradle adds to the app's own.
"""

import argparse
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "assets"))

from gbart.files import write_if_changed  # noqa: E402
from icons.generate import render_png  # noqa: E402

DENSITIES = (("mdpi", 48), ("hdpi", 72), ("xhdpi", 96), ("xxhdpi", 144), ("xxxhdpi", 192))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True, help="resource folder to write mipmap-*/ into")
    args = ap.parse_args()
    changed = 0
    for density, size in DENSITIES:
        changed += write_if_changed(os.path.join(args.out, f"mipmap-{density}", "ic_launcher.png"),
                                    render_png(size))
    print(f"launcher icons: {len(DENSITIES)} drawn, {changed} changed")


if __name__ == "__main__":
    main()
