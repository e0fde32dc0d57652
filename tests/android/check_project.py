#!/usr/bin/env python3
"""Checks the Android app's manifest, Gradle files and launcher icons for what the app must
be, where no Android SDK is at hand.

usage: check_project.py ANDROID_DIR LAUNCHER_RES_DIR
"""

import os
import re
import struct
import sys
import xml.etree.ElementTree as ET

ANDROID_NS = "{http://schemas.android.com/apk/res/android}"
TOOLS_NS = "{http://schemas.android.com/tools}"
APP_ID = "com.quillfern.Gearbay"
ACTIVITY = APP_ID + ".Gearbay"
ABIS = {"arm64-v8a", "armeabi-v7a"}
DENSITIES = {"mdpi": 48, "hdpi": 72, "xhdpi": 96, "xxhdpi": 144, "xxxhdpi": 192}
# The oldest Gradle each plugin line runs on.
GRADLE_FOR_AGP = {"8.3": "8.4", "8.4": "8.6", "8.5": "8.7", "8.6": "8.7", "8.7": "8.9"}
# Without these, turning the device or plugging a keyboard in would recreate the activity.
CONFIG_CHANGES = {"orientation", "screenSize", "smallestScreenSize", "screenLayout", "keyboard",
                  "keyboardHidden"}


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def kotlin_code(path):
    """A Gradle Kotlin file without its comments."""
    text = re.sub(r"/\*.*?\*/", "", read(path), flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def one(pattern, text, what):
    found = re.findall(pattern, text)
    if len(found) != 1:
        raise AssertionError(f"{what}: {len(found)} matches of {pattern!r}")
    return found[0]


def version_tuple(v):
    return tuple(int(p) for p in v.split("."))


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError(f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


class Project:
    def __init__(self, top, res):
        self.top = top
        self.res = res
        self.root = os.path.dirname(os.path.dirname(top))
        self.app = os.path.join(top, "app")
        self.manifest = ET.parse(os.path.join(self.app, "src", "main", "AndroidManifest.xml")).getroot()
        self.build = kotlin_code(os.path.join(self.app, "build.gradle.kts"))
        self.top_build = kotlin_code(os.path.join(top, "build.gradle.kts"))
        self.settings = kotlin_code(os.path.join(top, "settings.gradle.kts"))
        self.properties = read(os.path.join(top, "gradle.properties"))
        self.wrapper = read(os.path.join(top, "gradle", "wrapper", "gradle-wrapper.properties"))
        self.readme = read(os.path.join(top, "README.md"))

    def android(self, element, name):
        return element.get(ANDROID_NS + name)

    def activity(self):
        for a in self.manifest.iter("activity"):
            name = self.android(a, "name")
            if name == ACTIVITY or name == ".Gearbay":
                return a
        raise AssertionError(f"no activity {ACTIVITY} in the manifest")

    # --- the checks -----------------------------------------------------------------------

    def application_id(self):
        for key in ("applicationId", "namespace"):
            value = one(rf'{key}\s*=\s*"([^"]+)"', self.build, key)
            assert value == APP_ID, f"{key} is {value}"
        assert self.manifest.get("package") in (None, APP_ID), "the manifest names another package"

    def launcher_activity(self):
        a = self.activity()
        filters = [({self.android(x, "name") for x in f.iter("action")},
                    {self.android(x, "name") for x in f.iter("category")})
                   for f in a.iter("intent-filter")]
        assert any("android.intent.action.MAIN" in acts and "android.intent.category.LAUNCHER" in cats
                   for acts, cats in filters), "the activity is not the launcher"
        assert self.android(a, "exported") == "true", "a launcher activity must be exported from API 31"
        java = os.path.join(self.app, "src", "main", "java", *ACTIVITY.split(".")) + ".java"
        assert re.search(r"public\s+final\s+class\s+Gearbay\s+extends\s+Activity\b", read(java)), \
            f"{java} does not define the activity"

    def landscape_and_kept_over_changes(self):
        a = self.activity()
        orientation = self.android(a, "screenOrientation")
        assert orientation == "sensorLandscape", f"screenOrientation is {orientation}"
        missing = CONFIG_CHANGES - set((self.android(a, "configChanges") or "").split("|"))
        assert not missing, f"configChanges lacks {sorted(missing)}"

    def game_category(self):
        app = self.manifest.find("application")
        assert self.android(app, "appCategory") == "game", "appCategory is not game"
        assert self.android(app, "icon") == "@mipmap/ic_launcher", "the icon is not the launcher icon"

    def gl_es_2(self):
        features = [f for f in self.manifest.iter("uses-feature") if self.android(f, "glEsVersion")]
        assert len(features) == 1, "one GL ES version"
        f = features[0]
        assert int(self.android(f, "glEsVersion"), 16) == 0x20000, "not GL ES 2.0"
        assert self.android(f, "required") != "false", "GL ES 2.0 is not required"

    def permissions(self):
        kept, removed = set(), set()
        for p in self.manifest.iter("uses-permission"):
            (removed if p.get(TOOLS_NS + "node") == "remove" else kept).add(self.android(p, "name"))
        assert "com.google.android.gms.permission.AD_ID" in removed, "the advertising id is not removed"
        # The default ads show nothing, and web pages open in other apps.
        assert not kept, f"permissions asked for: {sorted(kept)}"

    def both_abis_from_the_root_cmake(self):
        filters = one(r"abiFilters\s*\+=\s*listOf\(([^)]*)\)", self.build, "abiFilters")
        abis = set(re.findall(r'"([^"]+)"', filters))
        assert abis == ABIS, f"ABIs {sorted(abis)}"
        path = one(r'path\s*=\s*file\("([^"]+)"\)', self.build, "externalNativeBuild path")
        root_cmake = os.path.join(os.path.realpath(self.root), "CMakeLists.txt")
        assert os.path.realpath(os.path.join(self.app, path)) == root_cmake, f"CMake path {path}"
        target = one(r'targets\s*\+=\s*"([^"]+)"', self.build, "cmake targets")
        assert target == "gbglue", f"builds {target}, not the glue (libgearbay.so)"
        branch = r"if\(ANDROID\)\s*include\(platform/android/android\.cmake\)\s*return\(\)"
        assert re.search(branch, read(root_cmake)), \
            "the root CMakeLists.txt does not hand Android builds to android.cmake"

    def generated_folders(self):
        for prop, default in (("gearbay.assets", "../../build/default/assets"),
                              ("gearbay.launcherIcons", "../../build/default/android/res")):
            name = re.escape(prop)
            for where, text, pattern in (
                    ("gradle.properties", self.properties, rf"(?m)^{name}=(.*)$"),
                    ("build.gradle.kts", self.build, rf'gradleProperty\("{name}"\)\.getOrElse\("([^"]+)"\)')):
                value = one(pattern, text, prop).strip()
                assert value == default, f"{prop} in {where} is {value}"
        assert "<dir>previews" in one(r"ignoreAssetsPattern\s*=([^\n]*\n(?:[^\n]*\n){0,3})", self.build,
                                      "ignoreAssetsPattern"), "previews are packed"
        assert "stubs" not in self.build, "the framework stubs must not reach the app"

    def launcher_icons(self):
        for density, size in DENSITIES.items():
            path = os.path.join(self.res, f"mipmap-{density}", "ic_launcher.png")
            assert os.path.isfile(path), f"no {path}"
            assert png_size(path) == (size, size), f"{path} is {png_size(path)}, not {size}"

    def versions_agree(self):
        agp = one(r'id\("com\.android\.application"\)\s*version\s*"([^"]+)"', self.top_build, "AGP version")
        gradle = one(r"gradle-([0-9.]+)-(?:bin|all)\.zip", self.wrapper, "Gradle version")
        line = ".".join(agp.split(".")[:2])
        assert line in GRADLE_FOR_AGP, f"AGP {agp}: not a known line"
        needs = GRADLE_FOR_AGP[line]
        assert version_tuple(gradle) >= version_tuple(needs), f"AGP {agp} needs Gradle {needs}"
        assert 'include(":app")' in self.settings, "settings.gradle.kts does not include the app"
        sdk = {k: int(one(rf"\b{k}\s*=\s*(\d+)", self.build, k))
               for k in ("compileSdk", "targetSdk", "minSdk")}
        assert sdk["minSdk"] >= 21 and sdk["minSdk"] <= sdk["targetSdk"] <= sdk["compileSdk"], sdk
        ndk = one(r'ndkVersion\s*=\s*"([^"]+)"', self.build, "ndkVersion")
        cmake = one(r'version\s*=\s*"(3\.[^"]+)"', self.build, "CMake version")
        assert version_tuple(cmake) >= (3, 25), "the root CMakeLists.txt needs CMake 3.25"
        # The README tells whoever builds which versions to install.
        for v in (agp, gradle, ndk, cmake, *(str(n) for n in sdk.values())):
            assert v in self.readme, f"README.md does not name {v}"

    def native_names_kept(self):
        rules = read(os.path.join(self.app, "proguard-rules.pro"))
        for cls in ("com.quillfern.Gearbay.Gearbay", "com.quillfern.Gearbay.GameNative"):
            assert re.search(rf"-keep\S*\s+(?:\S+\s+)?class\s+{re.escape(cls)}\s*\{{", rules), \
                f"{cls} would be renamed in a release build"
        assert '"proguard-rules.pro"' in self.build, "the release build does not use proguard-rules.pro"


CHECKS = [
    ("application id", Project.application_id),
    ("launcher activity", Project.launcher_activity),
    ("landscape, kept over configuration changes", Project.landscape_and_kept_over_changes),
    ("game category and icon", Project.game_category),
    ("GL ES 2.0 required", Project.gl_es_2),
    ("advertising id removed, no permissions", Project.permissions),
    ("both ABIs from the root CMake", Project.both_abis_from_the_root_cmake),
    ("generated folders", Project.generated_folders),
    ("launcher icons", Project.launcher_icons),
    ("versions agree", Project.versions_agree),
    ("native names kept", Project.native_names_kept),
]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    project = Project(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
    failed = 0
    for name, check in CHECKS:
        try:
            check(project)
        except AssertionError as e:
            failed += 1
            print(f"FAIL {name}: {e}")
    print(f"{len(CHECKS) - failed} of {len(CHECKS)} checks passed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
