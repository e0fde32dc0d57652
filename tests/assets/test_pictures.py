#!/usr/bin/env python3
"""Checks the generated pictures against the generator's manifest.

usage: test_pictures.py ASSET_DIR   (run by CTest with the Python that has pycairo)
"""

import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GENERATOR = os.path.join(ROOT, "tools", "assets", "generate.py")
ASSETS = None


def png_info(path):
    """(width, height, has_alpha_channel) from the PNG header."""
    with open(path, "rb") as f:
        head = f.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError(f"{path}: not a PNG")
    w, h, depth, colour = struct.unpack(">IIBB", head[16:26])
    return w, h, colour in (4, 6)


def rgba_rows(path):
    """Decoded 8-bit RGBA rows (as bytes) of a PNG written by the generator."""
    import cairo
    s = cairo.ImageSurface.create_from_png(path)
    data = bytes(s.get_data())
    stride = s.get_stride()
    return s.get_width(), s.get_height(), data, stride


class Pictures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.manifest = []
        mdir = os.path.join(ROOT, "tools", "assets", "manifest")
        for name in sorted(os.listdir(mdir)):
            if name.endswith(".json"):
                with open(os.path.join(mdir, name), encoding="utf-8") as f:
                    cls.manifest += json.load(f)

    def test_every_path_exists_with_its_size(self):
        for e in self.manifest:
            with self.subTest(path=e["path"]):
                full = os.path.join(ASSETS, e["path"])
                self.assertTrue(os.path.isfile(full), "missing")
                w, h, alpha = png_info(full)
                self.assertEqual([w, h], e["size"])
                self.assertTrue(alpha, "PNG without alpha")

    def test_pictures_swapped_at_run_time_share_a_size(self):
        groups = {}
        for e in self.manifest:
            if "swap" in e:
                groups.setdefault(e["swap"], []).append(e)
        for name, members in groups.items():
            with self.subTest(group=name):
                sizes = {tuple(m["size"]) for m in members}
                self.assertEqual(len(sizes), 1, [(m["path"], m["size"]) for m in members])
                self.assertGreater(len(members), 1, "a swap group of one")

    def test_backgrounds_are_full_screen_and_opaque(self):
        backgrounds = [e for e in self.manifest if e.get("kind") == "background"]
        self.assertTrue(backgrounds)
        for e in backgrounds:
            with self.subTest(path=e["path"]):
                self.assertEqual(e["size"], [960, 640])
                w, h, data, stride = rgba_rows(os.path.join(ASSETS, e["path"]))
                # cairo's ARGB32 keeps alpha in the high byte of each native-endian word.
                alpha_index = 3 if sys.byteorder == "little" else 0
                for y in range(h):
                    row = data[y * stride:y * stride + w * 4]
                    self.assertEqual(min(row[alpha_index::4]), 255, f"transparent pixel in row {y}")

    def test_tray_and_list_icons_fit_a_finger(self):
        icons = [e for e in self.manifest if e.get("kind") == "icon"]
        self.assertTrue(icons)
        for e in icons:
            with self.subTest(path=e["path"]):
                self.assertGreaterEqual(min(e["size"]), 80)

    def test_output_is_the_same_bytes_on_every_run(self):
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            for out in (a, b):
                subprocess.run([sys.executable, GENERATOR, "--out", out], check=True,
                               stdout=subprocess.DEVNULL)
            for e in self.manifest:
                with self.subTest(path=e["path"]):
                    with open(os.path.join(a, e["path"]), "rb") as fa, \
                            open(os.path.join(b, e["path"]), "rb") as fb, \
                            open(os.path.join(ASSETS, e["path"]), "rb") as fc:
                        da = fa.read()
                        self.assertEqual(da, fb.read())
                        self.assertEqual(da, fc.read(), "the build's copy differs from a fresh run")


if __name__ == "__main__":
    ASSETS = sys.argv.pop(1)
    unittest.main()
