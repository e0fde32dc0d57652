#!/usr/bin/env python3
"""Checks the generated pictures against the generator's manifest.

usage: test_pictures.py ASSET_DIR   (run by CTest with the Python that has pycairo)
"""

import colorsys
import fnmatch
import json
import math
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
# The high-density set: every picture again at two texels a point, under this folder.
HD = "@2x"


def both_sets(path):
    """The picture's file in the 1x set and in the 2x set, with their texels a point."""
    return [(1, os.path.join(ASSETS, path)), (2, os.path.join(ASSETS, HD, path))]


def png_info(path):
    """(width, height, has_alpha_channel) from the PNG header."""
    with open(path, "rb") as f:
        head = f.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError(f"{path}: not a PNG")
    w, h, depth, colour = struct.unpack(">IIBB", head[16:26])
    return w, h, colour in (4, 6)


def straight_rgba(path):
    """(w, h, rows of (r, g, b, a)) of a PNG as the generator writes it (RGBA, the Up filter on
    every row), colours of clear texels included, which a premultiplying reader drops."""
    with open(path, "rb") as f:
        data = f.read()
    at, idat = 8, b""
    while at < len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IHDR":
            w, h = struct.unpack(">II", data[at + 8:at + 16])
        elif kind == b"IDAT":
            idat += data[at + 8:at + 8 + n]
        at += 12 + n
    raw = zlib.decompress(idat)
    rows, above = [], bytes(w * 4)
    for y in range(h):
        line = raw[y * (w * 4 + 1):(y + 1) * (w * 4 + 1)]
        assert line[0] == 2, "not the Up filter"
        row = bytes((a + b) & 255 for a, b in zip(line[1:], above))
        rows.append([tuple(row[x * 4:x * 4 + 4]) for x in range(w)])
        above = row
    return w, h, rows


def rgba_rows(path):
    """Decoded 8-bit RGBA rows (as bytes) of a PNG written by the generator."""
    import cairo
    s = cairo.ImageSurface.create_from_png(path)
    data = bytes(s.get_data())
    stride = s.get_stride()
    return s.get_width(), s.get_height(), data, stride


def alpha_columns_and_rows(path):
    """(width, height, columns, rows): which columns and rows hold a pixel that is not clear."""
    w, h, data, stride = rgba_rows(path)
    alpha_index = 3 if sys.byteorder == "little" else 0
    cols, rows = [False] * w, [False] * h
    for y in range(h):
        row = data[y * stride:y * stride + w * 4][alpha_index::4]
        if any(row):
            rows[y] = True
            for x, a in enumerate(row):
                if a:
                    cols[x] = True
    return w, h, cols, rows


# The tyre, bumper and roof-light designs, their pictures before the choice and their icons;
# the car selection's title and car buttons.
DESIGNS = ["cars/car ?/tyres/*.png", "cars/car 1/grid tyres/*.png", "cars/car 1/back 1/back bumpers/*.png",
           "cars/car 1/back 1/grid bumpers/*.png", "cars/car 1/back 1/[57].png",
           "cars/car 1/front/roters/[0-9]*.png", "cars/car 1/front/roters/grid/[0-9]*.png", "bumpers/*",
           "cars/car ?/front/2.png", "Select-Your-Car-copy.png", "seclection/cars/*.png"]

# More pictures that hold all their drawing: the robot's arms, which the menu turns about a
# pivot near their edge (a joint cut by the edge shows flat), and the loading bar's frame.
WHOLE = ["main page/character/[23].png", "loading scene/bar/bgBar.png"]

# The loading bar's fills, which the scene stretches from their left edge, and the corner at
# each end past which they may change along their length.
BAR_FILLS, BAR_CORNER = "loading scene/bar/[0-9].png", 8

# Pictures the game turns, drawn off their centre to land where the scene puts them: a cut
# edge shows as a straight line once turned.
TURNED = ["engine scene/water/2.png", "engine scene/diesel/2.png", "engine scene/btns/1.png"]

# The assembly trays: icons, the tray's left edge on the frame (the icons are centred 38.4
# right of it) and the tallest icon the tray's scroll range leaves room for. The frame's left
# edge is at screen x 819.37, so its x 140.6 meets the screen's edge; its glass starts at 26.
TRAY_ICONS = [("cars/car 1/grid tyres/*.png", -17.305832, 164),
              ("cars/car 1/back 1/grid bumpers/*.png", -18.995956, 97),
              ("cars/car 1/front/roters/grid/[0-9]*.png", -18.995956, 81),
              ("bumpers/bumpers ?/grid*/*.png", -18.995956, 97)]
