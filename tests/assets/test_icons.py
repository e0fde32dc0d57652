#!/usr/bin/env python3
"""Checks the desktop icon the build drew, and that the generator draws the same bytes again.

usage: test_icons.py ICON_DIR   (run by CTest with the Python that has pycairo)
"""

import colorsys
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

import cairo

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GENERATOR = os.path.join(ROOT, "tools", "assets", "icons", "generate.py")
APP_ID = "com.quillfern.Gearbay"
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
ICONS = None


def icon_path(top, size):
    return os.path.join(top, "hicolor", f"{size}x{size}", "apps", APP_ID + ".png")


def pixels(path):
    """(w, h, alpha(x, y), rgb(x, y)) of a PNG; rgb is right only for opaque texels (cairo
    keeps colours premultiplied)."""
    s = cairo.ImageSurface.create_from_png(path)
    w, h, stride, data = s.get_width(), s.get_height(), s.get_stride(), bytes(s.get_data())
    order = (2, 1, 0, 3) if sys.byteorder == "little" else (1, 2, 3, 0)  # r, g, b, a

    def channel(x, y, c):
        return data[y * stride + 4 * x + order[c]]

    return (w, h, lambda x, y: channel(x, y, 3),
            lambda x, y: tuple(channel(x, y, c) / 255 for c in range(3)))


def is_police_blue(rgb):
    hue, light, sat = colorsys.rgb_to_hls(*rgb)
    return 0.58 < hue < 0.7 and sat > 0.35 and 0.2 < light < 0.75


class Icon(unittest.TestCase):
    def test_every_size_is_a_round_cornered_tile(self):
        for n in SIZES:
            with self.subTest(size=n):
                w, h, alpha, _ = pixels(icon_path(ICONS, n))
                self.assertEqual((w, h), (n, n))
                for x, y in ((0, 0), (n - 1, 0), (0, n - 1), (n - 1, n - 1)):
                    self.assertEqual(alpha(x, y), 0, f"corner {x},{y} is not clear")
                # The tile reaches close to every side, as the theme's other icons do.
                for x, y in ((n // 2, n // 16), (n // 2, n - 1 - n // 16), (n // 16, n // 2),
                             (n - 1 - n // 16, n // 2), (n // 2, n // 2)):
                    self.assertEqual(alpha(x, y), 255, f"{x},{y} is not on the tile")

    def test_the_car_spans_the_tile_at_every_size(self):
        # Below the ceiling rail (also blue) and above the floor, the car's blue body: a car
        # shrunk to a speck at the small sizes would fail this.
        for n in SIZES:
            with self.subTest(size=n):
                _, _, alpha, rgb = pixels(icon_path(ICONS, n))
                blue = [(x, y) for y in range(int(n * 0.3), int(n * 0.85)) for x in range(n)
                        if alpha(x, y) == 255 and is_police_blue(rgb(x, y))]
                self.assertGreater(len(blue), n * n * 0.025)
                xs = [x for x, _ in blue]
                self.assertGreater(max(xs) - min(xs) + 1, n * 0.6)

    def test_scalable_icon_is_vector_only(self):
        path = os.path.join(ICONS, "hicolor", "scalable", "apps", APP_ID + ".svg")
        root = ET.parse(path).getroot()
        self.assertEqual(root.tag, "{http://www.w3.org/2000/svg}svg")
        self.assertEqual(root.get("viewBox"), "0 0 256 256")
        # An embedded bitmap would blur when the icon is drawn large.
        self.assertEqual(root.findall(".//{http://www.w3.org/2000/svg}image"), [])

    def test_a_second_run_draws_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, GENERATOR, "--out", out], check=True, capture_output=True)
            names = [os.path.relpath(icon_path(out, n), out) for n in SIZES]
            names.append(os.path.join("hicolor", "scalable", "apps", APP_ID + ".svg"))
            for name in names:
                with open(os.path.join(out, name), "rb") as a, open(os.path.join(ICONS, name), "rb") as b:
                    self.assertTrue(a.read() == b.read(), f"{name} differs between two runs")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    ICONS = sys.argv.pop()
    unittest.main(verbosity=2)
