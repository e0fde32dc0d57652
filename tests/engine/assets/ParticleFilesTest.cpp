// The generated particle files, as the engine reads them from the build's asset folder.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Random.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "tests/engine/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using gb::Assets;
using gb::ParticleSystem;
using gb::TextureCache;

const fs::path kSource = GEARBAY_SOURCE_DIR;
const fs::path kGenerator = kSource / "tools/assets/particles/generate.py";

// At 60 frames a second.
constexpr int kTenSeconds = 600;
constexpr int kTwoAndAHalfSeconds = 150;

std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

struct Entry {
    std::string path, picture;
    bool loops;
    double duration;  // -1 for "until stopped"
};

std::vector<Entry> manifest() {
    std::string error;
    const auto json = gb::Json::parse(readFile(kSource / "tools/assets/particles/manifest.json"), &error);
    EXPECT_TRUE(json && json->isArray()) << error;
    std::vector<Entry> out;
    if (!json || !json->isArray()) return out;
    for (const gb::Json& e : json->asArray()) {
        const gb::Json* d = e.find("duration");
        out.push_back({e.find("path")->asString(), e.find("picture")->asString(), e.find("loop")->asBool(),
                       d->isNumber() ? d->asNumber() : -1.0});
    }
    return out;
}

// The build's asset folder, as the game sees it, and a running scene.
class ParticleFilesTest : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gb::Random::seed(424242);
        TextureCache::instance().clear();
        Assets::resetReported();
        oldRoot_ = Assets::root();
        Assets::setRoot(GEARBAY_ASSET_DIR);
        scene_ = runScene();
        entries_ = manifest();
        ASSERT_FALSE(entries_.empty());
    }
    void TearDown() override {
        EngineTest::TearDown();
        TextureCache::instance().clear();
        Assets::resetReported();
        Assets::setRoot(oldRoot_);
    }

    // Where and how the game places it.
    ParticleSystem* setOff(const Entry& e) {
        ParticleSystem* ps = scene_->addChild(ParticleSystem::create(e.path), 30);
        ps->setPosition(480, 320);
        if (e.path == "particals/cover_play_sparkle.plist") ps->setScale(0.5f);
        return ps;
    }

    std::vector<Entry> entries_;
    std::string oldRoot_;
    gb::Scene* scene_ = nullptr;
};

TEST_F(ParticleFilesTest, EveryFileLoadsWithItsOwnPictureAndEmits) {
    for (const Entry& e : entries_) {
        SCOPED_TRACE(e.path);
        ParticleSystem* ps = setOff(e);
        EXPECT_EQ(ps->texturePath(), e.picture);
        EXPECT_FLOAT_EQ(ps->config().duration, float(e.duration));
        frames(5);
        EXPECT_GT(ps->particleCount(), 0u);
        ps->removeFromParent();
    }
    const auto missing = eventsOf("missing-asset");
    EXPECT_TRUE(missing.empty()) << missing.front().dump();
}

// The fireworks and the Play sparkle are set off and left in the scene: they must end on
// their own, all of them together as a burst sets them off.
TEST_F(ParticleFilesTest, OneShotEffectsEndByThemselves) {
    std::vector<std::pair<std::string, ParticleSystem*>> shots;
    for (const Entry& e : entries_)
        if (!e.loops) shots.emplace_back(e.path, setOff(e));
    ASSERT_FALSE(shots.empty());
    frames(kTwoAndAHalfSeconds);
    for (const auto& [path, ps] : shots) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(ps->isActive());
        EXPECT_EQ(ps->particleCount(), 0u);
    }
}

// The welding sparks run as long as a repair takes, and after stopSystem no new spark comes
// while the old ones die out.
TEST_F(ParticleFilesTest, LoopingEffectsRunUntilStoppedThenDieOut) {
    for (const Entry& e : entries_) {
        if (!e.loops) continue;
        SCOPED_TRACE(e.path);
        ParticleSystem* ps = setOff(e);
        frames(kTenSeconds);
        EXPECT_TRUE(ps->isActive());
        EXPECT_GT(ps->particleCount(), 0u);
        ps->stopSystem();
        std::size_t before = ps->particleCount();
        for (int i = 0; i < kTwoAndAHalfSeconds; ++i) {
            sm().frame();
            ASSERT_LE(ps->particleCount(), before) << "frame " << i + 1 << " after the stop";
            before = ps->particleCount();
        }
        EXPECT_TRUE(ps->isFinished());
    }
}

#if defined(GEARBAY_PYTHON)
// Two runs, with different string hashing, give the bytes the build put in the asset folder.
TEST(ParticleGenerator, TwoRunsGiveTheBuildsBytes) {
    const fs::path root = gbtest::freshTestDir("particle-generator");
    for (const char* run : {"1", "2"}) {
        const std::string cmd = std::string("PYTHONHASHSEED=") + run + " '" + GEARBAY_PYTHON + "' '" +
                                kGenerator.string() + "' --out '" + (root / run).string() + "' >/dev/null";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    }
    for (const Entry& e : manifest()) {
        SCOPED_TRACE(e.path);
        const std::string built = readFile(fs::path(GEARBAY_ASSET_DIR) / e.path);
        EXPECT_FALSE(built.empty());
        // Compared whole, but not printed whole: the files are long.
        EXPECT_TRUE(readFile(root / "1" / e.path) == built) << "first run differs from the build";
        EXPECT_TRUE(readFile(root / "2" / e.path) == built) << "second run differs from the build";
    }
}
#endif

}  // namespace
