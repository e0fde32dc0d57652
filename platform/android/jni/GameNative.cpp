// The native side of com.quillfern.Gearbay.GameNative. init comes on the activity's UI thread
// before its GL view exists; every other call comes on the view's GL thread, the renderer's
// own calls with the view's context current, the rest through queueEvent.
#include <SDL.h>
#include <jni.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "GameApp.h"
#include "GameHost.h"
#include "ParentalGate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Utf8.h"
#include "engine/host/HostBridge.h"
#include "engine/host/JniHostBackend.h"
#include "engine/platform/SurfacePlatform.h"
#include "engine/render/Texture.h"

#ifdef __ANDROID__
#include "AssetManagerSource.h"
#endif

namespace {

// What the host opens once a grown-up has answered the gate.
constexpr const char* kOpenStorePage = "openStorePage";
constexpr const char* kOpenStorePageSignature = "(Ljava/lang/String;)V";

// Where the pictures, sounds and particle files come from: the activity's asset manager, or
// (on the desktop) a plain folder. Kept by init, used when the first surface starts the game.
struct AssetSource {
    bool managerGiven = false;
#ifdef __ANDROID__
    std::unique_ptr<gb::AssetManagerSource> manager;  // holds the Java object meanwhile
#endif
    std::string folder;
};

std::mutex assetMutex;
AssetSource assetSource;

// The running game. Made by the first surface and kept for the life of the process: the
// system ends an activity's process without telling it, and a VM shutting down must not find
// the game drawing into a context that has gone.
struct Game {
    GameApp app;
    gb::SurfacePlatform platform{app};
    std::uint64_t gatesShown = 0;
};

Game* game = nullptr;

// Java strings are UTF-16; the engine's are UTF-8. Unpaired surrogates become U+FFFD.
std::string toUtf8(JNIEnv* env, jstring text) {
    std::string out;
    if (!text) return out;
    const jsize n = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) return out;
    out.reserve(std::size_t(n));
    for (jsize i = 0; i < n; ++i) {
        std::uint32_t cp = units[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        gb::appendUtf8(out, cp);
    }
    env->ReleaseStringChars(text, units);
    return out;
}

void useAssetSource() {
    std::lock_guard<std::mutex> lock(assetMutex);
#ifdef __ANDROID__
    if (assetSource.manager) {
        gb::Assets::setSource(std::move(assetSource.manager));
        return;
    }
#endif
    if (!assetSource.folder.empty()) {
        gb::Assets::setRoot(assetSource.folder);
        return;
    }
    // The game then shows the missing-picture placeholders and plays silently, each reported once.
    if (assetSource.managerGiven)
        gb::logLine("assets: no reader for the asset manager in this build");
    else
        gb::logLine("assets: init gave neither an asset manager nor a folder");
}

// Everything the game talks to, set up once before it launches.
void setUpServices() {
    useAssetSource();
    gb::Random::seed(std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    // The activity's static methods, through the VM the load hook recorded. Every call comes on
    // the GL thread, from inside one of the natives below, so the class is found through the
    // application's class loader.
    gb::HostBridge::setBackend(std::make_unique<gb::JniHostBackend>());
    // SDL2_mixer on SDL's own audio drivers: on the desktop the device there is (silent without
    // one); on a phone only the two that are native (AAudio, then OpenSL ES), since the app has
    // none of SDL's Java side that its Java-based driver would call.
#ifdef __ANDROID__
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "aaudio,openslES");
#endif
    gb::AudioEngine::instance().setBackend(gb::openBestAudioBackend());
}

// The right answer's link goes to the activity, which opens it on its UI thread.
void openStorePage(const std::string& url) {
    if (!gb::HostBridge::callStaticVoid(GameHost::kClassPath, kOpenStorePage, kOpenStorePageSignature, url))
        gb::log("host: %s cannot be called", kOpenStorePage);
}

gb::TouchPhase phaseOf(jint action, bool& known) {
    known = true;
    switch (action) {
        case 0:
            return gb::TouchPhase::Began;
        case 1:
            return gb::TouchPhase::Moved;
        case 2:
            return gb::TouchPhase::Ended;
        case 3:
            return gb::TouchPhase::Cancelled;
        default:
            known = false;
            return gb::TouchPhase::Cancelled;
    }
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_quillfern_Gearbay_GameNative_init(JNIEnv* env, jclass, jobject assetManager,
                                                                  jstring assetFolder) {
    std::lock_guard<std::mutex> lock(assetMutex);
    // An activity made again keeps the process, and with it the game and the source it reads.
    assetSource.managerGiven = assetManager != nullptr;
#ifdef __ANDROID__
    assetSource.manager = gb::AssetManagerSource::fromJava(env, assetManager);
    if (assetManager && !assetSource.manager)
        gb::logLine("assets: the asset manager gives no native manager");
#endif
    assetSource.folder = toUtf8(env, assetFolder);
}

JNIEXPORT void JNICALL Java_com_quillfern_Gearbay_GameNative_onSurfaceCreated(JNIEnv*, jclass) {
    const bool first = game == nullptr;
    if (first) {
        setUpServices();
        game = new Game();
    }
    std::string error;
    if (!game->platform.surfaceCreated(&error))
        gb::logLine(std::string(first ? "the game could not start: " : "the new surface failed: ") + error);
}

JNIEXPORT void JNICALL Java_com_quillfern_Gearbay_GameNative_onSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                              jint height) {
    if (game) game->platform.surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_com_quillfern_Gearbay_GameNative_onDrawFrame(JNIEnv*, jclass) {
    if (game) game->platform.runFrame();
}

JNIEXPORT void JNICALL Java_com_quillfern_Gearbay_GameNative_onTouch(JNIEnv*, jclass, jint action,
                                                                     jint pointerId, jfloat x, jfloat y) {
    bool known = false;
    const gb::TouchPhase phase = phaseOf(action, known);
    if (game && known) game->platform.touch(phase, pointerId, x, y);
}

JNIEXPORT void JNICALL Java_com_quillfern_Gearbay_GameNative_onBackPressed(JNIEnv*, jclass) {
    if (game) game->platform.backKey();
}

// The view queues these at any time, before its first surface too: then there is no game yet.
JNIEXPORT void JNICALL Java_com_quillfern_Gearbay_GameNative_onPause(JNIEnv*, jclass) {
    if (game) game->platform.enterBackground();
}

JNIEXPORT void JNICALL Java_com_quillfern_Gearbay_GameNative_onResume(JNIEnv*, jclass) {
    if (game) game->platform.enterForeground();
}

JNIEXPORT void JNICALL Java_com_quillfern_Gearbay_GameNative_askGrownUp(JNIEnv* env, jclass, jstring url) {
    if (!game || !url) return;
    // As the desktop's host: a replayed session asks the same questions.
    const std::uint64_t seed = gb::Random::lastSeed() * 31 + game->gatesShown;
    if (ParentalGate::show(toUtf8(env, url), &openStorePage, seed)) {
        ++game->gatesShown;
        gb::log("host: openURL asks a grown-up first");
    }
}

}  // extern "C"
