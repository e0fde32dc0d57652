#include "engine/scene/ParticleSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/driver/Driver.h"
#include "engine/platform/GlWindow.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "tests/engine/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using gb::Assets;
using gb::Color4B;
using gb::Color4F;
using gb::ParticleConfig;
using gb::ParticleSystem;
using gb::SpriteDraw;
using gb::TextureCache;
using gb::Vec2;

using Factor = gb::BlendFactor;

// Keeps every sprite drawn, for looking at what a frame showed.
class Recorder final : public gb::Renderer {
public:
    void drawSprite(const SpriteDraw& s) override { sprites.push_back(s); }
    std::vector<SpriteDraw> sprites;
};

Vec2 centreOf(const SpriteDraw& d) { return d.transform.apply({d.size.width * 0.5f, d.size.height * 0.5f}); }

// `<key>k</key><real>v</real>`: the body of a description file, one key at a time.
std::string real(const std::string& key, double value) {
    return "<key>" + key + "</key><real>" + std::to_string(value) + "</real>";
}
std::string text(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>";
}
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist>\n"
           "<plist version=\"1.0\"><dict>\n" +
           body + "\n</dict></plist>\n";
}

std::string base64(const std::vector<std::uint8_t>& in) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        const std::uint32_t n = std::uint32_t(in[i]) << 16 |
                                (i + 1 < in.size() ? std::uint32_t(in[i + 1]) << 8 : 0) |
                                (i + 2 < in.size() ? std::uint32_t(in[i + 2]) : 0);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < in.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? digits[n & 63] : '=';
        // Files break the data into lines.
        if (i % 57 == 54) out += '\n';
    }
    return out;
}

