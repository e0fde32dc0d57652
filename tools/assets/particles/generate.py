#!/usr/bin/env python3
"""Writes the particle files of the game (effects.py) into an asset folder.

    generate.py --out DIR           every particle file, checked against manifest.json
    generate.py --write-manifest    rewrite manifest.json from effects.py (with --out: then write)

Same bytes on every run; a file whose bytes did not change is left alone.
"""

import argparse
import os
import posixpath
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS_TOOL = os.path.dirname(HERE)
sys.path.insert(0, HERE)
sys.path.insert(0, ASSETS_TOOL)

import effects  # noqa: E402
from gbart.files import holds, manifest_json, write_if_changed  # noqa: E402

MANIFEST = os.path.join(HERE, "manifest.json")

# Every key the engine reads, in the order of the file format, with its default; each file
# spells all of them out, so no reader has to know the defaults.
INTEGER_KEYS = {"emitterType": 0, "maxParticles": 100, "blendFuncSource": 770, "blendFuncDestination": 771}
REAL_KEYS = {
    "duration": -1.0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "angle": 90.0, "angleVariance": 0.0,
    "speed": 100.0, "speedVariance": 0.0,
    "gravityx": 0.0, "gravityy": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "startParticleSize": 16.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": -1.0, "finishParticleSizeVariance": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
}
for _which, _alpha in (("start", 1.0), ("finish", 0.0)):
    for _name, _v in (("Red", 1.0), ("Green", 1.0), ("Blue", 1.0), ("Alpha", _alpha)):
        REAL_KEYS[f"{_which}Color{_name}"] = _v
        REAL_KEYS[f"{_which}ColorVariance{_name}"] = 0.0
ORDER = ["emitterType", "maxParticles"] + list(REAL_KEYS) + ["blendFuncSource", "blendFuncDestination"]


def fail(message):
    sys.exit("particles/generate.py: " + message)


def number(v):
    """Fixed to six decimals and trimmed: '90', '0.35', '-620'."""
    text = f"{float(v):.6f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def plist_text(effect):
    unknown = sorted(set(effect.keys) - set(ORDER))
    if unknown:
        fail(f"{effect.path}: keys the engine does not read: {', '.join(unknown)}")
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for key in ORDER:
        lines.append(f"\t<key>{key}</key>")
        if key in INTEGER_KEYS:
            v = effect.keys.get(key, INTEGER_KEYS[key])
            if v != int(v):
                fail(f"{effect.path}: {key} must be a whole number, not {v}")
            lines.append(f"\t<integer>{int(v)}</integer>")
        else:
            lines.append(f"\t<real>{number(effect.keys.get(key, REAL_KEYS[key]))}</real>")
    lines.append("\t<key>textureFileName</key>")
    lines.append(f"\t<string>{effect.picture}</string>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines).encode("utf-8")


def picture_path(effect):
    return posixpath.normpath(posixpath.join(posixpath.dirname(effect.path), effect.picture))


def check_pictures():
    """Every file's picture is one the picture generator draws, so no file falls back to the
    engine's plain dot (and reports a missing asset) for want of a typo fixed."""
    from gbart import registry
    import pictures.particles  # noqa: F401  (declares the particle pictures)
    for e in effects.EFFECTS:
        if picture_path(e) not in registry.PICTURES:
            fail(f"{e.path}: its picture {picture_path(e)} is not drawn by tools/assets/pictures")


def manifest_text():
    entries = []
    for e in effects.EFFECTS:
        entries.append({
            "path": e.path,
            "picture": picture_path(e),
            "duration": "until stopped" if e.loops else e.duration,
            "loop": e.loops,
            "purpose": e.purpose,
        })
    paths = [e["path"] for e in entries]
    if len(set(paths)) != len(paths):
        fail("a particle file is described twice")
    return manifest_json(entries)


def check_manifest():
    if not holds(MANIFEST, manifest_text()):
        fail("tools/assets/particles/manifest.json does not match effects.py; run "
             "tools/assets/particles/generate.py --write-manifest and commit it")




def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", help="asset folder to write into")
    ap.add_argument("--write-manifest", action="store_true", help="rewrite manifest.json")
    args = ap.parse_args()

    if args.write_manifest:
        with open(MANIFEST, "w", encoding="utf-8") as f:
            f.write(manifest_text())
        print(f"particle manifest: {len(effects.EFFECTS)} files")
        if not args.out:
            return
    if not args.out:
        ap.error("--out is needed")
    check_manifest()
    check_pictures()
    changed = sum(write_if_changed(os.path.join(args.out, e.path), plist_text(e)) for e in effects.EFFECTS)
    print(f"particle files: {len(effects.EFFECTS)} written, {changed} changed")


if __name__ == "__main__":
    main()
