// A sprite-heavy frame drawn by our GL ES 2.0 renderer and by SDL2's own 2D renderer on its
// OpenGL ES 2 backend: the same pictures, sprites and order, offscreen, GPU work included.

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/GlWindow.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr int kSprites = 2000;
constexpr int kPictures = 4;
constexpr unsigned kSeed = 20240611;

struct Picture {
    std::string name;
    int size;
    std::uint8_t r, g, b;
};
const Picture kPictureSet[kPictures] = {
    {"ball0.png", 64, 230, 70, 50},
    {"ball1.png", 80, 60, 200, 80},
    {"ball2.png", 96, 50, 110, 230},
    {"ball3.png", 128, 240, 210, 40},
};

// A soft disc: flat colour in the middle (so a centre pixel has a known value), lighter
// towards the rim, alpha falling to zero at the edge. Transparent texels keep the colour so
// that filtering gives no fringe whether or not the renderer bleeds edges.
std::vector<std::uint8_t> discPixels(const Picture& p) {
    std::vector<std::uint8_t> px(std::size_t(p.size) * std::size_t(p.size) * 4);
    const float c = float(p.size) * 0.5f;
    for (int y = 0; y < p.size; ++y)
        for (int x = 0; x < p.size; ++x) {
            const float dx = (float(x) + 0.5f - c) / c, dy = (float(y) + 0.5f - c) / c;
            const float d = std::sqrt(dx * dx + dy * dy);
            // A dark spot off centre makes a wrong rotation show in the comparison.
            const float sx = dx - 0.55f, spot = std::sqrt(sx * sx + dy * dy);
            const float light = spot < 0.18f ? -0.5f : std::clamp((d - 0.3f) / 0.7f, 0.0f, 1.0f) * 0.4f;
            const float edge = std::clamp((1.0f - d) / 0.25f, 0.0f, 1.0f);
            std::uint8_t* q = &px[(std::size_t(y) * std::size_t(p.size) + std::size_t(x)) * 4];
            auto shade = [light](std::uint8_t v) {
                return std::uint8_t(light < 0 ? float(v) * (1.0f + light)
                                              : float(v) + (255.0f - float(v)) * light);
            };
            q[0] = shade(p.r);
            q[1] = shade(p.g);
            q[2] = shade(p.b);
            q[3] = std::uint8_t(std::lround(255.0f * edge * edge * (3.0f - 2.0f * edge)));
        }
    return px;
}

struct SpritePlan {
    int picture;
    float x, y, rotation, scale;
};

enum Order { kGrouped, kInterleaved, kOrders };
const char* const kOrderNames[kOrders] = {"grouped", "interleaved"};

// Interleaved: pictures as drawn at random. Grouped: the same sprites, stably sorted by picture.
std::vector<SpritePlan> makeSprites(Order order) {
    std::mt19937 rng(kSeed);
    std::uniform_real_distribution<float> px(0.0f, float(kWidth)), py(0.0f, float(kHeight)),
        rot(0.0f, 360.0f), scale(0.5f, 1.5f);
    std::uniform_int_distribution<int> pic(0, kPictures - 1);
    std::vector<SpritePlan> v(kSprites);
    for (SpritePlan& s : v) s = {pic(rng), px(rng), py(rng), rot(rng), scale(rng)};
    if (order == kGrouped)
        std::stable_sort(v.begin(), v.end(),
                         [](const SpritePlan& a, const SpritePlan& b) { return a.picture < b.picture; });
    return v;
}

// Texture-or-blend changes along the drawing order, the first sprite included: the fewest
// draw calls a batching renderer can make. Blend is the same for all here.
int stateChanges(const std::vector<SpritePlan>& v) {
    int n = 0;
    for (std::size_t i = 0; i < v.size(); ++i) n += (i == 0 || v[i].picture != v[i - 1].picture) ? 1 : 0;
    return n;
}

struct PeerDraw {
    SDL_Texture* texture;
    SDL_FRect dst;
    double angle;
};

