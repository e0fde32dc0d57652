#!/usr/bin/env python3
"""The finale's street at its jump back: what the strip shows just before the jump, moved on by
one step, is what it shows just after, so nothing pops or shifts.

usage: test_finale_jump.py GEARBAY ASSET_DIR   (run by CTest with the Python that has pycairo)

The game is run to the frames either side of the jump and the street (the strip, its copy and
every picture on them) is drawn again from the dumps' positions, textures and opacities.
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

import cairo
import numpy as np

GEARBAY = ASSETS = None
W, H = 960, 640
LAST = 958      # the last frame before the jump back


def run_to_jump(car, folder):
    dumps = [os.path.join(folder, f"{car}-{f}.json") for f in (LAST - 1, LAST, LAST + 1)]
    script = os.path.join(folder, f"{car}.txt")
    with open(script, "w") as f:
        f.write(f"set SelectionScene::carSelected {car}\ngoto EndScene\nframes {LAST - 1}\n"
                f"dump {dumps[0]}\nframes 1\ndump {dumps[1]}\nframes 1\ndump {dumps[2]}\n")
    subprocess.run([GEARBAY, "--headless", "--seed", "1", "--assets", ASSETS, "--script", script],
                   check=True, stdout=subprocess.DEVNULL)
    found = []
    for path in dumps:
        with open(path) as f:
            found.append(find(json.load(f)["root"], "scenery"))
    return found


def find(node, name):
    if node.get("name") == name:
        return node
    for c in node.get("children", []):
        got = find(c, name)
        if got:
            return got
    return None


def draw_street(scenery, dx=0.0):
    """The scenery subtree as the game draws it (children under z 0 first), moved dx across."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    ctx = cairo.Context(surface)
    textures = {}

    def draw(node):
        if not node["visible"]:
            return
        kids = node.get("children", [])
        for c in kids:
            if c["z"] < 0:
                draw(c)
        if node["texture"]:
            if node["texture"] not in textures:
                textures[node["texture"]] = cairo.ImageSurface.create_from_png(
                    os.path.join(ASSETS, node["texture"]))
            tex = textures[node["texture"]]
            x, y, w, h = node["world"]
            ctx.save()
            ctx.translate(x + dx, H - y - h)
            ctx.scale(w / tex.get_width(), h / tex.get_height())
            ctx.set_source_surface(tex, 0, 0)
            ctx.paint_with_alpha(node["opacity"] / 255.0)
            ctx.restore()
        for c in kids:
            if c["z"] >= 0:
                draw(c)

    draw(scenery)
    surface.flush()
    return np.frombuffer(surface.get_data(), np.uint8).reshape(H, surface.get_stride() // 4, 4)[:, :W]


class TheJumpBack(unittest.TestCase):
    def test_the_street_looks_the_same_either_side_of_the_jump(self):
        # Car 2 drives the evening street with its lit cafe, car 1 the sunny one.
        for car in (2, 1):
            with self.subTest(car=car), tempfile.TemporaryDirectory() as folder:
                before_last, last, after = run_to_jump(car, folder)
                step = last["world"][0] - before_last["world"][0]
                self.assertGreater(after["world"][0], last["world"][0], "no jump back after frame 958")
                moved_on = draw_street(last, step).astype(int)
                jumped = draw_street(after).astype(int)
                # The copy's right edge, moved on, leaves the screen's last columns empty.
                copy = find(last, "sceneryCopy")["world"]
                shown = int(copy[0] + copy[2] + step)
                self.assertGreater(shown, W - 10)
                diff = np.abs(moved_on - jumped)[:, :shown].max(axis=2)
                # Outlines drawn into the strip and the same outlines in a picture over it differ
                # by their smoothing; a sign, window or street out of place differs by far more.
                off = np.argwhere(diff > 64)
                self.assertEqual(len(off), 0, f"{len(off)} pixels differ, the first at (x, y from the "
                                 f"top) {tuple(off[0][::-1]) if len(off) else None}")


if __name__ == "__main__":
    GEARBAY, ASSETS = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main()
