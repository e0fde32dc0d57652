#!/usr/bin/env python3
"""Screens of 1920 x 1280 show the 2x pictures: laid out as at 960 x 640, and sharper than the
1x pictures stretched over the same screen.

usage: test_hd_screenshots.py GEARBAY ASSET_DIR   (run by CTest with the Python that has pycairo)

The game takes the same shots three times: at 960 x 640; at 1920 x 1280; and at 1920 x 1280
from a copy of the asset folder without its 2x set, where every picture falls back to 1x.
"""

import os
import subprocess
import sys
import tempfile
import unittest

import cairo
import numpy as np

GEARBAY = ASSETS = None
HD = "@2x"

# Moments with sharp edges everywhere: the menu, the assembly station, the paint station's
# spray run (the car through its mask layer) and the finale's street.
MOMENTS = {
    "menu": "frames 30\n",
    "assembly": "goto CarAssemblingScene\nframes 120\n",
    "paint": "goto ColorScene\nframes 60\ntap 48 166\nframes 40\ntap 911 284\nframes 600\n",
    "finale": "goto EndScene\nframes 120\n",
}


def shots(folder, window, assets, name):
    script = os.path.join(folder, name + ".txt")
    with open(script, "w") as f:
        f.write("set SelectionScene::carSelected 1\n")
        for moment, steps in MOMENTS.items():
            f.write(steps + f"screenshot \"{os.path.join(folder, name + '-' + moment + '.png')}\"\n")
    run = subprocess.run([GEARBAY, "--headless", "--seed", "1", "--window", window, "--assets", assets,
                          "--script", script], capture_output=True, text=True)
    if run.returncode != 0:
        raise AssertionError(f"gearbay failed: {run.stdout[-400:]} {run.stderr[-400:]}")
    return run.stdout + run.stderr, {m: load(os.path.join(folder, f"{name}-{m}.png")) for m in MOMENTS}


def load(path):
    s = cairo.ImageSurface.create_from_png(path)
    w, h, stride = s.get_width(), s.get_height(), s.get_stride()
    px = np.frombuffer(bytes(s.get_data()), np.uint8).reshape(h, stride)[:, :w * 4].reshape(h, w, 4)
    return px[..., :3].astype(np.float64)


def fine_detail(px):
    """Mean distance of each pixel's brightness from its 3 x 3 neighbourhood's: what a blur
    takes away."""
    g = px.mean(axis=2)
    h, w = g.shape
    around = sum(g[1 + dy:h - 1 + dy, 1 + dx:w - 1 + dx] for dy in (-1, 0, 1) for dx in (-1, 0, 1)) / 9
    return np.abs(g[1:-1, 1:-1] - around).mean()


class HighDensityScreens(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        folder = cls.tmp.name
        # The same folder without its 2x set, every other entry linked.
        plain = os.path.join(folder, "assets-1x")
        os.mkdir(plain)
        for entry in os.listdir(ASSETS):
            if entry != HD:
                os.symlink(os.path.join(ASSETS, entry), os.path.join(plain, entry))
        _, cls.small = shots(folder, "960x640", ASSETS, "small")
        _, cls.large = shots(folder, "1920x1280", ASSETS, "large")
        cls.stretched_log, cls.stretched = shots(folder, "1920x1280", plain, "stretched")

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_the_layout_is_the_one_of_960_by_640(self):
        # Averaged over 2 x 2 pixels the large screen is the small one but for antialiasing
        # (0.7 to 1.4 of 255 now); a picture shifted or sized by texels instead of points moves
        # whole edges.
        for moment in MOMENTS:
            with self.subTest(moment=moment):
                large = self.large[moment]
                self.assertEqual(large.shape, (1280, 1920, 3))
                down = large.reshape(640, 2, 960, 2, 3).mean(axis=(1, 3))
                self.assertLess(np.abs(down - self.small[moment]).mean(), 3.0)

    def test_edges_are_sharper_than_the_1x_pictures_stretched(self):
        # About twice the fine detail now (1.9 to 2.1); the same pictures would give 1.
        for moment in MOMENTS:
            with self.subTest(moment=moment):
                ratio = fine_detail(self.large[moment]) / fine_detail(self.stretched[moment])
                self.assertGreater(ratio, 1.5)

    def test_a_folder_without_the_2x_set_shows_the_1x_pictures(self):
        self.assertNotIn("missing asset", self.stretched_log)
        for moment in MOMENTS:
            with self.subTest(moment=moment):
                down = self.stretched[moment].reshape(640, 2, 960, 2, 3).mean(axis=(1, 3))
                self.assertLess(np.abs(down - self.small[moment]).mean(), 3.0)


if __name__ == "__main__":
    GEARBAY, ASSETS = sys.argv.pop(1), os.path.abspath(sys.argv.pop(1))
    unittest.main()
