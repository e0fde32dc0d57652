#!/usr/bin/env python3
"""Draws every picture of the game into an asset folder.

    generate.py --out DIR                 every picture, checked against manifest.json
    generate.py --out DIR --previews      also the composition previews and contact sheets
    generate.py --write-manifest          rewrite manifest/*.json from the picture modules
    generate.py --out DIR --only 'cars/*' only some pictures (glob on the path)

Every picture is drawn twice from the same vector art: at one texel a point at its path, and
at two texels a point at the same path under @2x/, for screens of high density.

The output is the same bytes on every run: nothing depends on time, order or randomness
that is not seeded from the picture's own path.
"""

import argparse
import fnmatch
import importlib
import io
import json
import math
import multiprocessing
import os
import pkgutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import cairo  # noqa: E402

from gbart import png, registry  # noqa: E402
from gbart.files import manifest_json, write_if_changed  # noqa: E402
from gbart.draw import surface  # noqa: E402

# One manifest file per picture module, so that modules can change on their own.
MANIFEST_DIR = os.path.join(HERE, "manifest")

# The game refuses an asset folder without this file at its root: a wrong --assets is then
# one clear error, not a missing-asset report for every picture. Bump the version when the
# folder's layout changes in a way an older game cannot read.
MARKER = "gearbay-assets.json"
MARKER_VERSION = 1

# Texels per point of each set, and the folder (under the asset root) that holds it. The 1x
# set is at the root, so an older game reads the folder as it did.
SCALES = {1: "", 2: "@2x"}


def marker_text():
    """The marker's text: the same bytes on every run, nothing from the clock or the machine."""
    return json.dumps({"generator": "tools/assets/generate.py", "version": MARKER_VERSION,
                       "pictures": len(registry.PICTURES),
                       "scales": {str(k): v for k, v in SCALES.items()}}, sort_keys=True) + "\n"


def load_modules():
    import pictures
    for info in sorted(pkgutil.iter_modules(pictures.__path__), key=lambda m: m.name):
        importlib.import_module(f"pictures.{info.name}")


def render(pic, scale=1):
    """The picture's PNG at `scale` texels a point: the same drawing in the same points, on a
    surface `scale` times as many texels a side."""
    s, ctx = surface(pic.width * scale, pic.height * scale)
    ctx.scale(scale, scale)
    pic.draw(ctx, pic.width, pic.height)
    # The 2x set is four times the texels: compressed a little less hard, so that the build
    # takes seconds more, not a minute.
    return png.encode(s, 9 if scale == 1 else 6)


def scaled_path(path, scale):
    return os.path.join(SCALES[scale], path) if SCALES[scale] else path


def _render_one(path):
    return path, [(scale, render(registry.PICTURES[path], scale)) for scale in SCALES]


def manifest_entries(module):
    out = []
    for path in sorted(registry.PICTURES):
        p = registry.PICTURES[path]
        if p.module != module:
            continue
        e = {"path": p.path, "size": [p.width, p.height], "what": p.what}
        if p.kind != registry.PLAIN:
            e["kind"] = p.kind
        if p.swap:
            e["swap"] = p.swap
        out.append(e)
    return out


def manifest_texts():
    """File name -> text, for every picture module."""
    texts = {}
    for module in sorted({p.module for p in registry.PICTURES.values()}):
        texts[module + ".json"] = manifest_json(manifest_entries(module))
    return texts


def committed_manifest():
    texts = {}
    if os.path.isdir(MANIFEST_DIR):
        for name in sorted(os.listdir(MANIFEST_DIR)):
            if name.endswith(".json"):
                with open(os.path.join(MANIFEST_DIR, name), encoding="utf-8") as f:
                    texts[name] = f.read()
    return texts


def write_manifest():
    os.makedirs(MANIFEST_DIR, exist_ok=True)
    texts = manifest_texts()
    for name in committed_manifest():
        if name not in texts:
            os.remove(os.path.join(MANIFEST_DIR, name))
    for name, text in texts.items():
        with open(os.path.join(MANIFEST_DIR, name), "w", encoding="utf-8") as f:
            f.write(text)