FRAME_GLASS = (26, 140.6)

# The assembly station's view sign (board, glow, labels) at their centres: an open tray's frame
# covers the screen from x 819.37 on, so the sign must end left of it to be read.
VIEW_SIGN = [("board/1.png", (814.6478, 494)), ("board/2.png", (816.338, 460)),
             ("text/[123].png", (818.0281, 462))]
TRAY_FRAME_LEFT = 894.36615 - 150 / 2

# The scratch station: the lift's top at its raised centre, and the bare bodies that rest on
# its pads with their sills, at their resting centres (car 4's truck stands on the slab, in
# front of the pads).
LIFT_TOP = ("stand/5.png", (459.71832, 155.99992))
RESTING_ON_PADS = [("cars/car 1/1.png", (507.28152, 292)), ("cars/car 2/1.png", (503.9013, 268)),
                   ("cars/car 3/1.png", (480.23932, 268))]

# Cars whose wheel arches are cut open for the wheels the scene puts behind them: (pictures,
# arch centres y up, arch radius). Anything drawn inside an arch hangs in front of the wheel.
OPEN_ARCHES = [(["carr/2.png", "colors car/car2/*.png"], [(112.23959, 41.99994), (571.9579, 31.99997)], 65)]

# The car selection (scene y up): each car button's centre and the crane's stop under it. The
# crane (440 x 484) holds its hook (100 x 136, scale 0.9) at (302.53534, 288).
SELECTION_CARS = {1: ((833.2394, 236.00006), (708.1689, 266)), 2: ((559.4365, 252), (501.97174, 266)),
                  3: ((327.8872, 223.99998), (239.99995, 262)), 4: ((106.47879, 234), (49.014053, 262))}
CRANE_HOOK, HOOK_SCALE = (302.53534 - 220, 288 - 242), 0.9

# Pictures the scene moves past a button that is drawn over them, each with the places (y up)
# and turns (degrees clockwise) where it stays a while, and that button with its place: the
# engine station's fuel can standing at rest and pouring, either side of the Back button.
CLEAR_OF_BUTTONS = [("engine scene/diesel/2.png", [((100.78851, 400), -60), ((106.78856, 522), 0)],
                     "back-btn.png", (70.19997, 520.3299))]

