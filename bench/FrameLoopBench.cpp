// Cost of one headless frame of a busy scene, and whether the steady state allocates.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/action/Action.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

namespace {
std::atomic<std::size_t> gAllocations{0};

// Out of line: with free() inlined into the delete operators, GCC pairs it with the
// operator new it can see and warns of a mismatch.
[[gnu::noinline]] void release(void* p) noexcept { std::free(p); }
}  // namespace

// Every heap allocation of the process goes through these, so the count covers the engine,
// the standard library and std::function alike.
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return ::operator new(n, tag); }
void* operator new(std::size_t n, std::align_val_t a) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return ::operator new(n, a); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }

namespace {

constexpr int kSprites = 500;
constexpr int kSequences = 200;
constexpr int kTimers = 20;
constexpr int kWarmupFrames = 600;
constexpr int kCountedFrames = 1000;

// A scene shaped like a busy game screen: a layer of sprites, a fifth of them nested in
// another sprite, with looping timelines and timers at several rates.
struct BusyScene {
    // Keeps the draw walk (transforms, one draw call per sprite) in the frame; only GL is left out.
    gb::NullRenderer renderer;
    long callbacks = 0;
    long timerFires = 0;

    BusyScene() {
        gb::SceneManager& sm = gb::SceneManager::instance();
        sm.reset();
        sm.setRenderer(&renderer);

        auto scene = gb::Scene::create("Bench");
        gb::Layer* layer = scene->addChild(gb::Layer::create());

        gb::Sprite* sprites[kSprites] = {};
        for (int i = 0; i < kSprites; ++i) {
            auto s = gb::Sprite::createEmpty({0, 0, float(8 + i % 24), float(8 + (i * 7) % 24)});
            s->setPosition(float((i * 37) % 960), float((i * 53) % 640));
            s->setRotation(float(i % 360));
            // Every fifth sprite hangs under the one before it.
            gb::Node* parent = (i % 5 == 4) ? static_cast<gb::Node*>(sprites[i - 1]) : layer;
            sprites[i] = parent->addChild(std::move(s), i % 3 - 1);
        }

        for (int i = 0; i < kSequences; ++i) {
            gb::Sprite* target = sprites[(i * 5 + 2) % kSprites];
            const double step = 0.1 + 0.05 * (i % 7);
            target->runAction(gb::act::repeatForever(
                gb::act::sequence(gb::act::moveBy(step, {float(i % 11) - 5.0f, float(i % 13) - 6.0f}),
                                  gb::act::rotateTo(step, float((i * 45) % 360)),
                                  gb::act::scaleTo(step, 0.5f + 0.1f * float(i % 6)),
                                  gb::act::delay(step * 0.5), gb::act::call([this] { ++callbacks; }),
                                  gb::act::moveBy(step, {5.0f - float(i % 11), 6.0f - float(i % 13)}))));
        }

        for (int i = 0; i < kTimers; ++i) {
            // From every frame up to a few times a second.
            const float interval = float(i % 10) * (1.0f / 60.0f) * 2.0f;
            sprites[i * 7]->schedule([this](float) { ++timerFires; }, interval, "bench-" + std::to_string(i));
        }

        sm.runWithScene(std::move(scene));
        for (int i = 0; i < kWarmupFrames; ++i) sm.frame();
    }

    ~BusyScene() {
        gb::SceneManager& sm = gb::SceneManager::instance();
        sm.reset();
        sm.setRenderer(nullptr);
    }
};

void BM_FrameLoop(benchmark::State& state) {
    const std::size_t atSetup = gAllocations.load();
    BusyScene busy;
    gb::SceneManager& sm = gb::SceneManager::instance();
    // Building the scene must allocate; if it did not, the counting operator new is not in use.
    if (gAllocations.load() == atSetup) {
        state.SkipWithError("allocation counter not hooked up");
        return;
    }

    // Steady-state allocations, counted outside the timed loop so the figure does not depend
    // on how many iterations the library picks.
    const std::size_t before = gAllocations.load();
    for (int i = 0; i < kCountedFrames; ++i) sm.frame();
    const std::size_t allocs = gAllocations.load() - before;

    for (auto _ : state) benchmark::DoNotOptimize(sm.frame());

    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = double(allocs) / double(kCountedFrames);
    // Proof that the work was really done.
    if (busy.callbacks == 0 || busy.timerFires == 0) state.SkipWithError("scene did not run");
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