def check_manifest():
    want, have = manifest_texts(), committed_manifest()
    stale = sorted(n for n in set(want) | set(have) if want.get(n) != have.get(n))
    if stale:
        sys.exit("generate.py: manifest/" + ", manifest/".join(stale) + " does not match the picture "
                 "modules; run tools/assets/generate.py --write-manifest and commit it")


def load_surface(out, path):
    return cairo.ImageSurface.create_from_png(os.path.join(out, path))


def render_previews(out):
    """Composition previews and contact sheets, under previews/ (the game never loads them)."""
    pdir = os.path.join(out, "previews")
    for name in sorted(registry.PREVIEWS):
        pv = registry.PREVIEWS[name]
        s, ctx = surface(pv.width, pv.height)
        ctx.set_source_rgb(0.93, 0.94, 0.96)
        ctx.paint()
        pv.draw(ctx, lambda p: load_surface(out, p))
        buf = io.BytesIO()
        s.write_to_png(buf)
        write_if_changed(os.path.join(pdir, name + ".png"), buf.getvalue())
    contact_sheets(out, pdir)


def contact_sheets(out, pdir, cell=150, cols=10, rows=8):
    paths = sorted(registry.PICTURES)
    per = cols * rows
    for page in range(math.ceil(len(paths) / per)):
        s, ctx = surface(cols * cell, rows * cell)
        ctx.set_source_rgb(0.85, 0.87, 0.9)
        ctx.paint()
        for i, path in enumerate(paths[page * per:(page + 1) * per]):
            x, y = (i % cols) * cell, (i // cols) * cell
            # A checker shows transparency.
            for cy in range(0, cell - 20, 10):
                for cx in range(0, cell, 10):
                    if (cx // 10 + cy // 10) % 2:
                        ctx.set_source_rgb(0.78, 0.8, 0.84)
                        ctx.rectangle(x + cx, y + cy, 10, 10)
                        ctx.fill()
            img = load_surface(out, path)
            k = min((cell - 8) / img.get_width(), (cell - 28) / img.get_height(), 1.0)
            ctx.save()
            ctx.translate(x + (cell - img.get_width() * k) / 2, y + 4 + (cell - 28 - img.get_height() * k) / 2)
            ctx.scale(k, k)
            ctx.set_source_surface(img, 0, 0)
            ctx.paint()
            ctx.restore()
            ctx.set_source_rgb(0.1, 0.1, 0.15)
            ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
            ctx.set_font_size(9)
            label = path if len(path) <= 30 else "…" + path[-29:]
            ctx.move_to(x + 3, y + cell - 8)
            ctx.show_text(label)
        buf = io.BytesIO()
        s.write_to_png(buf)
        write_if_changed(os.path.join(pdir, f"contact-sheet-{page + 1}.png"), buf.getvalue())


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", help="asset folder to write into")
    ap.add_argument("--only", help="glob: draw only the pictures whose path matches")
    ap.add_argument("--previews", action="store_true", help="also write previews/ and contact sheets")
    ap.add_argument("--write-manifest", action="store_true", help="rewrite manifest.json")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = ap.parse_args()

    load_modules()
    if args.write_manifest:
        write_manifest()
        print(f"manifest: {len(registry.PICTURES)} pictures")
        if not args.out:
            return
    if not args.out:
        ap.error("--out is needed")
    check_manifest()

    paths = sorted(p for p in registry.PICTURES if not args.only or fnmatch.fnmatch(p, args.only))
    changed = 0
    with multiprocessing.get_context("fork").Pool(max(1, args.jobs)) as pool:
        # The largest first, so that no worker is left with a big one at the end.
        order = sorted(paths, key=lambda p: -registry.PICTURES[p].width * registry.PICTURES[p].height)
        for path, drawn in pool.imap_unordered(_render_one, order):
            for scale, data in drawn:
                changed += write_if_changed(os.path.join(args.out, scaled_path(path, scale)), data)
    changed += write_if_changed(os.path.join(args.out, MARKER), marker_text().encode("utf-8"))
    if args.previews:
        render_previews(args.out)
    print(f"pictures: {len(paths)} drawn, {changed} changed")


if __name__ == "__main__":
    main()
