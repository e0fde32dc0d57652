#!/usr/bin/env python3
"""Packs the generated asset folder into the page's three downloads.

    package_assets.py --packager .../file_packager.py --assets build/web/assets --out build/web/site

Writes assets-common.data/.js (sounds, particle files, everything not a picture),
assets-1x.data/.js (the 1x pictures) and assets-2x.data/.js (the @2x/ pictures), each mounted
at /assets. The folder's previews/ are never loaded by the game and are left out. A phone
then fetches only the pictures of the set it draws from.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HIGH_DENSITY = "@2x"
PREVIEWS = "previews"
MOUNT = "/assets"
PACKAGES = ("common", "1x", "2x")


def package_of(relative):
    """Which download a file of the asset folder goes into; None for what is never loaded."""
    top = relative.split("/", 1)[0]
    if top == PREVIEWS:
        return None
    if top == HIGH_DENSITY:
        return "2x"
    if relative.lower().endswith(".png"):
        return "1x"
    return "common"


def classify(assets):
    """{package: [relative path, ...]} over every file of the folder, sorted."""
    found = {name: [] for name in PACKAGES}
    for dirpath, dirnames, filenames in os.walk(assets):
        dirnames.sort()
        for name in sorted(filenames):
            relative = os.path.relpath(os.path.join(dirpath, name), assets).replace(os.sep, "/")
            package = package_of(relative)
            if package:
                found[package].append(relative)
    return found


def escaped(path):
    # The packager reads a lone @ as the split between source and mount path.
    return path.replace("@", "@@")


def pack(packager, assets, out, package, files):
    if not files:
        sys.exit(f"package_assets: no files for assets-{package} in {assets}")
    data, script = f"assets-{package}.data", f"assets-{package}.js"
    # Packed beside the site and moved in whole, so that a failed run leaves no half package;
    # the packager names the download by its target as given, hence the relative names.
    with tempfile.TemporaryDirectory(dir=out, prefix=".packing-") as work:
        command = [sys.executable, packager, data, "--no-node", f"--js-output={script}", "--preload"]
        command += [f"{escaped(os.path.join(assets, f))}@{escaped(MOUNT + '/' + f)}" for f in files]
        run = subprocess.run(command, cwd=work, capture_output=True, text=True)
        if run.returncode != 0:
            sys.stderr.write(run.stderr)
            sys.exit(f"package_assets: file_packager failed for assets-{package}")
        for name in (data, script):
            shutil.move(os.path.join(work, name), os.path.join(out, name))
    size = os.path.getsize(os.path.join(out, data))
    print(f"assets-{package}: {len(files)} files, {size / 1e6:.1f} MB")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--packager", required=True, help="Emscripten's tools/file_packager.py")
    parser.add_argument("--assets", required=True, help="the generated asset folder")
    parser.add_argument("--out", required=True, help="the folder the page is served from")
    args = parser.parse_args()
    assets = os.path.abspath(args.assets)
    if not os.path.isfile(os.path.join(assets, "gearbay-assets.json")):
        sys.exit(f"package_assets: {assets} is not a generated asset folder (no gearbay-assets.json)")
    os.makedirs(args.out, exist_ok=True)
    for package, files in classify(assets).items():
        pack(os.path.abspath(args.packager), assets, os.path.abspath(args.out), package, files)


if __name__ == "__main__":
    main()
