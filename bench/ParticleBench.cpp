// What finished emitters cost: a frame of a scene with 5 live emitters and 100 that have
// finished, against the same scene without the finished ones, and against one with 100 plain
// nodes in their place (what being visited costs by itself). Each frame is the whole loop:
// updates and a draw through a counting renderer. Two live loads: the game's exhaust smoke
// (about 50 particles each) and spark fountains (200 each). The ratios of the best times are
// printed at the end; the goal for finished / live only is 1.05 or less.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr int kLive = 5;
constexpr int kFinished = 100;
constexpr int kWarmupFrames = 240;

// Counts what would be drawn, so the particles' quads are really built.
class CountingRenderer final : public gb::Renderer {
public:
    void drawSprite(const gb::SpriteDraw& s) override { sprites += s.color.a != 0 ? 1 : 0; }
    long sprites = 0;
};

enum class Load { Smoke, Sparks };
enum class Extra { None, Finished, PlainNodes };

std::unique_ptr<gb::ParticleSystem> liveEmitter(Load load) {
    auto ps = gb::ParticleSystem::createSmoke();
    if (load == Load::Smoke) {
        // The exhaust smoke as the game sets it up.
        ps->setLife(0.5f);
        ps->setStartColor({0, 0, 0, 1});
        ps->setEndColor({0.65f, 0.65f, 0.65f, 1});
        ps->setGravity({150, 0});
        ps->setEmissionRate(100);
    } else {
        ps->setTotalParticles(200);
        ps->setLife(1.0f);
        ps->setEmissionRate(200);
        ps->setSpeed(200);
        ps->setAngleVar(30);
        ps->setGravity({0, -300});
        ps->setStartSize(8);
        ps->setEndSize(2);
        ps->setStartColor({1, 0.8f, 0.2f, 1});
        ps->setEndColor({1, 0.3f, 0, 0});
    }
    return ps;
}

struct EmitterScene {
    CountingRenderer renderer;
    std::size_t liveParticles = 0;
    bool finishedAreIdle = true;

    EmitterScene(Load load, Extra extra) {
        gb::SceneManager& sm = gb::SceneManager::instance();
        sm.reset();
        sm.setRenderer(&renderer);
        gb::Random::seed(7);
        auto scene = gb::Scene::create("Bench");
        std::vector<gb::ParticleSystem*> done;
        for (int i = 0; extra != Extra::None && i < kFinished; ++i) {
            const gb::Vec2 at{float(40 + (i * 97) % 880), float(40 + (i * 61) % 560)};
            if (extra == Extra::PlainNodes) {
                scene->addChild(gb::Node::create())->setPosition(at);
                continue;
            }
            // Short puffs that died out long ago: the bursts of a screen already played through.
            auto ps = gb::ParticleSystem::createSmoke();
            ps->setPosition(at);
            ps->setDuration(0.2f);
            ps->setLife(0.3f);
            done.push_back(scene->addChild(std::move(ps)));
        }
        std::vector<gb::ParticleSystem*> live;
        for (int i = 0; i < kLive; ++i) {
            auto ps = liveEmitter(load);
            ps->setPosition(float(150 + i * 160), 220.0f);
            live.push_back(scene->addChild(std::move(ps)));
        }
        sm.runWithScene(std::move(scene));
        for (int i = 0; i < kWarmupFrames; ++i) sm.frame();
        for (const gb::ParticleSystem* ps : done) finishedAreIdle = finishedAreIdle && ps->isFinished();
        for (const gb::ParticleSystem* ps : live) liveParticles += ps->particleCount();
    }

    ~EmitterScene() {
        gb::SceneManager& sm = gb::SceneManager::instance();
        sm.reset();
        sm.setRenderer(nullptr);
    }
};

void BM_Frame(benchmark::State& state) {
    EmitterScene s(Load(state.range(0)), Extra(state.range(1)));
    if (!s.finishedAreIdle) {
        state.SkipWithError("the finished emitters did not finish");
        return;
    }
    gb::SceneManager& sm = gb::SceneManager::instance();
    const long spritesBefore = s.renderer.sprites;
    for (auto _ : state) benchmark::DoNotOptimize(sm.frame());
    state.counters["live_particles"] = double(s.liveParticles);
    state.counters["sprites_per_frame"] =
        benchmark::Counter(double(s.renderer.sprites - spritesBefore), benchmark::Counter::kAvgIterations);
}
// Arguments: live load (0 smoke, 1 sparks), extra nodes (0 none, 1 finished emitters, 2 plain nodes).
BENCHMARK(BM_Frame)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"sparks", "extra"})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(6);

// Keeps the best time per iteration of each benchmark for the ratios.
class BestTimes final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            double& best =
                best_.try_emplace(r.run_name.args, std::numeric_limits<double>::max()).first->second;
            best = std::min(best, r.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double best(int sparks, int extra) const {
        const auto it = best_.find("sparks:" + std::to_string(sparks) + "/extra:" + std::to_string(extra));
        return it == best_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> best_;
};

}  // namespace

int main(int argc, char** argv) {
    // Interleaved repetitions, so a slow spell of the machine falls on all alike.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (int sparks = 0; sparks < 2; ++sparks) {
        const double live = reporter.best(sparks, 0);
        const double finished = reporter.best(sparks, 1);
        const double plain = reporter.best(sparks, 2);
        if (live <= 0.0 || finished <= 0.0 || plain <= 0.0) continue;
        std::printf("%s: live only %.2f us, with %d finished emitters %.2f us, with %d plain nodes %.2f us\n",
                    sparks ? "sparks" : "smoke", live, kFinished, finished, kFinished, plain);
        std::printf("  finished / live only: %.3f (goal <= 1.05); finished / plain nodes: %.3f\n",
                    finished / live, finished / plain);
    }
    return 0;
}
