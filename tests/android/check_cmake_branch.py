#!/usr/bin/env python3
"""Configures the root CMake project as the NDK build does (ANDROID set), with the fetched
libraries and the entry glue replaced by the fixtures in cmake-branch/, and checks what it
would build: libgearbay.so, and nothing of the desktop build.

usage: check_cmake_branch.py CMAKE GENERATOR BUILD_DIR
"""

import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FIXTURES = os.path.join(HERE, "cmake-branch")
# Targets only the desktop build has: the program, the generators, the tests, the benchmarks.
DESKTOP_ONLY = {"pictures", "sounds", "particles", "icons", "android_icons", "engine_tests", "game_tests",
                "jni_host_tests", "desktop_tests"}


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    cmake, generator, build = sys.argv[1:]
    shutil.rmtree(build, ignore_errors=True)
    configure = [cmake, "-S", ROOT, "-B", build, "-G", generator, "-DANDROID=ON", "-DGEARBAY_WERROR=ON",
                 "-DFETCHCONTENT_FULLY_DISCONNECTED=ON",
                 f"-DGEARBAY_ANDROID_GLUE_DIR={os.path.join(FIXTURES, 'glue')}"]
    for name in ("SDL2", "SDL2_image", "SDL2_mixer", "pugixml"):
        configure.append(f"-DFETCHCONTENT_SOURCE_DIR_{name.upper()}={os.path.join(FIXTURES, name)}")
    run = subprocess.run(configure, capture_output=True, text=True)
    if run.returncode != 0:
        print(run.stdout + run.stderr)
        sys.exit("FAIL the Android branch does not configure")

    failures = []
    listed = subprocess.run([cmake, "--build", build, "--target", "help"], capture_output=True, text=True,
                            check=True).stdout
    targets = set(re.findall(r"^([A-Za-z0-9_.+-]+): ", listed, flags=re.M))
    for wanted in ("gearbay", "gbengine", "gbgame", "gbjni"):
        if wanted not in targets:
            failures.append(f"no target {wanted}")
    built = targets & (DESKTOP_ONLY | {name for name in targets if name.endswith("_bench")})
    if built:
        failures.append(f"desktop targets in the Android build: {sorted(built)}")
    rules_file = os.path.join(build, "build.ninja" if generator == "Ninja" else "Makefile")
    with open(rules_file, encoding="utf-8") as f:
        rules = f.read()
    if "libgearbay.so" not in rules:
        failures.append("gearbay is not built as libgearbay.so")
    if re.search(r"\bbin/gearbay\b|build \S*/gearbay:", rules):
        failures.append("the desktop program is built")
    for f in failures:
        print("FAIL " + f)
    if failures:
        sys.exit(1)
    print(f"the Android branch configures: {len(targets)} targets, none of the desktop's")


if __name__ == "__main__":
    main()