struct OrderData {
    std::vector<SpritePlan> sprites;
    int changes = 0;
    int drawCalls = 0;  // ours, last frame
    std::unique_ptr<gb::Scene> scene;
    std::vector<PeerDraw> peer;
};

// The runs the table reports: the library first tries smaller iteration counts, then runs
// the final count once per repetition.
struct Timing {
    double seconds = 0;
    benchmark::IterationCount frames = 0, perRun = 0;
    void add(std::chrono::steady_clock::duration d, benchmark::IterationCount n) {
        if (n < perRun) return;
        if (n > perRun) {
            seconds = 0;
            frames = 0;
            perRun = n;
        }
        seconds += std::chrono::duration<double>(d).count();
        frames += n;
    }
    double meanMs() const { return frames > 0 ? seconds / double(frames) * 1e3 : 0.0; }
};

struct Bench {
    fs::path dir;
    std::unique_ptr<gb::GlWindow> window;
    gb::GlRenderer renderer;
    SDL_GLContext ourContext = nullptr;
    SDL_Window* peerWindow = nullptr;
    SDL_Renderer* peerRenderer = nullptr;
    SDL_GLContext peerContext = nullptr;
    SDL_Texture* peerTextures[kPictures] = {};
    OrderData orders[kOrders];
    std::string error;  // set when setup or the picture check failed
    Timing ours[kOrders], peer[kOrders];

    ~Bench() {
        if (window) {
            window->makeCurrent();
            renderer.releaseGpu(true);
        }
        orders[kGrouped].scene.reset();
        orders[kInterleaved].scene.reset();
        gb::TextureCache::instance().clear();
        for (SDL_Texture* t : peerTextures)
            if (t) SDL_DestroyTexture(t);
        if (peerRenderer) SDL_DestroyRenderer(peerRenderer);
        if (peerWindow) SDL_DestroyWindow(peerWindow);
        window.reset();
    }

