// Written for AGP 8.5.2 (Gradle 8.7), compileSdk and targetSdk 34, minSdk 21 (GL ES 2.0 and
// the NDK's lowest level), NDK r26d (26.3.11579264) and CMake 3.30.5 from the SDK manager.
plugins {
    id("com.android.application")
}

// The desktop build's generated folders (scripts/setup.sh makes them); gradle.properties or
// -Pgearbay.assets=... picks another build.
val gearbayAssets = rootProject.file(
    providers.gradleProperty("gearbay.assets").getOrElse("../../build/default/assets"))
val gearbayLauncherIcons = rootProject.file(
    providers.gradleProperty("gearbay.launcherIcons").getOrElse("../../build/default/android/res"))

android {
    namespace = "com.quillfern.Gearbay"
    compileSdk = 34
    ndkVersion = "26.3.11579264"

    defaultConfig {
        applicationId = "com.quillfern.Gearbay"
        minSdk = 21
        targetSdk = 34
        versionCode = 1
        versionName = "0.1"
        ndk {
            abiFilters += listOf("arm64-v8a", "armeabi-v7a")
        }
        externalNativeBuild {
            cmake {
                // The glue, libgearbay.so, and the SDL libraries it links.
                targets += "gbglue"
            }
        }
    }

    externalNativeBuild {
        cmake {
            // The repository's own CMake project; its Android branch is platform/android/android.cmake.
            path = file("../../../CMakeLists.txt")
            version = "3.30.5"
        }
    }

    sourceSets {
        getByName("main") {
            assets.srcDir(gearbayAssets)
            res.srcDir(gearbayLauncherIcons)
        }
    }

    androidResources {
        // The platform's usual ignores, less "<dir>_*" so no folder of ours is dropped silently,
        // and the generator's previews and half-written files, which the game never loads.
        ignoreAssetsPattern = listOf(
            "!.svn", "!.git", "!.ds_store", "!*.scc", ".*", "!CVS", "!thumbs.db", "!picasa.ini", "!*~",
            "!<dir>previews", "!*.tmp",
        ).joinToString(":")
    }

    compileOptions {
        sourceCompatibility = JavaVersion.VERSION_11
        targetCompatibility = JavaVersion.VERSION_11
    }

    buildTypes {
        getByName("release") {
            isMinifyEnabled = true
            proguardFiles(getDefaultProguardFile("proguard-android-optimize.txt"), "proguard-rules.pro")
        }
    }
}

// Without the generated folders the APK would build with no pictures or no icon.
val checkGeneratedFolders = tasks.register("checkGeneratedFolders") {
    val assets = gearbayAssets
    val icons = gearbayLauncherIcons
    doLast {
        check(File(assets, "gearbay-assets.json").isFile) {
            "No generated assets in $assets: run scripts/setup.sh at the repository's root first"
        }
        check(File(icons, "mipmap-mdpi/ic_launcher.png").isFile) {
            "No launcher icons in $icons: run scripts/setup.sh at the repository's root first"
        }
    }
}
tasks.named("preBuild").configure { dependsOn(checkGeneratedFolders) }
