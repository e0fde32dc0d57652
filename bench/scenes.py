#!/usr/bin/env python3
"""Frame times of every scene of the game, drawn for real (offscreen, llvmpipe), at several
rasterizer thread counts.

usage: bench/scenes.py [--gearbay PATH] [--threads 1,2,default] [--scenes NAME,...] [--car N]
                       [--window WxH]

Each scene is played at its busy moments by a driver script: the menus and the finale as they
run, the car selection with the crane carrying a car, the stations played through by the game's
own player. The game runs headless with --render-every-frame --stats, which prints a line of
frame time percentiles for every second of wall time and the same pooled over every frame
since the first second; per scene and thread count this prints the pooled p50 and p99 (the
figures the frame-time goal is about), the largest of the seconds' p99 ("p99 1s", the worst
second) and the longest frame after the first second, the longest frame of the first second
(the scene change: building the scene and the first upload of its pictures), all in ms, the mean draw calls and the mean thousands of pixels
drawn (the area of the quads sent). The stations take as long as the player needs (about a
minute each at one thread), so a whole run takes several minutes. --window 1920x1280 draws
on a drawable of that size, where the game takes the 2x pictures.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_GEARBAY = os.path.join(HERE, "..", "build", "default", "gearbay")

# name -> script (CAR is replaced by the car number)
SCENES = {
    "menu": "goto MainScene\nframes 900\n",
    "selection-crane": "goto SelectionScene\nframes 30\ntap 833 236\nframes 900\n",
    "scratch-repair": "goto CarScratchRemover\nautoplay CAR until CarAssemblingScene\n",
    "assembly": "goto CarAssemblingScene\nautoplay CAR until EngineScene\n",
    "engine": "goto EngineScene\nautoplay CAR until ColorScene\n",
    "paint": "goto ColorScene\nautoplay CAR until EndScene\n",
    "finale": "goto EndScene\nframes 900\n",
    # The whole game as a child plays it, for its scene changes and the texture memory held.
    "play-through": "autoplay CAR\n",
}

LINE = re.compile(r"stats: ([\d.]+) fps, ([\d.]+) draw calls per frame, ms p50/p95/p99/max: "
                  r"frame ([\d.]+)/([\d.]+)/([\d.]+)/([\d.]+)")
# At the end of the same line; a game from before it was counted has none.
PIXELS = re.compile(r", ([\d.]+) kpx drawn per frame")


def pixels_drawn(lines):
    """Mean thousands of pixels drawn per frame over these stats lines, or None."""
    found = [PIXELS.search(l) for l in lines]
    found = [float(m.group(1)) for m in found if m]
    return statistics.mean(found) if found else None


# The whole run after its first second, pooled frame by frame.
POOLED = re.compile(r"^stats since the first second: (\d+) frames, ms p50/p95/p99/max: "
                    r"([\d.]+)/([\d.]+)/([\d.]+)/([\d.]+)$", re.M)

TEXTURES = re.compile(r"^textures: (\d+) KiB held in (\d+) pictures(?:, at most (\d+) KiB in any frame so far)?$",
                      re.M)
CHANGE = re.compile(r"^scene change: (\S+), longest frame ([\d.]+) ms of (\d+)$", re.M)
FIRST = re.compile(r"^first frame: shown ([\d.]+) ms after the program started$", re.M)


def texture_figures(stdout):
    """The most texture memory held in any frame (MiB), the longest frame of each scene change
    (name, ms) and when the first frame was shown (ms after start), from the lines the game
    prints beside its stats."""
    # The most of any frame where the game says it, else of the seconds' samples.
    held = [int(m.group(3) or m.group(1)) for m in TEXTURES.finditer(stdout)]
    first = FIRST.search(stdout)
    return {
        "held_mib": max(held) / 1024 if held else 0.0,
        "changes": [(m.group(1), float(m.group(2))) for m in CHANGE.finditer(stdout)],
        "first_ms": float(first.group(1)) if first else 0.0,
    }


def print_texture_figures(f):
    changes = ", ".join(f"{name} {ms:.1f}" for name, ms in f["changes"])
    print(f"{'':<16} textures held <= {f['held_mib']:.1f} MiB; first frame {f['first_ms']:.1f} ms; "
          f"longest frame of each scene change (ms): {changes}", flush=True)


def run(gearbay, script, threads, car, window=None):
    env = dict(os.environ)
    if threads != "default":
        env["LP_NUM_THREADS"] = threads
    else:
        env.pop("LP_NUM_THREADS", None)
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(f"set SelectionScene::carSelected {car}\n" + script.replace("CAR", str(car)))
        path = f.name
    try:
        size = ["--window", window] if window else []
        out = subprocess.run([gearbay, "--headless", "--render-every-frame", "--stats", "--seed", "1", *size,
                              "--script", path], env=env, capture_output=True, text=True, check=False)
    finally:
        os.unlink(path)
    lines = [l for l in out.stdout.splitlines() if LINE.search(l)]
    seconds = [LINE.search(l) for l in lines]
    if out.returncode != 0 or not seconds:
        sys.exit(f"scenes: the run failed ({out.returncode}): {out.stderr.strip()[-400:]}")
    # The first second holds the scene change (building the scene, its pictures' first upload).
    steady = seconds[1:] or seconds
    pooled = POOLED.findall(out.stdout)
    return {
        "run_p50": float(pooled[-1][1]) if pooled and int(pooled[-1][0]) else None,
        "run_p99": float(pooled[-1][3]) if pooled and int(pooled[-1][0]) else None,
        "p50": statistics.median(float(m.group(3)) for m in steady),
        "p99": max(float(m.group(5)) for m in steady),
        "max": max(float(m.group(6)) for m in steady),
        "change": float(seconds[0].group(6)),
        "calls": statistics.mean(float(m.group(2)) for m in steady),
        "kpx": pixels_drawn(lines[1:] or lines),
        "seconds": len(seconds),
        "textures": texture_figures(out.stdout),
    }


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--gearbay", default=DEFAULT_GEARBAY)
    p.add_argument("--threads", default="1,2,default")
    p.add_argument("--scenes", default=",".join(SCENES))
    p.add_argument("--car", type=int, default=1)
    p.add_argument("--window", help="drawable size WxH (default the game's 960x640)")
    a = p.parse_args()
    names = a.scenes.split(",")
    unknown = [n for n in names if n not in SCENES]
    if unknown:
        sys.exit(f"scenes: unknown scene {unknown[0]} (known: {', '.join(SCENES)})")
    print(f"{'scene':<16} {'threads':>7} {'p50':>6} {'p99':>6} {'p99 1s':>6} {'max':>6} {'change':>6} {'calls':>6} "
          f"{'kpx':>6} {'s':>4}")
    for name in names:
        for threads in a.threads.split(","):
            r = run(a.gearbay, SCENES[name], threads, a.car, a.window)
            kpx = "-" if r["kpx"] is None else f"{r['kpx']:.0f}"
            run_p50 = "-" if r["run_p50"] is None else f"{r['run_p50']:.1f}"
            run_p99 = "-" if r["run_p99"] is None else f"{r['run_p99']:.1f}"
            print(f"{name:<16} {threads:>7} {run_p50:>6} {run_p99:>6} {r['p99']:6.1f} {r['max']:6.1f} "
                  f"{r['change']:6.1f} {r['calls']:6.1f} {kpx:>6} {r['seconds']:4d}", flush=True)
            print_texture_figures(r["textures"])


if __name__ == "__main__":
    main()
