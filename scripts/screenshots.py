#!/usr/bin/env python3
"""Screenshots of every scene at rest and mid-action, for every car, to look the game over.

usage: scripts/screenshots.py [GEARBAY] OUT_DIR

Plays the game headless through driver scripts (the game's own player between the moments)
and writes c<car>-<nn>-<moment>.png into OUT_DIR, 21 per car.
"""
import json, os, subprocess, sys
if len(sys.argv) not in (2, 3):
    sys.exit(__doc__)
G = sys.argv[1] if len(sys.argv) == 3 else os.path.join(os.path.dirname(__file__), "..", "build", "default", "gearbay")
OUT = sys.argv[-1]
os.makedirs(OUT, exist_ok=True)
ASM = {1: "CarAssemblingScene", 2: "Car2AssemblingScene", 3: "Car3AssemblingScene", 4: "Car4AssemblingScene"}

def run(lines, name):
    path = os.path.join(OUT, name + ".txt")
    open(path, "w").write("\n".join(lines) + "\n")
    r = subprocess.run([G, "--headless", "--seed", "1", "--script", path], capture_output=True, text=True)
    if r.returncode: print(name, r.returncode, r.stderr[-300:])

def find(node, name):
    if node.get("name") == name: return node
    for c in node.get("children", []):
        f = find(c, name)
        if f: return f

def centre(dump, name):
    n = find(json.load(open(dump))["root"], name)
    x, y, w, h = n["world"]
    return x + w / 2, y + h / 2

for c in (1, 2, 3, 4):
    s = lambda tag: f"screenshot {OUT}/c{c}-{tag}.png"
    head = [f"set SelectionScene::carSelected {c}"]
    run(head + ["goto MainScene", "frames 90", s("01-menu"), "frames 150", s("02-menu-later")], f"m{c}")
    run(head + ["goto SelectionScene", "frames 60", f"dump {OUT}/sel{c}.json"], f"sd{c}")
    x, y = centre(f"{OUT}/sel{c}.json", f"carButton{c}")
    run(head + ["goto SelectionScene", "frames 60", s("03-selection"), f"tap {x:.0f} {y:.0f}", "frames 340",
                s("04-selection-lift"), "frames 240", s("05-selection-carry")], f"s{c}")
    run(head + ["goto CarScratchRemover", "frames 60", s("06-scratch-arrive"), "frames 360", s("07-scratch-rest"),
                f"dump {OUT}/scr{c}.json"], f"r{c}")
    x, y = centre(f"{OUT}/scr{c}.json", "scratchSprites[1]")
    run(head + ["goto CarScratchRemover", "frames 420", f"tap {x:.0f} {y:.0f}", "frames 170", s("08-scratch-weld"),
                "autoplay until " + ASM[c], "frames 240", s("09-assembly-rest"), f"dump {OUT}/asm{c}.json"], f"a{c}")
    hx, hy = centre(f"{OUT}/asm{c}.json", "hintHand")
    run(head + ["goto " + ASM[c], "frames 240", f"tap {hx:.0f} {hy:.0f}", "frames 40", s("10-assembly-tray"),
                "frames 120", s("11-assembly-later"), "autoplay until EngineScene", "frames 120", s("12-engine-rest"),
                "drag 825 400 830 520 0.5", "frames 150", s("13-engine-water"), "frames 560",
                "drag 100 400 150 500 0.5", "frames 150", s("14-engine-diesel"), "frames 400", s("15-engine-ready"),
                "tap 905 440", "frames 150", s("16-engine-running"),
                "autoplay until ColorScene", "frames 120", s("17-paint-rest"), "tap 48 166", "frames 40",
                s("18-paint-list"), "tap 911 284", "frames 900", s("19-paint-spray"),
                "autoplay until EndScene", "frames 120", s("20-finale"), "frames 300", s("21-finale-later")], f"e{c}")
print(len([f for f in os.listdir(OUT) if f.endswith(".png")]), "shots")
