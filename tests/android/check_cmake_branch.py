#!/usr/bin/env python3
"""Configures the root CMake project as the NDK build does (ANDROID set), with the fetched
libraries replaced by the fixtures in cmake-branch/, and checks what it would build: the glue
as libgearbay.so, and nothing of the desktop build. Once with the fixture glue (the glue
built from its sources alone), and once with the real glue where it has a CMakeLists.txt.

usage: check_cmake_branch.py CMAKE BUILD_DIR    (configures with Ninja)
"""

import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FIXTURES = os.path.join(HERE, "cmake-branch")
REAL_GLUE = os.path.join(ROOT, "platform", "android", "jni")
# Targets only the desktop build has: the program, the generators, the tests, the benchmarks.
DESKTOP_ONLY = {"pictures", "sounds", "particles", "icons", "android_icons", "engine_tests", "game_tests",
                "jni_host_tests", "desktop_tests"}


def check(cmake, build, glue):
    """The failures of one configuration."""
    shutil.rmtree(build, ignore_errors=True)
    configure = [cmake, "-S", ROOT, "-B", build, "-G", "Ninja", "-DANDROID=ON", "-DGEARBAY_WERROR=ON",
                 "-DFETCHCONTENT_FULLY_DISCONNECTED=ON", f"-DGEARBAY_ANDROID_GLUE_DIR={glue}"]
    for name in ("SDL2", "SDL2_image", "SDL2_mixer", "pugixml"):
        configure.append(f"-DFETCHCONTENT_SOURCE_DIR_{name.upper()}={os.path.join(FIXTURES, name)}")
    run = subprocess.run(configure, capture_output=True, text=True)
    if run.returncode != 0:
        return [f"does not configure:\n{run.stdout}{run.stderr}"]

    failures = []
    listed = subprocess.run([cmake, "--build", build, "--target", "help"], capture_output=True, text=True,
                            check=True).stdout
    targets = set(re.findall(r"^([A-Za-z0-9_.+-]+): ", listed, flags=re.M))
    for wanted in ("gbglue", "gbengine", "gbgame", "gbjni"):
        if wanted not in targets:
            failures.append(f"no target {wanted}")
    built = targets & (DESKTOP_ONLY | {name for name in targets if name.endswith("_bench")})
    if built:
        failures.append(f"desktop targets: {sorted(built)}")
    with open(os.path.join(build, "build.ninja"), encoding="utf-8") as f:
        linked = re.findall(r"^build (\S+): \w*SHARED_LIBRARY_LINKER\w*", f.read(), flags=re.M)
    if [os.path.basename(lib) for lib in linked if lib.endswith("libgearbay.so")] != ["libgearbay.so"]:
        failures.append(f"not one libgearbay.so among the shared libraries {linked}")
    return failures


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    cmake, build = sys.argv[1:]
    glues = [("fixture glue", os.path.join(FIXTURES, "glue"))]
    if os.path.isfile(os.path.join(REAL_GLUE, "CMakeLists.txt")):
        glues.append(("the glue", REAL_GLUE))
    failed = False
    for name, glue in glues:
        failures = check(cmake, os.path.join(build, os.path.basename(glue)), glue)
        for f in failures:
            print(f"FAIL {name}: {f}")
        failed = failed or bool(failures)
        if not failures:
            print(f"{name}: libgearbay.so and none of the desktop's targets")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