# Each station's Back button and how far the scene turns it: shown, they must look the same.
BACK_BUTTONS = [("back-btn.png", 0), ("pizza/selection 2/next-btn.png", 180), ("next.png", 180)]
# The ceiling rails of the stations that have one, and the row through their top flange.
RAILS, RAIL_FLANGE_ROW = ["cars/grill.png", "gril.png"], 13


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

    def test_every_picture_has_a_2x_picture_of_twice_its_size(self):
        # The game takes a 2x picture only when it is exactly twice the 1x size, else it shows
        # the 1x one blurred: a picture missing or off by a texel here is a silent loss.
        names = set()
        for e in self.manifest:
            with self.subTest(path=e["path"]):
                full = os.path.join(ASSETS, HD, e["path"])
                self.assertTrue(os.path.isfile(full), "no 2x picture")
                w, h, alpha = png_info(full)
                self.assertEqual((w, h), (2 * e["size"][0], 2 * e["size"][1]))
                self.assertTrue(alpha)
                names.add(e["path"])
        # Nothing in the 2x set that the 1x set lacks (a picture renamed on one side only).
        extra = []
        for dirpath, _, files in os.walk(os.path.join(ASSETS, HD)):
            for name in files:
                rel = os.path.relpath(os.path.join(dirpath, name), os.path.join(ASSETS, HD))
                if rel.endswith(".png") and rel not in names:
                    extra.append(rel)
        self.assertEqual(extra, [])

    def test_each_2x_picture_shows_its_1x_picture_sharper(self):
        # Drawn from the same vector art, the 2x picture averaged over each 2 x 2 block is the
        # 1x picture but for antialiasing. Anything drawn by texels (noise, a mask, a stand-in
        # surface of a fixed size) or placed by texels instead of points shows here: a shift of
        # one point along an edge, a pattern at half its size.
        import numpy as np
        worst = []
        for e in self.manifest:
            w, h = e["size"]
            one, two = (np.frombuffer(rgba_rows(f)[2], np.uint8).astype(np.float64) for _, f in both_sets(e["path"]))
            one = one.reshape(h, -1)[:, :w * 4].reshape(h, w, 4)
            two = two.reshape(2 * h, -1)[:, :2 * w * 4].reshape(2 * h, 2 * w, 4)
            # Premultiplied (as cairo reads them), so that clear texels' colours do not count.
            down = two.reshape(h, 2, w, 2, 4).mean(axis=(1, 3))
            diff = np.abs(down - one)
            alpha = 3 if sys.byteorder == "little" else 0

            def box(px):
                # Past the faintest shadow, whose last texel antialiasing moves.
                seen = px[..., alpha] > 16
                rows, cols = np.flatnonzero(seen.any(axis=1)), np.flatnonzero(seen.any(axis=0))
                return np.array([cols[0], rows[0], cols[-1] + 1, rows[-1] + 1] if rows.size else [0] * 4)
            worst.append((diff.mean(), np.abs(box(down) - box(one)).max(), e["path"]))
        for mean, off, path in worst:
            with self.subTest(path=path):
                # Every picture now is under 1.2; one shifted by a point is 2.6 (the police car).
                self.assertLess(mean, 2.0, "the 2x picture differs from the 1x one")
                # Antialiasing may move the faint end of an edge by a point.
                self.assertLessEqual(off, 1, "the 2x drawing's edges are not where the 1x one's are")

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

    def of(self, pattern):
        found = [e for e in self.manifest if fnmatch.fnmatchcase(e["path"], pattern)]
        self.assertTrue(found, pattern)
        return found

    def test_designs_stay_inside_their_pictures(self):
        for pattern in DESIGNS + WHOLE + TURNED:
            for e in self.of(pattern):
                with self.subTest(path=e["path"]):
                    w, h, cols, rows = alpha_columns_and_rows(os.path.join(ASSETS, e["path"]))
                    self.assertFalse(cols[0] or cols[-1] or rows[0] or rows[-1], "cut off at an edge")

    def test_tray_cards_sit_in_the_frame_glass(self):
        for pattern, tray_x, tallest in TRAY_ICONS:
            for e in self.of(pattern):
                with self.subTest(path=e["path"]):
                    w, h, cols, rows = alpha_columns_and_rows(os.path.join(ASSETS, e["path"]))
                    self.assertLessEqual(h, tallest, "the tenth choice is out of scrolling reach")
                    left = tray_x + 38.4 - w / 2   # of the icon, on the frame
                    drawn = [x for x, c in enumerate(cols) if c]
                    self.assertGreaterEqual(left + drawn[0], tray_x, "cut by the tray's left edge")
                    self.assertGreaterEqual(left + drawn[0], FRAME_GLASS[0], "over the frame's rail")
                    self.assertLessEqual(left + drawn[-1] + 1, FRAME_GLASS[1], "off the screen")

    def test_the_view_sign_is_clear_of_an_open_tray(self):
        for pattern, (cx, cy) in VIEW_SIGN:
            for e in self.of(pattern):
                with self.subTest(path=e["path"]):
                    w, h, cols, rows = alpha_columns_and_rows(os.path.join(ASSETS, e["path"]))
                    right = cx - w / 2 + max(x for x, c in enumerate(cols) if c) + 1
                    self.assertLessEqual(right, TRAY_FRAME_LEFT, "hidden in part by the tray frame")

    def test_bar_fills_are_the_same_all_along(self):
        # Stretched, only a pattern running along the bar keeps its shape.
        for e in self.of(BAR_FILLS):
            with self.subTest(path=e["path"]):
                w, h, data, stride = rgba_rows(os.path.join(ASSETS, e["path"]))
                for y in range(h):
                    row = data[y * stride:y * stride + w * 4]
                    middle = row[w // 2 * 4:w // 2 * 4 + 4]
                    for x in range(BAR_CORNER, w - BAR_CORNER):
                        self.assertEqual(row[x * 4:x * 4 + 4], middle, f"changes along the bar at ({x}, {y})")

    def test_clear_texels_carry_their_neighbours_colour(self):
        # The game skips its own edge fill for pictures with the mark, so a picture without it
        # would show dark fringes, and a fill gone wrong would show its colour.
        for e in self.manifest:
            for scale, full in both_sets(e["path"]):
                with self.subTest(path=e["path"], scale=scale):
                    with open(full, "rb") as f:
                        head = f.read(41)
                    self.assertEqual(head[33:41], b"\0\0\0\0blEd", "no edge-fill mark after the header")
        # The paint dot is white to its rim: the clear texels round it are white too, beyond
        # two texels black as written.
        w, h, px = straight_rgba(os.path.join(ASSETS, "dot.png"))
        rim = [px[y][x] for y in range(h) for x in range(w)
               if px[y][x][3] == 0 and any(0 <= y + dy < h and 0 <= x + dx < w and px[y + dy][x + dx][3]
                                           for dy in (-1, 0, 1) for dx in (-1, 0, 1))]
        self.assertTrue(rim)
        self.assertTrue(all(p[:3] == (255, 255, 255) for p in rim), "a clear texel by the dot is not white")
        self.assertEqual(px[0][0], (0, 0, 0, 0), "the corner, far from the dot")

    def test_the_coverage_after_the_mark_is_the_pictures_own(self):
        # The game draws only the box of texels that are not clear, leaves out the clear tiles
        # and draws the opaque ones without blending: a box too small cuts the picture, a tile
        # wrongly opaque shows clear texels as solid.
        import numpy as np
        alpha_index = 3 if sys.byteorder == "little" else 0
        tile = 16
        for e, (scale, path) in ((e, f) for e in self.manifest for f in both_sets(e["path"])):
            with self.subTest(path=e["path"], scale=scale):
                with open(path, "rb") as f:
                    f.seek(45)
                    n, kind = struct.unpack(">I4s", f.read(8))
                    data = f.read(n)
                self.assertEqual(kind, b"blTR", "no coverage after the mark")
                box, side, tiles = struct.unpack(">4I", data[:16]), struct.unpack(">I", data[16:20])[0], data[20:]
                w, h, raw, stride = rgba_rows(path)
                alpha = np.frombuffer(raw, np.uint8).reshape(h, stride)[:, alpha_index:w * 4:4]
                seen = alpha != 0
                rows, cols = np.flatnonzero(seen.any(axis=1)), np.flatnonzero(seen.any(axis=0))
                want = (cols[0], rows[0], cols[-1] + 1, rows[-1] + 1) if rows.size else (0, 0, 0, 0)
                self.assertEqual(box, tuple(int(v) for v in want))
                if w * h < 128 * 128:
                    self.assertEqual((side, tiles), (0, b""), "a small picture has no tiles")
                    continue
                self.assertEqual(side, tile)
                columns = -(-w // tile)
                self.assertEqual(len(tiles), columns * -(-h // tile))
                for i, kind in enumerate(tiles):
                    x, y = i % columns * tile, i // columns * tile
                    # The tile and one texel round it, within the picture.
                    reach = alpha[max(0, y - 1):y + tile + 1, max(0, x - 1):x + tile + 1]
                    self.assertEqual(kind, 0 if not reach.any() else 1 if (reach == 255).all() else 2,
                                     f"the tile at ({x}, {y})")

    def test_scratch_station_cars_rest_on_the_lift_pads(self):
        def solid(path):
            w, h, data, stride = rgba_rows(os.path.join(ASSETS, path))
            alpha_index = 3 if sys.byteorder == "little" else 0
            return w, h, lambda x, y: data[y * stride + x * 4 + alpha_index] >= 128

        path, (lx, ly) = LIFT_TOP
        sw, sh, lift = solid(path)
        top = min(y for y in range(sh) for x in range(sw) if lift(x, y))
        pads = [x for x in range(sw) if lift(x, top + 2)]
        pad_top = ly + sh / 2 - top
        for path, (cx, cy) in RESTING_ON_PADS:
            with self.subTest(path=path):
                w, h, body = solid(path)
                for px in pads:
                    x = int(lx - sw / 2 + px + 0.5 - (cx - w / 2))
                    lowest = max(y for y in range(h) if body(x, y))
                    bottom = cy - h / 2 + h - (lowest + 1)
                    # The body's outline may sit on the pad's, but no gap shows under it.
                    self.assertLessEqual(bottom, pad_top + 1, f"floats over the pad at lift x {px}")
                    self.assertGreaterEqual(bottom, pad_top - 4, f"sinks into the pad at lift x {px}")

    def test_open_wheel_arches_stay_clear(self):
        alpha = 3 if sys.byteorder == "little" else 0
        for patterns, arches, r in OPEN_ARCHES:
            for path in sorted({e["path"] for pattern in patterns for e in self.of(pattern)}):
                w, h, data, stride = rgba_rows(os.path.join(ASSETS, path))
                for ax, ay in arches:
                    with self.subTest(path=path, arch=ax):
                        cy = h - ay
                        # A little in from the edge, where the arch's own outline lies.
                        inside = [(x, y) for y in range(max(0, int(cy - r)), min(h, int(cy + r) + 1))
                                  for x in range(max(0, int(ax - r)), min(w, int(ax + r) + 1))
                                  if (x + 0.5 - ax) ** 2 + (y + 0.5 - cy) ** 2 < (r - 4) ** 2]
                        drawn = [p for p in inside if data[p[1] * stride + p[0] * 4 + alpha]]
                        self.assertEqual(len(drawn), 0, f"texels drawn over the wheel, e.g. at {drawn[:3]}")

    def test_the_crane_claws_close_round_each_cars_roof(self):
        hw, hh, _, hook_rows = alpha_columns_and_rows(os.path.join(ASSETS, "seclection/crane/2.png"))
        tips_above_foot = (hh - 1 - max(y for y, r in enumerate(hook_rows) if r)) * HOOK_SCALE
        for k, ((cx, cy), (sx, sy)) in SELECTION_CARS.items():
            with self.subTest(car=k):
                w, h, data, stride = rgba_rows(os.path.join(ASSETS, f"seclection/cars/{k}.png"))
                alpha = 3 if sys.byteorder == "little" else 0
                hook_x = sx + CRANE_HOOK[0] - (cx - w / 2)
                tips = sy + CRANE_HOOK[1] - hh * HOOK_SCALE / 2 + tips_above_foot
                for dx in (-8, 0, 8):   # between the closed claws
                    x = int(hook_x + dx)
                    top = next(y for y in range(h) if data[y * stride + x * 4 + alpha] > 128)
                    roof = cy - h / 2 + h - top
                    # Below the tips the claws only hang in the air; far above them they close
                    # over the car's side.
                    self.assertGreaterEqual(roof, tips, "the claws close under the roof")
                    self.assertLessEqual(roof, tips + 24, "the claws close over the car's side")

    def test_selection_cars_stand_clear_of_their_neighbours_pads(self):
        # Each button's show pad is drawn in the scenery in its own colour (red, yellow, teal,
        # purple for cars 1 to 4); a car whose tail hangs over a neighbour's pad looks as if it
        # stood on two.
        pad_hues = {1: 358 / 360, 2: 48 / 360, 3: 175 / 360, 4: 272 / 360}
        bw, bh, bg, bstride = rgba_rows(os.path.join(ASSETS, "seclection/bg.png"))
        r, g, b = (2, 1, 0) if sys.byteorder == "little" else (1, 2, 3)

        def pad_at(x, y):
            px = y * bstride + x * 4
            hue, _, sat = colorsys.rgb_to_hls(bg[px + r] / 255, bg[px + g] / 255, bg[px + b] / 255)
            return next((k for k, ph in pad_hues.items()
                         if sat > 0.4 and min(abs(hue - ph), 1 - abs(hue - ph)) < 0.03), None)

        for k, ((cx, cy), _) in SELECTION_CARS.items():
            with self.subTest(car=k):
                w, h, data, stride = rgba_rows(os.path.join(ASSETS, f"seclection/cars/{k}.png"))
                alpha = 3 if sys.byteorder == "little" else 0
                over = set()
                for y in range(h // 2, h):   # the pads lie low, behind the cars' lower halves
                    for x in range(w):
                        if data[y * stride + x * 4 + alpha] < 128:
                            continue
                        sx, sy = int(cx - w / 2 + x), int(bh - (cy - h / 2 + h - y))
                        if 0 <= sx < bw and 0 <= sy < bh and pad_at(sx, sy) not in (None, k):
                            over.add((sx, bh - sy))
                self.assertEqual(len(over), 0, f"drawn over another car's pad, e.g. at {sorted(over)[:3]} (y up)")

    def test_pictures_stay_clear_of_the_buttons_drawn_over_them(self):
        def solid(path):
            w, h, data, stride = rgba_rows(os.path.join(ASSETS, path))
            alpha = 3 if sys.byteorder == "little" else 0
            return w, h, lambda x, y: data[y * stride + x * 4 + alpha] >= 128

        for path, poses, button, (bx, by) in CLEAR_OF_BUTTONS:
            w, h, body = solid(path)
            bw, bh, face = solid(button)
            for (px, py), turn in poses:
                with self.subTest(path=path, at=(px, py)):
                    c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
                    hidden = 0
                    for y in range(h):
                        for x in range(w):
                            if not body(x, y):
                                continue
                            u, v = x + 0.5 - w / 2, h / 2 - y - 0.5
                            sx, sy = px + u * c + v * s, py - u * s + v * c
                            ix, iy = math.floor(sx - (bx - bw / 2)), math.floor(by + bh / 2 - sy)
                            hidden += 0 <= ix < bw and 0 <= iy < bh and face(ix, iy)
                    self.assertEqual(hidden, 0, f"{hidden} texels behind {button}")

    def test_every_station_shows_the_same_back_button(self):
        def shown(path, turn):
            w, h, data, stride = rgba_rows(os.path.join(ASSETS, path))
            px = [[data[y * stride + x * 4:y * stride + x * 4 + 4] for x in range(w)] for y in range(h)]
            if turn == 180:
                px = [row[::-1] for row in px[::-1]]
            return w, h, px
        w, h, first = shown(*BACK_BUTTONS[0])
        for path, turn in BACK_BUTTONS[1:]:
            with self.subTest(path=path):
                pw, ph, px = shown(path, turn)
                self.assertEqual((pw, ph), (w, h))
                diffs = [max(abs(a - b) for a, b in zip(pa, pb)) for ra, rb in zip(first, px)
                         for pa, pb in zip(ra, rb)]
                # Edges may round off a little differently once turned, nothing more.
                self.assertLessEqual(max(diffs), 48, f"differs from {BACK_BUTTONS[0][0]} once turned")
                self.assertLess(sum(d > 8 for d in diffs), w * h // 100, "edges differ all round")

    def test_ceiling_rails_are_one_colour(self):
        def flange(path):
            w, h, data, stride = rgba_rows(os.path.join(ASSETS, path))
            row = data[RAIL_FLANGE_ROW * stride:RAIL_FLANGE_ROW * stride + w * 4]
            texels = [row[x * 4:x * 4 + 4] for x in range(w)]
            return max(set(texels), key=texels.count)
        colours = {path: flange(path) for path in RAILS}
        self.assertEqual(len(set(colours.values())), 1, colours)

    def test_output_is_the_same_bytes_on_every_run(self):
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            for out in (a, b):
                subprocess.run([sys.executable, GENERATOR, "--out", out], check=True,
                               stdout=subprocess.DEVNULL)
            for e, path in ((e, p) for e in self.manifest for p in (e["path"], os.path.join(HD, e["path"]))):
                with self.subTest(path=path):
                    with open(os.path.join(a, path), "rb") as fa, \
                            open(os.path.join(b, path), "rb") as fb, \
                            open(os.path.join(ASSETS, path), "rb") as fc:
                        da = fa.read()
                        self.assertEqual(da, fb.read())
                        self.assertEqual(da, fc.read(), "the build's copy differs from a fresh run")
            # The marker the game looks for at the asset root: stable bytes, the set's size.
            marker = "gearbay-assets.json"
            with open(os.path.join(a, marker), "rb") as fa, open(os.path.join(b, marker), "rb") as fb, \
                    open(os.path.join(ASSETS, marker), "rb") as fc:
                da = fa.read()
                self.assertEqual(da, fb.read())
                self.assertEqual(da, fc.read(), "the build's marker differs from a fresh run")
            self.assertEqual(json.loads(da), {"generator": "tools/assets/generate.py", "version": 1,
                                              "pictures": len(self.manifest), "scales": {"1": "", "2": HD}})


if __name__ == "__main__":
    ASSETS = sys.argv.pop(1)
    unittest.main()