    bool setUp();
    void oursFrame(Order o) {
        renderer.beginFrame(kWidth, kHeight, {float(kWidth), float(kHeight)});
        orders[o].scene->visit(renderer, gb::AffineTransform{});
        renderer.endFrame();
        glFinish();
    }
    void peerFrame(Order o) {
        SDL_RenderClear(peerRenderer);
        for (const PeerDraw& d : orders[o].peer) {
            const SDL_FPoint centre{d.dst.w * 0.5f, d.dst.h * 0.5f};
            SDL_RenderCopyExF(peerRenderer, d.texture, nullptr, &d.dst, d.angle, &centre, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(peerRenderer);
        glFinish();
    }
    bool checkPictures(Order o);
    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }
};

bool Bench::setUp() {
    dir = fs::temp_directory_path() / "gearbay-sprite-bench";
    std::error_code ec;
    fs::create_directories(dir, ec);

    // Ours first: it picks the offscreen video driver before video starts.
    gb::GlWindowOptions wo;
    wo.width = kWidth;
    wo.height = kHeight;
    wo.offscreen = true;
    wo.vsync = false;
    window = gb::GlWindow::create(wo, &error);
    if (!window) return false;
    if (!(window->drawableSize() == gb::Size(kWidth, kHeight))) return fail("our surface is not 960 x 640");
    if (!renderer.init(&error)) return false;
    ourContext = SDL_GL_GetCurrentContext();
    std::printf("GL: %s; %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    for (const Picture& p : kPictureSet)
        if (!gb::savePng((dir / p.name).string(), discPixels(p), p.size, p.size, &error)) return false;
    gb::Assets::setRoot(dir.string());

    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    // Asking for a driver turns the peer's batching off; ask for it back so it is at its best.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Bilinear, as ours.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    peerWindow = SDL_CreateWindow("peer", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!peerWindow) return fail(std::string("no peer window: ") + SDL_GetError());
    peerRenderer = SDL_CreateRenderer(peerWindow, -1, SDL_RENDERER_ACCELERATED);
    if (!peerRenderer) return fail(std::string("no peer renderer: ") + SDL_GetError());
    SDL_RendererInfo info;
    SDL_GetRendererInfo(peerRenderer, &info);
    if (std::string(info.name) != "opengles2") return fail(std::string("peer is ") + info.name);
    peerContext = SDL_GL_GetCurrentContext();
    if (!peerContext || peerContext == ourContext) return fail("the peer has no context of its own");
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(peerRenderer, &ow, &oh);
    if (ow != kWidth || oh != kHeight) return fail("peer output is not 960 x 640");
    SDL_SetRenderDrawColor(peerRenderer, 0, 0, 0, 255);
    for (int i = 0; i < kPictures; ++i) {
        SDL_Surface* s = IMG_Load((dir / kPictureSet[i].name).string().c_str());
        if (!s) return fail(std::string("cannot load a picture: ") + IMG_GetError());
        peerTextures[i] = SDL_CreateTextureFromSurface(peerRenderer, s);
        SDL_FreeSurface(s);
        if (!peerTextures[i]) return fail(std::string("no peer texture: ") + SDL_GetError());
        SDL_SetTextureBlendMode(peerTextures[i], SDL_BLENDMODE_BLEND);
    }

    for (int o = 0; o < kOrders; ++o) {
        OrderData& d = orders[o];
        d.sprites = makeSprites(Order(o));
        d.changes = stateChanges(d.sprites);
        d.scene = gb::Scene::create("SpriteBench");
        d.peer.reserve(d.sprites.size());
        for (const SpritePlan& s : d.sprites) {
            const Picture& p = kPictureSet[s.picture];
            gb::Sprite* sp = d.scene->addChild(gb::Sprite::create(p.name));
            sp->setPosition(s.x, s.y);
            sp->setRotation(s.rotation);
            sp->setScale(s.scale);
            // Top-left origin, y down; anchor 0.5 either way.
            const float side = float(p.size) * s.scale;
            d.peer.push_back({peerTextures[s.picture],
                              {s.x - side * 0.5f, float(kHeight) - s.y - side * 0.5f, side, side},
                              double(s.rotation)});
        }
    }
    for (int o = 0; o < kOrders; ++o)
        if (!checkPictures(Order(o))) return false;
    return true;
}

// Both draw the frame once; the topmost sprite's centre shows its picture's centre colour in
// both, most of the frame is covered, and the two frames agree.
bool Bench::checkPictures(Order o) {
    window->makeCurrent();
    oursFrame(o);
    const std::vector<std::uint8_t> mine = gb::GlRenderer::readPixels(kWidth, kHeight);
    if (renderer.spritesDrawn() != kSprites) return fail("ours did not draw every sprite");
    peerFrame(o);
    if (SDL_GL_GetCurrentContext() != peerContext) return fail("the peer's context is not current");
    std::vector<std::uint8_t> theirs(mine.size());
    if (SDL_RenderReadPixels(peerRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, theirs.data(), kWidth * 4) != 0)
        return fail(std::string("cannot read the peer's pixels: ") + SDL_GetError());
    window->makeCurrent();

    long covered = 0;
    double diff = 0;
    for (std::size_t i = 0; i < mine.size(); i += 4) {
        covered += (mine[i] | mine[i + 1] | mine[i + 2]) != 0 ? 1 : 0;
        for (std::size_t c = 0; c < 3; ++c) diff += std::abs(int(mine[i + c]) - int(theirs[i + c]));
    }
    const double coverage = double(covered) / double(kWidth * kHeight);
    diff /= double(kWidth * kHeight * 3);

    const SpritePlan& top = orders[o].sprites.back();
    const Picture& p = kPictureSet[top.picture];
    const int row = std::min(kHeight - 1, int(float(kHeight) - top.y));
    const std::size_t at = (std::size_t(row) * kWidth + std::size_t(top.x)) * 4;
    auto near = [&](const std::vector<std::uint8_t>& px) {
        return std::abs(int(px[at]) - p.r) <= 4 && std::abs(int(px[at + 1]) - p.g) <= 4 &&
               std::abs(int(px[at + 2]) - p.b) <= 4;
    };
    std::printf(
        "check %-11s centre of the top sprite: ours %3d %3d %3d, peer %3d %3d %3d, want %3d %3d %3d; "
        "covered %.0f%%; mean |ours - peer| %.2f of 255\n",
        kOrderNames[o], mine[at], mine[at + 1], mine[at + 2], theirs[at], theirs[at + 1], theirs[at + 2], p.r,
        p.g, p.b, coverage * 100.0, diff);
    const std::string base = (dir / kOrderNames[o]).string();
    // The frames are kept for a person to compare; a check whose evidence is lost says so.
    std::string why;
    if (!gb::savePng(base + "-ours.png", mine, kWidth, kHeight, &why) ||
        !gb::savePng(base + "-peer.png", theirs, kWidth, kHeight, &why))
        return fail("cannot keep the frames: " + why);
    if (!near(mine) || !near(theirs)) return fail("the top sprite is not drawn as it should be");
    if (coverage < 0.5) return fail("the frame is mostly empty");
    if (diff > 2.0) return fail("ours and the peer's frames differ");
    return true;
}

Bench* gBench = nullptr;

void BM_Ours(benchmark::State& state, Order o) {
    Bench& b = *gBench;
    if (!b.error.empty()) return state.SkipWithError(b.error.c_str());
    b.window->makeCurrent();
    if (SDL_GL_GetCurrentContext() != b.ourContext) return state.SkipWithError("our context is not current");
    b.oursFrame(o);  // warm: every invocation then times steady frames only
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) b.oursFrame(o);
    b.ours[o].add(std::chrono::steady_clock::now() - start, state.iterations());

    const int calls = b.orders[o].drawCalls = b.renderer.drawCalls();
    state.counters["draw_calls"] = calls;
    state.counters["changes"] = b.orders[o].changes;
    if (calls > b.orders[o].changes) state.SkipWithError("more draw calls than texture-or-blend changes");
}

void BM_Peer(benchmark::State& state, Order o) {
    Bench& b = *gBench;
    if (!b.error.empty()) return state.SkipWithError(b.error.c_str());
    b.peerFrame(o);
    if (SDL_GL_GetCurrentContext() != b.peerContext)
        return state.SkipWithError("the peer's context is not current");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) b.peerFrame(o);
    b.peer[o].add(std::chrono::steady_clock::now() - start, state.iterations());
    state.counters["changes"] = b.orders[o].changes;
}

}  // namespace

