#!/usr/bin/env python3
"""Installs the build into a fresh prefix and checks what a family's desktop would find there.

usage: test_install.py CASE BUILD_DIR WORK_DIR CMAKE
  CASE is files (what goes where, and the uninstall), validators (Debian's own checkers of
  the launcher and the description) or run (the installed program finds its assets).

Every case installs into its own prefix under WORK_DIR, so that they can run side by side.
The prefix's name has a blank, quotes, a dollar and a percent sign: the launcher must name the
program so that a desktop still starts it.
"""

import json
import os
import shutil
import struct
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
APP_ID = "com.quillfern.Gearbay"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
PREFIX_NAME = 'a "family" $HOME 100%'
BUILD = WORK = CMAKE = None


def install(case):
    """A fresh install of the build into WORK/case/PREFIX_NAME; returns the prefix."""
    prefix = os.path.join(WORK, case, PREFIX_NAME)
    shutil.rmtree(os.path.join(WORK, case), ignore_errors=True)
    os.makedirs(prefix)
    run = subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix], capture_output=True, text=True)
    if run.returncode != 0:
        raise AssertionError(f"cmake --install failed:\n{run.stdout}{run.stderr}")
    return prefix


def files_under(top):
    out = set()
    for d, _, names in os.walk(top):
        out.update(os.path.relpath(os.path.join(d, n), top) for n in names)
    return out


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(26)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError(f"{path}: not a PNG")
    w, h, _, colour = struct.unpack(">IIBB", head[16:26])
    return w, h, colour


def desktop_entry(path):
    """The [Desktop Entry] group's keys and raw values."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]":
                k, _, v = line.partition("=")
                keys[k] = v
    return keys


def exec_arguments(value):
    """Exec's arguments as a desktop reads them: first the escapes of every string value, then
    Exec's own quoting, then %% as a literal %."""
    unescaped, i = "", 0
    string_escapes = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value) and value[i + 1] in string_escapes:
            unescaped += string_escapes[value[i + 1]]
            i += 2
        else:
            unescaped += value[i]
            i += 1
    args, arg, quoted, i, started = [], "", False, 0, False
    while i < len(unescaped):
        c = unescaped[i]
        if quoted:
            if c == "\\":
                if i + 1 == len(unescaped) or unescaped[i + 1] not in '"`$\\':
                    raise AssertionError(f"a backslash escapes nothing in Exec={value}")
                arg += unescaped[i + 1]
                i += 1
            elif c in "`$":
                raise AssertionError(f"{c!r} unescaped in quotes in Exec={value}")
            elif c == '"':
                quoted = False
            else:
                arg += c
        elif c == '"':
            quoted, started = True, True
        elif c == " ":
            if started:
                args.append(arg)
            arg, started = "", False
        else:
            if c in "\\'<>~|&;$*?#`()\t\n":
                raise AssertionError(f"reserved character {c!r} outside quotes in Exec={value}")
            arg += c
            started = True
        i += 1
    if quoted:
        raise AssertionError(f"unclosed quote in Exec={value}")
    if started:
        args.append(arg)
    out = []
    for a in args:
        if "%" in a.replace("%%", ""):
            raise AssertionError(f"a field code in Exec={value}")
        out.append(a.replace("%%", "%"))
    return out


class InstalledFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = install("files")
        cls.share = os.path.join(cls.prefix, "share")

    def test_program_is_in_bin(self):
        program = os.path.join(self.prefix, "bin", "gearbay")
        self.assertTrue(os.path.isfile(program) and os.access(program, os.X_OK), program)

    def test_assets_are_the_generated_folder_without_its_previews(self):
        built = os.path.join(BUILD, "assets")
        installed = os.path.join(self.share, "gearbay", "assets")
        want = {p for p in files_under(built)
                if not p.startswith("previews" + os.sep) and not p.endswith(".tmp")}
        have = files_under(installed)
        self.assertFalse(os.path.exists(os.path.join(installed, "previews")))
        self.assertEqual(sorted(want - have), [], "generated but not installed")
        self.assertEqual(sorted(have - want), [], "installed but not generated")
        for path in ("gearbay-assets.json", "main page/text.png", "Sounds/bg.mp3",
                     "particals/cover_play_sparkle.plist", "desktop/exit panel.png"):
            self.assertIn(path, have)
        for path in sorted(want):
            with open(os.path.join(built, path), "rb") as a, open(os.path.join(installed, path), "rb") as b:
                self.assertTrue(a.read() == b.read(), f"{path} differs from the build's")
            self.assertEqual(os.stat(os.path.join(installed, path)).st_mode & 0o777, 0o644, path)

    def test_icon_at_every_size_and_scalable(self):
        apps = os.path.join(self.share, "icons", "hicolor")
        for n in ICON_SIZES:
            with self.subTest(size=n):
                w, h, colour = png_size(os.path.join(apps, f"{n}x{n}", "apps", APP_ID + ".png"))
                self.assertEqual((w, h), (n, n))
                self.assertEqual(colour, 6, "RGBA")
        svg = ET.parse(os.path.join(apps, "scalable", "apps", APP_ID + ".svg")).getroot()
        self.assertEqual(svg.tag, "{http://www.w3.org/2000/svg}svg")
        self.assertEqual(len(svg.get("viewBox").split()), 4)
        # Nothing but the icons: a stray file in the theme's folders would be shown as one.
        self.assertEqual(sorted(files_under(apps)),
                         sorted([f"{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES] +
                                [f"scalable/apps/{APP_ID}.svg"]))

    def test_launcher_starts_the_installed_program(self):
        entry = desktop_entry(os.path.join(self.share, "applications", APP_ID + ".desktop"))
        self.assertEqual(exec_arguments(entry["Exec"]), [os.path.join(self.prefix, "bin", "gearbay")])
        self.assertEqual(entry["Type"], "Application")
        self.assertEqual(entry["Name"], "Gearbay")
        self.assertEqual(entry["Icon"], APP_ID)
        self.assertEqual(entry["Categories"].split(";"), ["Game", "KidsGame", ""])
        self.assertTrue(entry["Comment"])

    def test_description_for_software_centres(self):
        root = ET.parse(os.path.join(self.share, "metainfo", APP_ID + ".metainfo.xml")).getroot()
        self.assertEqual(root.tag, "component")
        self.assertEqual(root.get("type"), "desktop-application")
        self.assertEqual(root.findtext("id"), APP_ID)
        self.assertEqual(root.findtext("name"), "Gearbay")
        self.assertTrue(root.findtext("summary"))
        self.assertTrue(root.findall("description/p"))
        self.assertTrue(root.findtext("metadata_license"))
        self.assertTrue(root.findtext("project_license"))
        launchable = root.find("launchable")
        self.assertEqual((launchable.get("type"), launchable.text), ("desktop-id", APP_ID + ".desktop"))
        rating = root.find("content_rating")
        self.assertEqual(rating.get("type"), "oars-1.1")
        values = {a.get("id"): a.text for a in rating.findall("content_attribute")}
        # A child's game: no ads on the desktop, nothing to buy, no talking to strangers.
        for key in ("money-advertising", "money-purchasing", "money-gambling", "social-chat",
                    "social-info", "violence-cartoon"):
            self.assertEqual(values.get(key), "none", key)
        self.assertEqual(set(values.values()), {"none"})

    def test_uninstall_leaves_no_file_behind(self):
        prefix = install("uninstall")
        run = subprocess.run(["bash", os.path.join(ROOT, "scripts", "install.sh"), "--uninstall", prefix],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(sorted(files_under(prefix)), [])


VALIDATORS = {"desktop-file-validate": "desktop-file-utils", "appstreamcli": "appstream"}


class Validators(unittest.TestCase):
    def test_launcher_and_description_pass_debians_checkers(self):
        prefix = install("validators")
        share = os.path.join(prefix, "share")
        for cmd in (["desktop-file-validate", os.path.join(share, "applications", APP_ID + ".desktop")],
                    ["appstreamcli", "validate", "--no-net", "--no-color",
                     os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")]):
            with self.subTest(tool=cmd[0]):
                run = subprocess.run(cmd, capture_output=True, text=True)
                out = run.stdout + run.stderr
                self.assertEqual(run.returncode, 0, out)
                # Warnings too: a software centre may hide an entry over one.
                self.assertNotIn("warning", out.lower(), out)
                self.assertNotIn("error", out.lower(), out)


PLAY = """frames 10
expect-scene MainScene
tap 805 338
wait 1
expect-scene LoadingScene
expect loadingTitle texture "main page/text.png"
screenshot {shot}
"""


class InstalledProgram(unittest.TestCase):
    """The installed program run with no --assets, from a folder that is not the install's."""

    @classmethod
    def setUpClass(cls):
        cls.prefix = install("run")
        cls.elsewhere = os.path.join(WORK, "run", "elsewhere")
        os.makedirs(cls.elsewhere)

    def play(self, program, name, *options):
        shot = os.path.join(WORK, "run", name + ".png")
        trace = os.path.join(WORK, "run", name + ".jsonl")
        script = os.path.join(WORK, "run", name + ".txt")
        with open(script, "w", encoding="utf-8") as f:
            f.write(PLAY.format(shot=json.dumps(shot)))
        run = subprocess.run([program, "--headless", "--seed", "1", "--script", script, "--trace", trace,
                              *options], cwd=self.elsewhere, capture_output=True, text=True, timeout=120)
        return run, shot, trace

    def test_taps_play_and_shows_the_loading_screen(self):
        run, shot, trace = self.play(os.path.join(self.prefix, "bin", "gearbay"), "installed")
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(trace, encoding="utf-8") as f:
            events = [json.loads(line) for line in f]
        self.assertEqual([e for e in events if e.get("ev") == "missing-asset"], [])
        self.assertEqual(png_size(shot)[:2], (960, 640))
        # The same frame as the build tree's program draws from the generated folder, so no
        # picture was drawn as the missing-picture checks.
        ref_run, ref_shot, _ = self.play(os.path.join(BUILD, "gearbay"), "build",
                                         "--assets", os.path.join(BUILD, "assets"))
        self.assertEqual(ref_run.returncode, 0, ref_run.stderr)
        with open(shot, "rb") as a, open(ref_shot, "rb") as b:
            self.assertTrue(a.read() == b.read(), f"{shot} differs from {ref_shot}")

    def test_refuses_to_start_without_its_assets(self):
        program = os.path.join(self.prefix, "bin", "gearbay")
        installed = os.path.join(self.prefix, "share", "gearbay", "assets")
        beside = os.path.join(self.prefix, "bin", "assets")
        moved = installed + ".away"
        cases = [
            # (what is done to the install, the one line it gives)
            ("assets moved away", lambda: os.rename(installed, moved), lambda: os.rename(moved, installed),
             f"gearbay: asset folder '{installed}' does not exist"),
            # A folder beside the program is looked at first, as in the build tree.
            ("a foreign assets/ beside it", lambda: os.mkdir(beside), lambda: os.rmdir(beside),
             f"gearbay: asset folder '{beside}' is not the game's: it has no gearbay-assets.json "
             "(made by tools/assets)"),
        ]
        for what, break_it, mend_it, line in cases:
            with self.subTest(what):
                break_it()
                try:
                    run = subprocess.run([program, "--headless", "--script", os.devnull], cwd=self.elsewhere,
                                         capture_output=True, text=True, timeout=60)
                finally:
                    mend_it()
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertEqual(run.stderr, line + "\n")


def main():
    global BUILD, WORK, CMAKE
    if len(sys.argv) != 5 or sys.argv[1] not in ("files", "validators", "run"):
        sys.exit(__doc__)
    case, CMAKE = sys.argv[1], sys.argv[4]
    BUILD, WORK = os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    missing = [f"{t} ({p})" for t, p in VALIDATORS.items() if not shutil.which(t)]
    if case == "validators" and missing:
        # CI installs them through scripts/setup.sh: there a missing one is a fault of the setup.
        if os.environ.get("CI"):
            sys.exit("missing in CI: " + ", ".join(missing) + "; scripts/setup.sh should install them")
        print("not installed: " + ", ".join(missing) + "; skipping")
        sys.exit(77)
    suite = {"files": InstalledFiles, "validators": Validators, "run": InstalledProgram}[case]
    result = unittest.TextTestRunner(verbosity=2).run(unittest.defaultTestLoader.loadTestsFromTestCase(suite))
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