std::vector<std::uint8_t> gzip(const std::vector<std::uint8_t>& in) {
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<std::uint8_t> out(deflateBound(&zs, uLong(in.size())) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// A w x h PNG of one colour, as bytes.
std::vector<std::uint8_t> pngBytes(int w, int h, Color4B c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    std::vector<std::uint8_t> out(std::size_t(w * h * 4 + 1024));
    SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
    EXPECT_EQ(IMG_SavePNG_RW(s, rw, 0), 0) << SDL_GetError();
    out.resize(std::size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// A fixed seed, an asset folder of the test's own and a running scene to put emitters in.
class ParticleSystemTest : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gb::Random::seed(20240611);
        TextureCache::instance().clear();
        Assets::resetReported();
        oldRoot_ = Assets::root();
        root_ = gbtest::freshTestDir("particles");
        Assets::setRoot(root_.string());
        scene_ = runScene();
    }
    void TearDown() override {
        EngineTest::TearDown();
        TextureCache::instance().clear();
        Assets::resetReported();
        Assets::setRoot(oldRoot_);
    }

    void write(const std::string& rel, const std::string& content) {
        const fs::path full = root_ / rel;
        fs::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << content;
    }
    void writeBytes(const std::string& rel, const std::vector<std::uint8_t>& bytes) {
        write(rel, std::string(bytes.begin(), bytes.end()));
    }
    ParticleSystem* add(std::unique_ptr<ParticleSystem> ps) { return scene_->addChild(std::move(ps)); }
    // An emitter from a file of these keys, in the scene.
    ParticleSystem* fromKeys(const std::string& body, const std::string& rel = "fx/test.plist") {
        write(rel, plist(body));
        return add(ParticleSystem::create(rel));
    }
    std::vector<SpriteDraw> drawn() {
        Recorder r;
        sm().draw(r);
        return r.sprites;
    }
    std::vector<gb::Json> missing() const { return eventsOf("missing-asset"); }

    fs::path root_;
    std::string oldRoot_;
    gb::Scene* scene_ = nullptr;
};

// --- emission and life ---

// At maxParticles / life per second, one particle every sixth frame here; the cap holds even
// when the rate asks for more.
TEST_F(ParticleSystemTest, EmitsAtTheRateAndNeverAboveTheCap) {
    struct Case {
        const char* what;
        std::optional<float> rate;
        std::vector<std::pair<int, std::size_t>> countAtFrame;
    };
    const Case cases[] = {
        {"rate of the file", {}, {{1, 0}, {5, 0}, {6, 1}, {30, 5}, {59, 9}, {60, 10}, {66, 10}, {200, 10}}},
        {"rate above the cap", 120.0f, {{1, 2}, {4, 8}, {5, 10}, {6, 10}, {60, 10}, {61, 10}, {200, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* ps =
            fromKeys(real("maxParticles", 10) + real("particleLifespan", 1) + real("speed", 0), c.what);
        EXPECT_FLOAT_EQ(ps->getEmissionRate(), 10.0f);
        if (c.rate) ps->setEmissionRate(*c.rate);
        int frame = 0;
        for (const auto& [at, count] : c.countAtFrame) {
            for (; frame < at; ++frame) {
                sm().frame();
                ASSERT_LE(ps->particleCount(), 10u) << "frame " << frame + 1;
            }
            EXPECT_EQ(ps->particleCount(), count) << "frame " << at;
        }
        EXPECT_TRUE(ps->isActive());
        ps->removeFromParent();
    }
}

// A duration of 0.5 s stops the emitter on its own; the last particle dies a life later, and
// from then on the emitter is off the scheduler. resetSystem starts it over.
TEST_F(ParticleSystemTest, DurationEndsEmissionAndAFinishedEmitterIsOffTheScheduler) {
    ParticleSystem* ps = fromKeys(real("maxParticles", 10) + real("particleLifespan", 1) +
                                  real("duration", 0.5) + real("speed", 0));
    EXPECT_EQ(sm().scheduler().size(), 1u);
    frames(29);
    EXPECT_TRUE(ps->isActive());
    frames(1);
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->particleCount(), 5u);
    frames(35);  // frame 65: the first, born in frame 6, lives its full second
    EXPECT_EQ(ps->particleCount(), 5u);
    frames(24);  // frame 89
    EXPECT_EQ(ps->particleCount(), 1u);
    EXPECT_EQ(sm().scheduler().size(), 1u);
    frames(1);  // frame 90: a second after the last birth
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_TRUE(ps->isFinished());
    EXPECT_EQ(sm().scheduler().size(), 0u);
    frames(100);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_TRUE(drawn().empty());

    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(sm().scheduler().size(), 1u);
    frames(6);
    EXPECT_EQ(ps->particleCount(), 1u);
}

TEST_F(ParticleSystemTest, StopSystemLetsTheLivingFinish) {
    ParticleSystem* ps = fromKeys(real("maxParticles", 10) + real("particleLifespan", 1) + real("speed", 0));
    frames(60);
    ASSERT_EQ(ps->particleCount(), 10u);
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    std::size_t last = ps->particleCount();
    for (int f = 61; f <= 119; ++f) {
        sm().frame();
        EXPECT_LE(ps->particleCount(), last) << "frame " << f;
        last = ps->particleCount();
    }
    EXPECT_EQ(ps->particleCount(), 1u);  // born in frame 60
    frames(1);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_EQ(sm().scheduler().size(), 0u);

    // Stopping one with nothing alive takes it off the scheduler at once.
    ParticleSystem* idle = fromKeys(real("maxParticles", 10), "fx/idle.plist");
    EXPECT_EQ(sm().scheduler().size(), 1u);
    idle->stopSystem();
    EXPECT_EQ(sm().scheduler().size(), 0u);
}

// --- motion ---

// One particle, born in the first frame at (100, 300), looked at one second later.
TEST_F(ParticleSystemTest, GravityModeMovesAsTheSettingsSay) {
    struct Case {
        const char* what;
        std::string keys;
        Vec2 moved;
        float tolerance;
    };
    const Case cases[] = {
        {"gravity alone: half g t squared", real("speed", 0) + real("gravityy", -100), {0, -50}, 0.01f},
        {"speed along the angle", real("angle", 0) + real("speed", 60), {60, 0}, 0.01f},
        {"speed up, gravity down",
         real("angle", 90) + real("speed", 60) + real("gravityy", -100),
         {0, 10},
         0.01f},
        {"sideways gravity", real("speed", 0) + real("gravityx", 150), {75, 0}, 0.01f},
        // Nothing pushes in the first step, while the particle sits on its birth point.
        {"radial acceleration pushes away from the birth point",
         real("angle", 0) + real("speed", 10) + real("radialAcceleration", 100),
         {10 + 50 * (59.0f / 60) * (59.0f / 60), 0},
         0.5f},
        // Nearly the fall of a constant push sideways (50 up), a little less as the path bends.
        {"tangential acceleration turns counter-clockwise",
         real("angle", 0) + real("speed", 100) + real("tangentialAcceleration", 100),
         {92.8f, 47.5f},
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* ps = fromKeys(real("maxParticles", 1) + real("particleLifespan", 5) + c.keys, c.what);
        ps->setEmissionRate(60);
        ps->setPosition(100, 300);
        frames(1);
        ASSERT_EQ(drawn().size(), 1u);
        EXPECT_NEAR(centreOf(drawn()[0]).x, 100, 1e-3);
        EXPECT_NEAR(centreOf(drawn()[0]).y, 300, 1e-3);
        frames(60);
        ASSERT_EQ(drawn().size(), 1u);
        const Vec2 at = centreOf(drawn()[0]);
        EXPECT_NEAR(at.x, 100 + c.moved.x, c.tolerance);
        EXPECT_NEAR(at.y, 300 + c.moved.y, c.tolerance);
        ps->removeFromParent();
    }
}

// Radius mode: the distance from the birth point goes from the start radius to the end radius
// over the life, while the angle turns counter-clockwise at rotatePerSecond.
TEST_F(ParticleSystemTest, RadiusModeClosesInFromStartToEndRadius) {
    ParticleSystem* ps = fromKeys(real("emitterType", 1) + real("maxParticles", 1) +
                                  real("particleLifespan", 1) + real("angle", 0) + real("maxRadius", 100) +
                                  real("minRadius", 20) + real("rotatePerSecond", 90));
    ps->setEmissionRate(60);
    ps->setPosition(480, 320);
    const Vec2 centre{480, 320};
    frames(1);
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_NEAR(centreOf(drawn()[0]).x, 580, 1e-3);
    EXPECT_NEAR(centreOf(drawn()[0]).y, 320, 1e-3);
    float last = 100.5f;
    for (int f = 1; f < 60; ++f) {
        sm().frame();
        ASSERT_EQ(drawn().size(), 1u) << f;
        const float r = centreOf(drawn()[0]).distance(centre);
        EXPECT_LT(r, last) << f;
        last = r;
    }
    // The last frame of its life: 59 of 60 steps taken.
    const Vec2 end = centreOf(drawn()[0]) - centre;
    EXPECT_NEAR(end.length(), 20 + 80.0f / 60.0f, 1e-2);
    EXPECT_NEAR(std::atan2(end.y, end.x) * 180.0f / 3.14159265f, 90.0f * 59.0f / 60.0f, 1e-2);
}

// Particles stay where they were born when the emitter or its parent moves; they are born at
// the emitter's point in scene coordinates and drawn at the emitter's world scale.
TEST_F(ParticleSystemTest, BornParticlesMoveFreelyOfTheEmitter) {
    gb::Node* parent = scene_->addChild(gb::Node::create());
    parent->setPosition(50, 50);
    parent->setScale(2);
    write("still.plist",
          plist(real("speed", 0) + real("particleLifespan", 5) + real("startParticleSize", 10)));
    ParticleSystem* ps = parent->addChild(ParticleSystem::create("still.plist"));
    ps->setEmissionRate(60);
    ps->setPosition(10, 10);
    frames(1);
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_NEAR(centreOf(drawn()[0]).x, 70, 1e-3);
    EXPECT_NEAR(centreOf(drawn()[0]).y, 70, 1e-3);
    EXPECT_NEAR(drawn()[0].transform.applyToVector({drawn()[0].size.width, 0}).x, 20, 1e-3);

    parent->setPosition(300, 200);
    frames(1);
    ps->setPosition(100, 0);
    frames(1);
    const auto d = drawn();
    ASSERT_EQ(d.size(), 3u);
    const Vec2 expected[] = {{70, 70}, {320, 220}, {500, 200}};
    for (std::size_t i = 0; i < d.size(); ++i) {
        EXPECT_NEAR(centreOf(d[i]).x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(centreOf(d[i]).y, expected[i].y, 1e-3) << i;
    }
}

// --- the built-in smoke ---

// Configured as the game does it: a dark puff turning grey, blown to the right.
TEST_F(ParticleSystemTest, SmokeTakesTheGamesSettings) {
    auto made = ParticleSystem::createSmoke();
    ASSERT_TRUE(made->isActive());
    ParticleSystem* smoke = add(std::move(made));
    smoke->setPosition(920, 220);
    smoke->setLife(0.5f);
    smoke->setDuration(500.5f);
    smoke->setStartColor({0, 0, 0, 1});
    smoke->setEndColor({0.65f, 0.65f, 0.65f, 1});
    smoke->setGravity({150, 0});
    smoke->setEmissionRate(100);

    frames(12);  // 0.2 s at 100 a second, none old enough to die
    EXPECT_EQ(smoke->particleCount(), 20u);
    frames(108);
    // About rate x life alive; the smoke's own life variance spreads it a little.
    EXPECT_NEAR(double(smoke->particleCount()), 50.0, 8.0);

    const auto d = drawn();
    ASSERT_EQ(d.size(), smoke->particleCount());
    float sumX = 0;
    int grey = 0;
    for (const SpriteDraw& s : d) {
        EXPECT_EQ(s.color.r, s.color.g);
        EXPECT_EQ(s.color.g, s.color.b);
        EXPECT_LE(s.color.r, 166);  // 0.65 of full
        EXPECT_EQ(s.color.a, 255);
        if (s.color.r > 80) ++grey;
        sumX += centreOf(s).x;
    }
    EXPECT_GT(grey, 5) << "older particles turn grey";
    // Gravity (150, 0) drifts the plume right by 75 t squared: over lives of 0 to 0.5 s,
    // about 6 points on average. No drift would leave the mean at 920.
    EXPECT_GT(sumX / float(d.size()), 923.0f);

    // Life: half a second, give or take the variance.
    smoke->stopSystem();
    frames(23);
    EXPECT_GT(smoke->particleCount(), 0u);
    frames(14);
    EXPECT_EQ(smoke->particleCount(), 0u);

    // The duration runs out by itself after 500.5 s.
    smoke->resetSystem();
    frames(30029);
    EXPECT_TRUE(smoke->isActive());
    frames(1);
    EXPECT_FALSE(smoke->isActive());
}

// --- description files ---

// Every key lands in its own setting; the colour variances are read in both spellings.
TEST_F(ParticleSystemTest, ParseReadsEveryKey) {
    using Get = std::function<float(const ParticleConfig&)>;
    const struct {
        const char* key;
        float value;
        Get get;
    } keys[] = {
        {"maxParticles", 42, [](const ParticleConfig& c) { return float(c.maxParticles); }},
        {"duration", 3.5f, [](const ParticleConfig& c) { return c.duration; }},
        {"particleLifespan", 2, [](const ParticleConfig& c) { return c.life; }},
        {"particleLifespanVariance", 0.25f, [](const ParticleConfig& c) { return c.lifeVar; }},
        {"angle", 33, [](const ParticleConfig& c) { return c.angle; }},
        {"angleVariance", 7, [](const ParticleConfig& c) { return c.angleVar; }},
        {"speed", 120, [](const ParticleConfig& c) { return c.speed; }},
        {"speedVariance", 12, [](const ParticleConfig& c) { return c.speedVar; }},
        {"gravityx", -5, [](const ParticleConfig& c) { return c.gravity.x; }},
        {"gravityy", 6, [](const ParticleConfig& c) { return c.gravity.y; }},
        {"radialAcceleration", 8, [](const ParticleConfig& c) { return c.radialAccel; }},
        {"radialAccelVariance", 9, [](const ParticleConfig& c) { return c.radialAccelVar; }},
        {"tangentialAcceleration", -10, [](const ParticleConfig& c) { return c.tangentialAccel; }},
        {"tangentialAccelVariance", 11, [](const ParticleConfig& c) { return c.tangentialAccelVar; }},
        {"maxRadius", 13, [](const ParticleConfig& c) { return c.startRadius; }},
        {"maxRadiusVariance", 14, [](const ParticleConfig& c) { return c.startRadiusVar; }},
        {"minRadius", 15, [](const ParticleConfig& c) { return c.endRadius; }},
        {"minRadiusVariance", 16, [](const ParticleConfig& c) { return c.endRadiusVar; }},
        {"rotatePerSecond", 17, [](const ParticleConfig& c) { return c.rotatePerSecond; }},
        {"rotatePerSecondVariance", 18, [](const ParticleConfig& c) { return c.rotatePerSecondVar; }},
        {"sourcePositionVariancex", 19, [](const ParticleConfig& c) { return c.posVar.x; }},
        {"sourcePositionVariancey", 20, [](const ParticleConfig& c) { return c.posVar.y; }},
        {"startParticleSize", 21, [](const ParticleConfig& c) { return c.startSize; }},
        {"startParticleSizeVariance", 22, [](const ParticleConfig& c) { return c.startSizeVar; }},
        {"finishParticleSize", 23, [](const ParticleConfig& c) { return c.endSize; }},
        {"finishParticleSizeVariance", 24, [](const ParticleConfig& c) { return c.endSizeVar; }},
        {"rotationStart", 25, [](const ParticleConfig& c) { return c.startSpin; }},
        {"rotationStartVariance", 26, [](const ParticleConfig& c) { return c.startSpinVar; }},
        {"rotationEnd", 27, [](const ParticleConfig& c) { return c.endSpin; }},
        {"rotationEndVariance", 28, [](const ParticleConfig& c) { return c.endSpinVar; }},
        {"startColorRed", 0.1f, [](const ParticleConfig& c) { return c.startColor.r; }},
        {"startColorGreen", 0.2f, [](const ParticleConfig& c) { return c.startColor.g; }},
        {"startColorBlue", 0.3f, [](const ParticleConfig& c) { return c.startColor.b; }},
        {"startColorAlpha", 0.4f, [](const ParticleConfig& c) { return c.startColor.a; }},
        {"startColorVarianceRed", 0.05f, [](const ParticleConfig& c) { return c.startColorVar.r; }},
        {"startColorGreenVariance", 0.06f, [](const ParticleConfig& c) { return c.startColorVar.g; }},
        {"startColorVarianceBlue", 0.07f, [](const ParticleConfig& c) { return c.startColorVar.b; }},
        {"startColorAlphaVariance", 0.08f, [](const ParticleConfig& c) { return c.startColorVar.a; }},
        {"finishColorRed", 0.5f, [](const ParticleConfig& c) { return c.endColor.r; }},
        {"finishColorGreen", 0.6f, [](const ParticleConfig& c) { return c.endColor.g; }},
        {"finishColorBlue", 0.7f, [](const ParticleConfig& c) { return c.endColor.b; }},
        {"finishColorAlpha", 0.8f, [](const ParticleConfig& c) { return c.endColor.a; }},
        {"finishColorVarianceRed", 0.09f, [](const ParticleConfig& c) { return c.endColorVar.r; }},
        {"finishColorGreenVariance", 0.1f, [](const ParticleConfig& c) { return c.endColorVar.g; }},
        {"finishColorVarianceBlue", 0.11f, [](const ParticleConfig& c) { return c.endColorVar.b; }},
        {"finishColorAlphaVariance", 0.12f, [](const ParticleConfig& c) { return c.endColorVar.a; }},
        {"emitterType", 1,
         [](const ParticleConfig& c) { return c.mode == ParticleConfig::Mode::Radius ? 1.f : 0.f; }},
    };
    std::string body = real("blendFuncSource", 1) + real("blendFuncDestination", 769);
    for (const auto& k : keys) body += real(k.key, k.value) + "\n";
    body += text("textureFileName", "spark.png") + text("textureImageData", "AAAA") +
            "<key>someoneElsesKey</key><array><true/></array>";
    ParticleConfig c;
    std::string error;
    ASSERT_TRUE(ParticleSystem::parseConfig(plist(body), c, &error)) << error;
    for (const auto& k : keys) EXPECT_FLOAT_EQ(k.get(c), k.value) << k.key;
    EXPECT_EQ(c.blend, (gb::BlendFunc{Factor::One, Factor::OneMinusSrcColor}));
    EXPECT_EQ(c.textureFileName, "spark.png");
    EXPECT_EQ(c.textureImageData, "AAAA");
    EXPECT_FLOAT_EQ(c.emissionRate, 21.0f);  // 42 over a life of 2

    // Left out, a key keeps its default; integers and strings carry numbers too.
    ASSERT_TRUE(
        ParticleSystem::parseConfig("<plist><dict><key>maxParticles</key><integer> 30 "
                                    "</integer><key>speed</key><string>5e1</string></dict></plist>",
                                    c, &error))
        << error;
    ParticleConfig expected;
    expected.maxParticles = 30;
    expected.speed = 50;
    expected.emissionRate = 30;
    EXPECT_EQ(c.maxParticles, expected.maxParticles);
    EXPECT_EQ(c.speed, expected.speed);
    EXPECT_EQ(c.emissionRate, expected.emissionRate);
    EXPECT_EQ(c.life, expected.life);
    EXPECT_EQ(c.endSize, -1.0f);
    EXPECT_EQ(c.startColor, expected.startColor);
    EXPECT_EQ(c.endColor, expected.endColor);
    EXPECT_EQ(c.blend, gb::BlendFunc{});
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Gravity);
}

// Files write GL's numbers. The constant-colour factors read as GL's blend colour, which
// nothing changes from (0, 0, 0, 0), makes them; a number GL would refuse gives the default.
TEST_F(ParticleSystemTest, BlendNumbersOfAFileBecomeTheFactorsGlMeans) {
    const struct {
        double number;
        Factor asSource;
        Factor asDestination;
    } cases[] = {
        {0, Factor::Zero, Factor::Zero},
        {1, Factor::One, Factor::One},
        {768, Factor::SrcColor, Factor::SrcColor},
        {769, Factor::OneMinusSrcColor, Factor::OneMinusSrcColor},
        {770, Factor::SrcAlpha, Factor::SrcAlpha},
        {771, Factor::OneMinusSrcAlpha, Factor::OneMinusSrcAlpha},
        {772, Factor::DstAlpha, Factor::DstAlpha},
        {773, Factor::OneMinusDstAlpha, Factor::OneMinusDstAlpha},
        {774, Factor::DstColor, Factor::DstColor},
        {775, Factor::OneMinusDstColor, Factor::OneMinusDstColor},
        // Saturated alpha is a source factor only in GL ES 2.0.
        {776, Factor::SrcAlphaSaturate, Factor::OneMinusSrcAlpha},
        {0x8001, Factor::Zero, Factor::Zero},
        {0x8002, Factor::One, Factor::One},
        {0x8003, Factor::Zero, Factor::Zero},
        {0x8004, Factor::One, Factor::One},
        {777, Factor::SrcAlpha, Factor::OneMinusSrcAlpha},
        {2, Factor::SrcAlpha, Factor::OneMinusSrcAlpha},
        {770.4, Factor::SrcAlpha, Factor::SrcAlpha},
        {-1, Factor::SrcAlpha, Factor::OneMinusSrcAlpha},
        {1e12, Factor::SrcAlpha, Factor::OneMinusSrcAlpha},
    };
    for (const auto& c : cases) {
        ParticleConfig config;
        std::string error;
        ASSERT_TRUE(ParticleSystem::parseConfig(
            plist(real("blendFuncSource", c.number) + real("blendFuncDestination", c.number)), config,
            &error))
            << error;
        EXPECT_EQ(config.blend.src, c.asSource) << c.number;
        EXPECT_EQ(config.blend.dst, c.asDestination) << c.number;
    }
}

// A file that cannot be read or is not a description file is reported once and gives an
// empty emitter that emits nothing and costs nothing.
TEST_F(ParticleSystemTest, BadFilesAreReportedOnceAndGiveAnEmptyEmitter) {
    const struct {
        const char* what;
        std::optional<std::string> content;  // none: no file at all
    } cases[] = {
        {"missing file", std::nullopt},
        {"not XML", std::string("maxParticles = 10 <dict")},
        {"empty file", std::string()},
        {"no top-level dict", std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>")},
        {"a value that is not a number",
         plist(text("textureFileName", "a.png") + "<key>speed</key><real>fast</real>")},
        {"a number key holding a dict", plist("<key>angle</key><dict/>")},
        {"a key with no value", plist(real("speed", 1) + "<key>angle</key>")},
        {"something other than a key", plist("<real>1</real><real>2</real>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = "bad/" + gbtest::nameOf(c.what) + ".plist";
        if (c.content) write(path, *c.content);
        events.clear();
        for (int i = 0; i < 2; ++i) {
            ParticleSystem* ps = add(ParticleSystem::create(path));
            EXPECT_FALSE(ps->isActive());
            EXPECT_EQ(ps->getTotalParticles(), 0);
            frames(30);
            EXPECT_EQ(ps->particleCount(), 0u);
            EXPECT_EQ(sm().scheduler().size(), 0u);
            EXPECT_EQ(gb::Driver::dumpNode(*ps).find("file")->asString(), path);
            ps->resetSystem();
            frames(30);
            EXPECT_EQ(ps->particleCount(), 0u);
            EXPECT_EQ(sm().scheduler().size(), 0u);
            ps->removeFromParent();
        }
        const auto reports = missing();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].find("path")->asString(), path);
    }
    // A folder in place of the file.
    fs::create_directories(root_ / "folder.plist");
    EXPECT_EQ(ParticleSystem::create("folder.plist")->getTotalParticles(), 0);
    EXPECT_EQ(missing().size(), 2u);
}

// Absurd numbers are brought into range rather than refused: the file still plays, and no
// value can exhaust memory or fill the frame.
TEST_F(ParticleSystemTest, AbsurdValuesAreClamped) {
    ParticleSystem* ps =
        fromKeys(real("maxParticles", 1e12) + real("particleLifespan", 0.5) +
                 "<key>speed</key><real>nan</real><key>angle</key><real>-inf</real>" +
                 real("angleVariance", -20) + real("blendFuncSource", 12345) +
                 real("finishParticleSize", -7) + real("startColorRed", 4) + real("duration", -30));
    const ParticleConfig& c = ps->config();
    EXPECT_EQ(c.maxParticles, ParticleConfig::kMaxParticlesCap);
    EXPECT_FLOAT_EQ(c.emissionRate, 20000.0f);
    EXPECT_EQ(c.speed, ParticleConfig{}.speed);
    EXPECT_EQ(c.angle, ParticleConfig{}.angle);
    EXPECT_EQ(c.angleVar, 20.0f);
    EXPECT_EQ(c.blend.src, Factor::SrcAlpha);
    EXPECT_EQ(c.endSize, -1.0f);
    EXPECT_EQ(c.startColor.r, 1.0f);
    EXPECT_EQ(c.duration, -1.0f);
    for (int i = 0; i < 40; ++i) {
        sm().frame();
        ASSERT_LE(ps->particleCount(), std::size_t(ParticleConfig::kMaxParticlesCap));
    }
    EXPECT_EQ(ps->particleCount(), std::size_t(ParticleConfig::kMaxParticlesCap));
    EXPECT_TRUE(missing().empty());

    const struct {
        const char* what;
        std::string keys;
        int total;
    } counts[] = {
        {"negative count", real("maxParticles", -5), 0},
        {"count beyond int", real("maxParticles", 1e300), ParticleConfig::kMaxParticlesCap},
        {"fractional count", real("maxParticles", 2.6), 3},
    };
    for (const auto& k : counts) {
        ParticleConfig parsed;
        ASSERT_TRUE(ParticleSystem::parseConfig(plist(k.keys), parsed, nullptr)) << k.what;
        EXPECT_EQ(parsed.maxParticles, k.total) << k.what;
    }
    ps->setTotalParticles(-3);
    EXPECT_EQ(ps->getTotalParticles(), 0);
    EXPECT_EQ(ps->particleCount(), 0u);
}

// The picture: beside the file, else the inline data, else the engine's soft dot.
TEST_F(ParticleSystemTest, PictureComesFromTheFileTheInlineDataOrTheSoftDot) {
    writeBytes("fx/pics/spark.png", pngBytes(6, 4, {255, 0, 0, 255}));
    const std::string inlinePng = base64(gzip(pngBytes(5, 3, {0, 255, 0, 255})));
    const std::string dotKey = std::string(TextureCache::kGeneratedPrefix) + "particle-dot";
    const struct {
        const char* what;
        std::string keys;
        int width;               // of the picture in use
        std::string path;        // texturePath()
        std::string reported;    // missing-asset, if any
        std::uint8_t green = 0;  // of the picture's first pixel
    } cases[] = {
        {"file beside the description", text("textureFileName", "pics/spark.png"), 6, "fx/pics/spark.png",
         ""},
        {"file wins over inline data",
         text("textureFileName", "pics/../pics/spark.png") + text("textureImageData", inlinePng), 6,
         "fx/pics/spark.png", ""},
        {"inline data when the file is missing",
         text("textureFileName", "gone.png") + text("textureImageData", inlinePng), 5, "", "", 255},
        {"inline data alone", text("textureImageData", inlinePng), 5, "", "", 255},
        {"missing file and no data", text("textureFileName", "gone.png"), 64, "", "fx/gone.png", 255},
        {"no picture named", "", 64, "", "", 255},
        {"inline data that does not decode", text("textureImageData", "H4sI!!!"), 64, "", "", 255},
        {"inline data that is not gzip", text("textureImageData", base64({1, 2, 3, 4, 5})), 64, "", "", 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        ParticleSystem* ps = fromKeys(c.keys, "fx/" + gbtest::nameOf(c.what) + ".plist");
        gb::Texture* t = ps->getTexture();
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->isPlaceholder());
        EXPECT_EQ(t->width(), c.width);
        EXPECT_EQ(ps->texturePath(), c.path);
        if (c.width == 64) {
            EXPECT_EQ(t->path(), dotKey);
        }
        ASSERT_FALSE(t->pixels().empty());
        EXPECT_EQ(t->pixels()[1], c.green);
        const auto reports = missing();
        if (c.reported.empty()) {
            EXPECT_TRUE(reports.empty());
        } else {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].find("path")->asString(), c.reported);
        }
    }
    // Pictures made in memory have no file to come back from, so they outlive an upload.
    gb::Texture* dot = TextureCache::instance().find(dotKey);
    ASSERT_NE(dot, nullptr);
    dot->releasePixels();
    EXPECT_FALSE(dot->pixels().empty());
    // The dot is soft: clear at the corner, solid in the middle.
    EXPECT_EQ(dot->pixels()[3], 0);
    EXPECT_GT(dot->pixels()[(32 * 64 + 32) * 4 + 3], 240);
}

TEST_F(ParticleSystemTest, DumpCarriesFileActiveAndParticles) {
    ParticleSystem* file = fromKeys(real("maxParticles", 10) + real("duration", 0.5), "fx/sparks.plist");
    ParticleSystem* smoke = add(ParticleSystem::createSmoke());
    frames(12);
    const gb::Json f = gb::Driver::dumpNode(*file);
    EXPECT_EQ(f.find("type")->asString(), "ParticleSystem");
    EXPECT_EQ(f.find("file")->asString(), "fx/sparks.plist");
    EXPECT_TRUE(f.find("active")->asBool());
    EXPECT_EQ(f.find("particles")->asNumber(), 2.0);
    EXPECT_TRUE(f.find("texture")->isNull());  // the soft dot is no asset
    const gb::Json s = gb::Driver::dumpNode(*smoke);
    EXPECT_TRUE(s.find("file")->isNull());
    EXPECT_EQ(s.find("particles")->asNumber(), double(smoke->particleCount()));
    frames(30);
    EXPECT_FALSE(gb::Driver::dumpNode(*file).find("active")->asBool());
}

// --- drawing ---

// One sprite per particle, all with the emitter's picture and blend, each a quad of the
// particle's size centred on it, spun clockwise by its rotation and tinted with its colour.
TEST_F(ParticleSystemTest, DrawsOneSpritePerParticleWithOneTextureAndBlend) {
    ParticleSystem* ps =
        fromKeys(real("maxParticles", 30) + real("particleLifespan", 1) + real("angleVariance", 180) +
                 real("startParticleSize", 12) + real("rotationStart", 90) + real("rotationEnd", 90) +
                 real("startColorRed", 1) + real("startColorGreen", 0.5) + real("startColorBlue", 0) +
                 real("startColorAlpha", 1) + real("finishColorRed", 1) + real("finishColorGreen", 0.5) +
                 real("finishColorBlue", 0) + real("finishColorAlpha", 1) + real("blendFuncSource", 770) +
                 real("blendFuncDestination", 1));
    ps->setPosition(480, 320);
    ps->setOpacity(128);
    frames(40);
    ASSERT_EQ(ps->particleCount(), 20u);
    const auto d = drawn();
    ASSERT_EQ(d.size(), 20u);
    for (const SpriteDraw& s : d) {
        EXPECT_EQ(s.texture, ps->getTexture());
        EXPECT_EQ(s.blend, (gb::BlendFunc{Factor::SrcAlpha, Factor::One}));
        EXPECT_EQ(s.size, gb::Size(12, 12));
        EXPECT_EQ(s.textureRect, gb::Rect(0, 0, 64, 64));
        EXPECT_EQ(s.color, (Color4B{255, 128, 0, 128}));
        // A quarter turn clockwise takes the quad's x axis to -y.
        const Vec2 x = s.transform.applyToVector({1, 0});
        EXPECT_NEAR(x.x, 0, 1e-5);
        EXPECT_NEAR(x.y, -1, 1e-5);
        // Speed 100 for under 0.67 s from (480, 320).
        EXPECT_LE(centreOf(s).distance({480, 320}), 67.0f);
    }

    // Invisible: nothing drawn, but the emitter goes on.
    ps->setVisible(false);
    frames(30);
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(ps->particleCount(), 30u);
}

// On the real renderer, a whole emitter goes out in one draw call.
TEST_F(ParticleSystemTest, DrawsInOneDrawCallOnTheGlRenderer) {
    gb::GlWindowOptions o;
    o.width = 480;
    o.height = 320;
    o.offscreen = true;
    o.vsync = false;
    std::string error;
    auto window = gb::GlWindow::create(o, &error);
    ASSERT_NE(window, nullptr) << error;
    gb::GlRenderer renderer;
    ASSERT_TRUE(renderer.init(&error)) << error;

    // Red particles piled on the middle of the screen.
    ParticleSystem* ps =
        fromKeys(real("maxParticles", 40) + real("speed", 0) + real("startParticleSize", 40) +
                 real("startColorGreen", 0) + real("startColorBlue", 0) + real("finishColorGreen", 0) +
                 real("finishColorBlue", 0) + real("finishColorAlpha", 1) + real("blendFuncDestination", 1));
    ps->setPosition(480, 320);
    frames(30);
    ASSERT_EQ(ps->particleCount(), 20u);

    const gb::Size px = window->drawableSize();
    const int w = int(px.width), h = int(px.height);
    renderer.beginFrame(w, h, sm().getWinSize());
    sm().draw(renderer);
    renderer.endFrame();
    EXPECT_EQ(renderer.drawCalls(), 1);
    EXPECT_EQ(renderer.spritesDrawn(), 20);
    const std::vector<std::uint8_t> pixels = gb::GlRenderer::readPixels(w, h);
    auto at = [&](float x, float y) {
        const int col = int(x * float(w) / 960.0f);
        const int row = h - 1 - int(y * float(h) / 640.0f);
        return &pixels[(std::size_t(row) * std::size_t(w) + std::size_t(col)) * 4];
    };
    EXPECT_GT(at(480, 320)[0], 240);
    EXPECT_LT(at(480, 320)[1], 10);
    EXPECT_LT(at(100, 100)[0], 10);

    ps->removeFromParent();
    sm().drainReleasePool();
    renderer.releaseGpu(true);
}

// Our seed files for the fuzzer go through the parser on every run, so a change that breaks
// on one of them shows up here too.
TEST_F(ParticleSystemTest, FuzzCorpusParsesWithoutHarm) {
    const fs::path corpus = fs::path(GEARBAY_TEST_FIXTURES).parent_path() / "fuzz" / "corpus" / "particles";
    int files = 0;
    int parsed = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        std::ifstream f(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        ++files;
        ParticleConfig c;
        std::string error;
        if (!ParticleSystem::parseConfig(content, c, &error)) {
            EXPECT_FALSE(error.empty()) << entry.path();
            continue;
        }
        ++parsed;
        EXPECT_LE(c.maxParticles, ParticleConfig::kMaxParticlesCap) << entry.path();
        std::vector<std::uint8_t> png;
        if (ParticleSystem::unpackImageData(c.textureImageData, png)) {
            EXPECT_LE(png.size(), ParticleSystem::kMaxImageBytes);
        }
    }
    EXPECT_GE(files, 3);
    EXPECT_GE(parsed, 1);
}

}  // namespace
