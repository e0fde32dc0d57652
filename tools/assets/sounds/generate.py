#!/usr/bin/env python3
"""Synthesises every sound of the game and encodes it to MP3 with LAME.

    generate.py --out DIR              every sound, checked against manifest.json
    generate.py --write-manifest       rewrite manifest.json from the sound modules
    generate.py --out DIR --only 'Sounds/*'
    generate.py --report               levels and strongest frequencies of each sound

The same bytes on every run: noise is seeded per sound and LAME runs with fixed settings.
LAME writes its gapless header (encoder delay and padding), so a decoder that reads it, as the
game's does, returns exactly the synthesised samples and a loop repeats without a gap.
"""

import argparse
import fnmatch
import multiprocessing
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.append(os.path.dirname(HERE))

import effects  # noqa: E402,F401  (declares the sounds)
import music  # noqa: E402,F401
from registry import SOUNDS  # noqa: E402
from synth import RATE, db, peak_db, rms_db  # noqa: E402

from gbart.files import holds, manifest_json, write_if_changed  # noqa: E402

MANIFEST = os.path.join(HERE, "manifest.json")
LAME = ["lame", "--quiet", "--noreplaygain", "-V", "3"]


def pcm(snd):
    """The sound at its level, as 16-bit samples."""
    x = snd.render()
    x = x * min(db(snd.peak) / np.max(np.abs(x)), db(snd.rms) / np.sqrt(np.mean(x ** 2)))
    return np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")


def encode(samples):
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.mp3")
        with wave.open(src, "wb") as w:
            w.setnchannels(1 if samples.ndim == 1 else 2)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(samples.tobytes())
        # A file, not a pipe: LAME goes back to the start to write the gapless header.
        subprocess.run(LAME + [src, dst], check=True)
        with open(dst, "rb") as f:
            return f.read()




def make_one(path):
    return path, encode(pcm(SOUNDS[path]))


def manifest_text():
    entries = [{"path": s.path, "seconds": s.seconds, "loop": s.loop, "purpose": s.purpose}
               for s in (SOUNDS[p] for p in sorted(SOUNDS))]
    return manifest_json(entries)


def check_manifest():
    if not holds(MANIFEST, manifest_text()):
        sys.exit("sounds/generate.py: tools/assets/sounds/manifest.json does not match the sound "
                 "modules; run tools/assets/sounds/generate.py --write-manifest and commit it")


def report(paths):
    """What nobody can listen to here: level, length and where the energy sits."""
    for path in paths:
        snd = SOUNDS[path]
        x = pcm(snd).astype(float) / 32768
        mono = x if x.ndim == 1 else x.mean(axis=1)
        spectrum = np.abs(np.fft.rfft(mono * np.hanning(len(mono))))
        freqs = np.fft.rfftfreq(len(mono), 1 / RATE)
        # Strongest peaks at least a third of an octave apart.
        top = []
        for i in np.argsort(spectrum)[::-1]:
            if freqs[i] > 20 and all(abs(np.log2(freqs[i] / f)) > 1 / 3 for f in top):
                top.append(freqs[i])
            if len(top) == 4:
                break
        power = spectrum ** 2
        centroid = np.sum(freqs * power) / np.sum(power)
        mid = np.sum(power[(freqs > 200) & (freqs < 2000)]) / np.sum(power)
        print(f"{path:34} {snd.seconds:5.2f}s {'loop' if snd.loop else 'once'}  peak {peak_db(x):6.1f}  "
              f"rms {rms_db(x):6.1f} dBFS  centroid {centroid:5.0f} Hz  200-2k {100 * mid:3.0f}%  "
              f"peaks {', '.join(f'{f:.0f}' for f in top)} Hz")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", help="asset folder to write the MP3s into")
    ap.add_argument("--only", help="glob on the path")
    ap.add_argument("--write-manifest", action="store_true")
    ap.add_argument("--report", action="store_true")
    args = ap.parse_args()

    if args.write_manifest:
        with open(MANIFEST, "w", encoding="utf-8") as f:
            f.write(manifest_text())
    else:
        check_manifest()
    paths = sorted(p for p in SOUNDS if not args.only or fnmatch.fnmatch(p, args.only))
    if args.report:
        report(paths)
    if not args.out:
        return
    if not shutil.which("lame"):
        sys.exit("sounds/generate.py: lame not found; install Debian's lame (scripts/setup.sh does)")
    with multiprocessing.Pool() as pool:
        for path, data in pool.imap_unordered(make_one, paths):
            write_if_changed(os.path.join(args.out, path), data)


if __name__ == "__main__":
    main()
