// Frame time of the paint station during the spray run, with its mask layer and without it.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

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
// Drawn before timing starts: the first frames compile the driver's shaders.
constexpr int kWarmUp = 5;
// PAINT_BENCH_FRAMES shortens the run, for counting instructions under callgrind.
const int kFrames = std::getenv("PAINT_BENCH_FRAMES") ? std::atoi(std::getenv("PAINT_BENCH_FRAMES")) : 600;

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
        for (int i = 0; i < kIntoRun - kWarmUp; ++i) sm.frame();
        for (int i = 0; i < kWarmUp; ++i) frame();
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
};

void run(benchmark::State& state, bool withMask) {
    Station station(withMask);
    if (!station.scene) {
        state.SkipWithError("the paint station did not start its run");
        return;
    }
    // Under callgrind the timed frames are dumped apart from the setup, so that their
    // instruction count (which the machine's load does not change) can be compared.
    CALLGRIND_ZERO_STATS;
    for (auto _ : state) station.frame();
    CALLGRIND_DUMP_STATS_AT(withMask ? "with mask" : "without mask");
    // Every draw call of a frame, those into the mask during the game's frame included.
    long drawCalls = 0;
    for (int i = 0; i < 60; ++i) {
        station.frame();
        drawCalls += station.renderer->drawCalls();
    }
    state.counters["draw_calls"] = double(drawCalls) / 60.0;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Frames with the layer and without it in turn, in blocks, on one station: both halves see the
// same stretch of the run under the same load. On a shared machine the load moves more between
// two runs of ten seconds than the layer costs.
void BM_Spray_Paired(benchmark::State& state) {
    Station station(true);
    if (!station.scene) {
        state.SkipWithError("the paint station did not start its run");
        return;
    }
    constexpr int kBlock = 10;
    MaskLayer* layer = station.scene->carPaintMask;
    std::vector<double> with, without;
    double area = 0;
    int i = 0;
    for (auto _ : state) {
        const bool masked = (i++ / kBlock) % 2 == 0;
        station.scene->carPaintMask = masked ? layer : nullptr;
        layer->setVisible(masked);
        const auto start = std::chrono::steady_clock::now();
        station.frame();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        (masked ? with : without).push_back(seconds);
        if (masked) area += layer->drawnArea();
        if (!masked) {
            // The stamps the frame left out, untimed, so that the paint grows as in the run.
            station.scene->carPaintMask = layer;
            station.scene->update(0);
            glFinish();
        }
    }
    station.scene->carPaintMask = layer;
    layer->setVisible(true);
    const double w = median(with);
    const double wo = median(without);
    state.counters["with_ms"] = w * 1e3;
    state.counters["without_ms"] = wo * 1e3;
    state.counters["ratio"] = wo > 0 ? w / wo : 0;
    // The share of the window the layer's picture covered, on average.
    const gb::Size win = gb::SceneManager::instance().getWinSize();
    state.counters["drawn_area"] = with.empty() ? 0 : area / double(with.size()) / (win.width * win.height);
}

void BM_Spray_WithMask(benchmark::State& state) { run(state, true); }
void BM_Spray_WithoutMask(benchmark::State& state) { run(state, false); }
// The same stretch of the run each time, so that both see the same frames.
BENCHMARK(BM_Spray_WithMask)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Spray_WithoutMask)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Spray_Paired)->Iterations(2 * kFrames)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