int main(int argc, char** argv) {
    // The GL driver allocates and frees large blocks every frame. Under glibc's adaptive
    // thresholds that cost page faults until some earlier free raises them, so a figure would
    // depend on what ran before it; fixed thresholds make the order of the runs irrelevant.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    Bench bench;
    gBench = &bench;
    if (!bench.setUp()) std::fprintf(stderr, "sprite_bench: %s\n", bench.error.c_str());
    std::fflush(stdout);

    for (int o = 0; o < kOrders; ++o) {
        const std::string name = kOrderNames[o];
        // Wall time: llvmpipe rasterizes on threads of its own.
        benchmark::RegisterBenchmark(("BM_Ours/" + name).c_str(), BM_Ours, Order(o))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark(("BM_Peer/" + name).c_str(), BM_Peer, Order(o))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime();
    }
    benchmark::RunSpecifiedBenchmarks();

    for (int o = 0; o < kOrders; ++o) {
        const Timing& a = bench.ours[o];
        const Timing& p = bench.peer[o];
        if (a.frames == 0 || p.frames == 0) continue;
        std::printf(
            "%-11s ours %.3f ms, peer %.3f ms, ours/peer %.2f (goal <= 1.0), draw calls %d for %d changes\n",
            kOrderNames[o], a.meanMs(), p.meanMs(), a.meanMs() / p.meanMs(), bench.orders[o].drawCalls,
            bench.orders[o].changes);
    }
    benchmark::Shutdown();
    gBench = nullptr;
    return bench.error.empty() ? 0 : 1;
}
