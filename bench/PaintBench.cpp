// Frame time of the paint station during the spray run, with its mask layer and without it.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "ColorScene.h"
#include "GameApp.h"
#include "MaskLayer.h"
#include "SelectionScene.h"
#include "engine/driver/Driver.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

namespace {

// Seconds into the run where timing starts: both machines are over the car and both spray
// points stamp the dot nearly every frame.
constexpr int kIntoRun = 20 * 60;
constexpr int kFrames = 600;

// The game on the headless platform with its offscreen GL context, the paint station
// running and a colour picked `kIntoRun` frames ago.
struct Station {
    GameApp app;
    gb::HeadlessPlatform platform{app};
    gb::GlRenderer* renderer = nullptr;
    ColorScene* scene = nullptr;

    explicit Station(bool withMask) {
        gb::SceneManager& sm = gb::SceneManager::instance();
        sm.reset();
        gb::Assets::setRoot(GEARBAY_ASSET_DIR);
        if (!app.onLaunched()) return;
        sm.setFrameSize({960, 640});
        std::string error;
        if (!platform.ensureOffscreen(&error)) {
            std::fprintf(stderr, "paint bench: %s\n", error.c_str());
            return;
        }
        renderer = platform.renderer();
        SelectionScene::carSelected = 1;
        gb::Driver driver(platform, nullptr);
        // The colour button, then bottle 2.
        if (!driver.loadText("goto ColorScene\nframes 1\ntap 48 166\nframes 1\ntap 911 284\nframes 1\n",
                             &error) ||
            !driver.run(&error)) {
            std::fprintf(stderr, "paint bench: %s\n", error.c_str());
            return;
        }
        gb::Scene* running = sm.getRunningScene();
        scene = running ? dynamic_cast<ColorScene*>(running->getChildren().front().get()) : nullptr;
        if (!scene || !scene->carPaintMask) {
            scene = nullptr;
            return;
        }
        // The same station without its paint: no texture shown, nothing drawn into it.
        if (!withMask) {
            scene->carPaintMask->removeFromParent();
            scene->carPaintMask = nullptr;
        }
        for (int i = 0; i < kIntoRun; ++i) sm.frame();
    }
    ~Station() { gb::SceneManager::instance().reset(); }

    // One whole frame as the platform runs it: the game's frame (painting into the mask
    // included), then the draw of the window; glFinish keeps llvmpipe's rasterizer threads
    // inside the time.
    void frame() {
        gb::SceneManager& sm = gb::SceneManager::instance();
        sm.frame();
        renderer->beginFrame(960, 640, sm.getWinSize());
        sm.draw(*renderer);
        renderer->endFrame();
        glFinish();
    }
    // The same frame with the count of draw calls begun first, so that those into the mask
    // during the game's frame count too.
    int countedFrame() {
        gb::SceneManager& sm = gb::SceneManager::instance();
        renderer->beginFrame(960, 640, sm.getWinSize());
        sm.frame();
        sm.draw(*renderer);
        renderer->endFrame();
        return renderer->drawCalls();
    }
};

void run(benchmark::State& state, bool withMask) {
    Station station(withMask);
    if (!station.scene) {
        state.SkipWithError("the paint station did not start its run");
        return;
    }
    for (auto _ : state) station.frame();
    long drawCalls = 0;
    for (int i = 0; i < 60; ++i) drawCalls += station.countedFrame();
    state.counters["draw_calls"] = double(drawCalls) / 60.0;
}

void BM_Spray_WithMask(benchmark::State& state) { run(state, true); }
void BM_Spray_WithoutMask(benchmark::State& state) { run(state, false); }
// The same stretch of the run each time, so that both see the same frames.
BENCHMARK(BM_Spray_WithMask)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Spray_WithoutMask)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
