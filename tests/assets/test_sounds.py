#!/usr/bin/env python3
"""Checks the generated sounds against the generator's manifest.

usage: test_sounds.py ASSET_DIR   (run by CTest with the Python that has numpy)

The seams of the loops are measured on the game's own decoder by SoundLoopTest (engine_tests).
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GENERATOR = os.path.join(ROOT, "tools", "assets", "sounds", "generate.py")
MANIFEST = os.path.join(ROOT, "tools", "assets", "sounds", "manifest.json")
ASSETS = None

RATES = {0: 44100, 1: 48000, 2: 32000}


def mp3_info(path):
    """(sample rate, samples after the gapless trim) from the first frame's LAME header."""
    with open(path, "rb") as f:
        data = f.read(4096)
    if data[:3] == b"ID3":
        raise ValueError(f"{path}: an ID3 tag before the first frame")
    if data[0] != 0xFF or data[1] & 0xFE != 0xFA:
        raise ValueError(f"{path}: does not start with an MPEG-1 layer III frame")
    rate = RATES[(data[2] >> 2) & 3]
    for tag in (b"Xing", b"Info"):
        at = data.find(tag, 0, 64)
        if at >= 0:
            break
    else:
        raise ValueError(f"{path}: no Xing/Info header, so no gapless information")
    flags = int.from_bytes(data[at + 4:at + 8], "big")
    if not flags & 1:
        raise ValueError(f"{path}: the Xing header has no frame count")
    frames = int.from_bytes(data[at + 8:at + 12], "big")
    lame = data.find(b"LAME", at)
    if lame < 0:
        raise ValueError(f"{path}: no LAME tag with encoder delay and padding")
    b = data[lame + 21:lame + 24]
    delay, padding = (b[0] << 4) | (b[1] >> 4), ((b[1] & 15) << 8) | b[2]
    return rate, frames * 1152 - delay - padding


class Sounds(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(MANIFEST, encoding="utf-8") as f:
            cls.manifest = json.load(f)

    def test_every_path_exists_with_its_length(self):
        for e in self.manifest:
            with self.subTest(path=e["path"]):
                full = os.path.join(ASSETS, e["path"])
                self.assertTrue(os.path.isfile(full), "missing")
                rate, n = mp3_info(full)
                self.assertEqual(rate, 44100)
                self.assertAlmostEqual(n / rate, e["seconds"], delta=0.002)
                self.assertTrue(e["purpose"].strip())

    def test_lengths_suit_their_use(self):
        by_path = {e["path"]: e for e in self.manifest}
        cases = [
            # path, loop, shortest, longest (seconds)
            ("Sounds/bg.mp3", True, 20, 40),
            ("Sounds/siren.mp3", True, 1, 8),
            ("Sounds/click.mp3", False, 0.05, 0.3),
            ("Sounds/bubble_pop.mp3", False, 0.1, 0.5),
            ("Sounds/bubble_pop-01.mp3", False, 0.1, 0.5),
            ("Sounds/bubble_pop-03.mp3", False, 0.1, 0.5),
            # Each pour stops all effects 5 s after it starts the sound: it should have faded by then.
            ("water.mp3", False, 3, 5),
        ]
        for path, loop, shortest, longest in cases:
            with self.subTest(path=path):
                e = by_path[path]
                self.assertEqual(e["loop"], loop)
                self.assertGreaterEqual(e["seconds"], shortest)
                self.assertLessEqual(e["seconds"], longest)

    def test_a_second_run_gives_the_same_bytes_and_leaves_files_alone(self):
        with tempfile.TemporaryDirectory() as tmp:
            subprocess.run([sys.executable, GENERATOR, "--out", tmp], check=True)
            stamps = {}
            for e in self.manifest:
                with self.subTest(path=e["path"]):
                    with open(os.path.join(tmp, e["path"]), "rb") as a, \
                            open(os.path.join(ASSETS, e["path"]), "rb") as b:
                        self.assertEqual(a.read(), b.read(), "different bytes")
                stamps[e["path"]] = os.stat(os.path.join(tmp, e["path"])).st_mtime_ns
            subprocess.run([sys.executable, GENERATOR, "--out", tmp], check=True)
            for path, stamp in stamps.items():
                self.assertEqual(os.stat(os.path.join(tmp, path)).st_mtime_ns, stamp, f"{path} rewritten")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    ASSETS = sys.argv.pop(1)
    unittest.main()
