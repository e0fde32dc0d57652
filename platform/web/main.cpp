// The game in a browser tab: the page loads the asset packages into /assets, then main sets
// the game up on the page's canvas and hands control to the browser's animation frames.
#include <emscripten/emscripten.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "AssetMarker.h"
#include "GameApp.h"
#include "GameHost.h"
#include "WebAudioBackend.h"
#include "WebHost.h"
#include "WebOptions.h"
#include "WebPlatform.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/driver/Driver.h"
#include "engine/host/HostBridge.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr const char* kProgram = "gearbay";
// Where the page's packages mount the asset folder.
constexpr const char* kAssetRoot = "/assets";

// The page's Module may answer how the start went; a page without them just shows the canvas.
// clang-format off
EM_JS(void, gearbay_tell_started, (), {
    if (Module.gearbayStarted) Module.gearbayStarted();
});
EM_JS(void, gearbay_tell_failed, (const char* message), {
    if (Module.gearbayFailed) Module.gearbayFailed(UTF8ToString(message));
});
// clang-format on

// One line on standard error, and the page is told.
void fail(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", kProgram, why.c_str());
    gearbay_tell_failed(why.c_str());
}

// Empty when the packages put an asset folder this program reads at kAssetRoot.
std::string checkAssets() {
    const gb::AssetMarker marker = gb::readAssetMarker(kAssetRoot);
    const std::string path = std::string(kAssetRoot) + "/" + gb::kAssetMarker;
    switch (marker.state) {
        case gb::AssetMarker::State::Missing:
            return "the game's assets are missing: no " + path;
        case gb::AssetMarker::State::Damaged:
            return "the game's assets are damaged: " + path;
        case gb::AssetMarker::State::OtherVersion:
            return "the game's assets are of another version (" + marker.version + ", this game reads " +
                   std::to_string(gb::kAssetVersion) + ")";
        case gb::AssetMarker::State::Ours:
            break;
    }
    return {};
}

// What lives as long as the page: main returns to the browser at once.
struct Game {
    GameApp app;
    std::unique_ptr<gb::WebPlatform> platform;
};
Game* game = nullptr;

}  // namespace

// Runs the driver's commands of `text` against the running game, synchronously; its frames are
// real frames of exactly one frame interval, drawn. "" on success, else the driver's error.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gearbay_run_script(const char* text) {
    static std::string result;
    result.clear();
    if (!game || !game->platform) {
        result = "the game is not running";
        return result.c_str();
    }
    gb::WebPlatform& platform = *game->platform;
    // The page's own frames wait: the script's frames are the game's meanwhile.
    platform.hold(true);
    gb::Driver driver(platform, nullptr);
    std::string error;
    if (!driver.loadText(text ? text : "", &error) || !driver.run(&error)) result = error;
    platform.hold(false);
    return result.c_str();
}

int main(int argc, char** argv) {
    WebOptions o;
    if (const std::string why = parseWebOptions(argc, argv, o); !why.empty()) {
        fail(why);
        return 2;
    }
    if (const std::string why = checkAssets(); !why.empty()) {
        fail(why);
        return 1;
    }
    // The wall clock: a page's steady clock starts near zero at every load.
    gb::Random::seed(o.seed ? *o.seed
                            : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
    if (o.trace && !gb::Trace::open(*o.trace)) {
        fail("cannot write the trace to '" + *o.trace + "': " + std::strerror(errno));
        return 1;
    }
    gb::Assets::setRoot(kAssetRoot);
    gb::HostBridge::setBackend(std::make_unique<WebHost>(GameHost::description(), &openInNewTab));
    gb::AudioEngine::instance().setBackend(std::make_unique<gb::WebAudioBackend>());

    game = new Game;
    gb::WebPlatformOptions wo;
    wo.fit = o.fit;
    wo.stats = o.stats;
    game->platform = std::make_unique<gb::WebPlatform>(game->app, wo);
    std::string error;
    if (!game->platform->open(&error)) {
        fail(error);
        return 1;
    }
    // Known before the first scene loads its pictures, so that they are decoded once.
    gb::SceneManager& sm = gb::SceneManager::instance();
    const gb::GlRenderer::View shown =
        gb::fitView(o.fit, game->platform->canvas()->drawableSize(), sm.getWinSize());
    gb::TextureCache::instance().setScale(
        gb::TextureCache::scaleFor({float(shown.width), float(shown.height)}, sm.getWinSize()));
    if (!game->app.onLaunched()) {
        fail("the game could not start");
        return 1;
    }
    game->platform->start(&gearbay_tell_started);
    // The runtime stays: the animation frames and the page's events run the game from here.
    return 0;
}
