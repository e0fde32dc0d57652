// The reader of the app's packed assets, over a desktop stand-in of the platform's asset
// manager, driven through the engine's own readers.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "AssetManagerSource.h"
#include "AssetStub.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/base/FileSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using gb::Assets;
using gb::AudioEngine;
using gb::TextureCache;

// The plain disk reader the tests compare against, bypassing Assets and its source. A file that
// cannot be opened gives an empty vector, which then fails in the decoding checks.
std::vector<std::uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The texture cache, the audio engine, the asset root and source, and the stub's read limit are
// shared by the whole process, so the fixture resets them around a test. A test writes its own
// assets or points at the game's folder, then calls useManagerOver to read them through the
// manager.
class AssetManagerSourceTest : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TextureCache::instance().clear();
        AudioEngine::instance().reset();
        Assets::resetReported();
        Assets::setRoot(GEARBAY_ASSET_DIR);
        dir_ = gbtest::freshTestDir("android-assets");
        // Zero takes the limit off, so reads come back whole until a test sets a limit.
        assetstub::setMostBytesPerRead(0);
    }
    void TearDown() override {
        // The count of open assets below comes after the cache is cleared and the audio backend is
        // gone, since playing music holds its asset open until the backend lets it go.
        TextureCache::instance().clear();
        AudioEngine::instance().setBackend(nullptr);
        AudioEngine::instance().reset();
        Assets::setRoot(GEARBAY_ASSET_DIR);
        Assets::resetReported();
        assetstub::setMostBytesPerRead(0);
        EXPECT_EQ(assetstub::openAssets(), 0) << "an asset was left open";
        EngineTest::TearDown();
    }

    // The packed assets are those of `folder`; the source is installed unless told otherwise.
    static gb::AssetManagerSource* useManagerOver(const fs::path& folder, bool install = true) {
        auto source =
            std::make_unique<gb::AssetManagerSource>(assetstub::folderManager(folder.string()), nullptr);
        // Taken before the move, which passes on ownership but leaves the object where it is. The
        // pointer is good for as long as Assets, or kept_, holds the source.
        gb::AssetManagerSource* raw = source.get();
        if (install)
            Assets::setSource(std::move(source));
        else
            kept_.push_back(std::move(source));
        return raw;
    }
    void write(const std::string& rel, const std::string& bytes) const {
        fs::create_directories((dir_ / rel).parent_path());
        // The stream is a temporary, so it is closed and its bytes are on disk when the statement
        // ends, before a reader can open the file.
        std::ofstream(dir_ / rel, std::ios::binary) << bytes;
    }
    void copyIn(const fs::path& from, const std::string& rel) const {
        fs::create_directories((dir_ / rel).parent_path());
        // An existing target makes copy_file throw, so a name can be copied in once per test
        // folder.
        fs::copy_file(from, dir_ / rel);
    }
    // Counts the events of kind `ev` for exactly this path. The field is read without a check, so
    // it suits only kinds of event that carry a "path".
    std::size_t count(const std::string& ev, const std::string& path) const {
        std::size_t n = 0;
        for (const auto& e : eventsOf(ev))
            if (e.find("path")->asString() == path) ++n;
        return n;
    }
    // The whole text of the log line must match; a line that merely contains it is not counted.
    std::size_t logLines(const std::string& text) const {
        std::size_t n = 0;
        for (const auto& e : eventsOf("log"))
            if (e.find("text")->asString() == text) ++n;
        return n;
    }

    fs::path dir_;
    // Sources that were not installed have no other owner, so they are held here until the program
    // ends. It is static because useManagerOver is.
    static inline std::vector<std::unique_ptr<gb::AssetManagerSource>> kept_;
};

// Every way the decoders and the mixer move about a file, whole reads and a compressed
// entry's short ones alike.
TEST_F(AssetManagerSourceTest, ReadsSeeksAndSizesAsAPlainFileDoes) {
    std::string bytes(1000, '\0');
    // The step of 7 is odd, so the byte values repeat only after 256 places: a read from a
    // slightly wrong offset cannot match by chance. Byte 0 is 3, and byte 37 is 262, which wraps
    // to 6.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + 3);
    write("data/blob.bin", bytes);
    // Not installed: the source is called directly, so what is tested is its own File and not the
    // path through Assets.
    const gb::AssetManagerSource* source = useManagerOver(dir_, false);

    // With 5 bytes a read, the 30 asked for below take six reads of the asset; 4096 is more than
    // the file holds. The results must be the same for them all, so File has to go on reading
    // until it has the count or reaches the end.
    for (std::size_t most : {std::size_t(0), std::size_t(1), std::size_t(5), std::size_t(4096)}) {
        SCOPED_TRACE("bytes per read " + std::to_string(most));
        assetstub::setMostBytesPerRead(most);
        std::string why;
        std::unique_ptr<gb::File> file = source->open("data/blob.bin", why);
        ASSERT_NE(file, nullptr) << why;
        EXPECT_EQ(file->size(), 1000);

        char got[64] = {};
        EXPECT_EQ(file->read(got, 30), 30u);
        EXPECT_EQ(std::string(got, 30), bytes.substr(0, 30));
        EXPECT_EQ(file->tell(), 30);
        // 30 bytes are read, so 7 further on is 37, and the five bytes after that leave the place
        // at 42.
        EXPECT_EQ(file->seek(7, gb::File::From::Here), 37);
        EXPECT_EQ(file->read(got, 5), 5u);
        EXPECT_EQ(std::string(got, 5), bytes.substr(37, 5));

        // Ten bytes left of the twenty asked for.
        EXPECT_EQ(file->seek(-10, gb::File::From::End), 990);
        EXPECT_EQ(file->read(got, 20), 10u);
        EXPECT_EQ(std::string(got, 10), bytes.substr(990, 10));
        EXPECT_EQ(file->read(got, 1), 0u) << "read past the end";

        // A seek outside the asset fails and leaves the place where it was.
        EXPECT_EQ(file->seek(500, gb::File::From::Start), 500);
        // The file is 1000 bytes long, so 1001 lies outside it, as does -1. The third seek starts
        // from 500, and 500 - 501 is -1 again.
        EXPECT_LT(file->seek(1001, gb::File::From::Start), 0);
        EXPECT_LT(file->seek(-1, gb::File::From::Start), 0);
        EXPECT_LT(file->seek(-501, gb::File::From::Here), 0);
        EXPECT_EQ(file->tell(), 500);

        std::string all(1000, '\0');
        EXPECT_EQ(file->seek(0, gb::File::From::Start), 0);
        // A whole read after the failed seeks and the read at the end shows that neither left the
        // file in a state that stops later reads.
        EXPECT_EQ(file->read(all.data(), 1000), 1000u);
        EXPECT_EQ(all, bytes);
        EXPECT_EQ(file->read(got, 0), 0u);

        EXPECT_EQ(assetstub::openAssets(), 1);
        // The File owns the open asset: destroying it is what closes the asset, with no separate
        // close call.
        file.reset();
        EXPECT_EQ(assetstub::openAssets(), 0);
    }
}

// A name is matched as it is written, relative to the asset folder. Folders, the empty name,
// absolute paths and paths with ".." are refused even where the disk has something there, and the
// reason given must contain the name.
TEST_F(AssetManagerSourceTest, NamesAreTheAssetPathsAndOnlyFilesExist) {
    write("pics/one.png", "not looked at");
    write("empty.txt", "");
    fs::create_directories(dir_ / "folder");
    const gb::AssetManagerSource* source = useManagerOver(dir_);
    EXPECT_EQ(Assets::fullPath("pics/one.png"), "pics/one.png");
    // A real file on this disk, so only the rule about names can make it fail. The string must
    // outlive the loop, because its case keeps a pointer into it.
    const std::string absolute = (dir_ / "pics/one.png").string();

    struct Case {
        const char* name;
        bool there;
    };
    for (const Case& c : {Case{"pics/one.png", true}, Case{"empty.txt", true}, Case{"pics/two.png", false},
                          Case{"folder", false}, Case{"pics", false}, Case{"", false},
                          Case{absolute.c_str(), false}, Case{"folder/../empty.txt", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(source->exists(c.name), c.there);
        EXPECT_EQ(Assets::exists(c.name), c.there);
        std::string why;
        // The opened file is a temporary and is gone at the end of the statement, which is why no
        // asset may be open at the end of the round.
        EXPECT_EQ(Assets::open(c.name, &why) != nullptr, c.there);
        if (!c.there) {
            EXPECT_NE(why.find(c.name), std::string::npos) << why;
        }
        EXPECT_EQ(assetstub::openAssets(), 0);
    }
}

// The game's own pictures, a few bytes a read: sized from the header, decoded on the workers,
// and decoded again when their pixels were let go, the same as from the folder.
TEST_F(AssetManagerSourceTest, PicturesDecodeOnTheWorkersAndAgainOnceTheirPixelsWent) {
    const std::vector<std::string> pictures = {"back-btn.png", "3.png", "Select-Your-Car-copy.png"};
    std::vector<std::vector<std::uint8_t>> expected;
    for (const std::string& p : pictures) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        // The expected pixels come from the same decoder fed straight from disk, so a difference
        // later on lies in how the bytes were read and not in the picture format.
        ASSERT_TRUE(gb::decodeImage(fileBytes(fs::path(GEARBAY_ASSET_DIR) / p), w, h, rgba)) << p;
        expected.push_back(std::move(rgba));
    }
    useManagerOver(GEARBAY_ASSET_DIR);
    // Seven bytes is less than the eight of a PNG signature, so even the first thing a decoder
    // looks at takes two reads.
    assetstub::setMostBytesPerRead(7);
    // The stub's counter runs on through the test program, so only the difference from here means
    // anything.
    const int openedBefore = assetstub::assetsOpened();

    std::vector<gb::Texture*> textures;
    for (const std::string& p : pictures) {
        // All the pictures are requested before the first one's pixels are looked at, so several
        // can be waiting on the workers at once.
        gb::Texture* t = TextureCache::instance().get(p);
        EXPECT_TRUE(t->isDecoding()) << p << " is decoded on a worker";
        textures.push_back(t);
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(pictures[i]);
        gb::Texture* t = textures[i];
        EXPECT_FALSE(t->isPlaceholder());
        EXPECT_TRUE(t->edgesFilled());
        // Asking for the pixels has to wait for a decode still under way, since they are compared
        // at once with no wait in the test.
        EXPECT_EQ(t->pixels(), expected[i]);
        // The context is lost: decoded again where it is next used, or ahead of it.
        t->releasePixels();
        EXPECT_EQ(t->ensurePixels(), expected[i]);
        t->releasePixels();
        t->decodeAhead();
        EXPECT_TRUE(t->isDecoding());
        EXPECT_EQ(t->pixels(), expected[i]);
    }
    // Three decodes of a picture, one from get, one from ensurePixels and one from decodeAhead,
    // make 3 * 3 = 9 opens. Reading the size from the header must not cost an open of its own.
    EXPECT_EQ(assetstub::assetsOpened() - openedBefore, int(pictures.size()) * 3);
    EXPECT_EQ(assetstub::openAssets(), 0);
    EXPECT_TRUE(eventsOf("missing-asset").empty());
    EXPECT_TRUE(eventsOf("broken-asset").empty());
}

// On the real renderer: the frame is the one the folder gives, and a lost context reads every
// picture again from the package.
TEST_F(AssetManagerSourceTest, ALostContextRebuildsThePicturesFromTheAssets) {
    // The platform needs an application, but the test runs its scene itself, so this one does
    // nothing. It is declared outside the lambda so that it outlives the platforms made there.
    struct NoApp final : gb::Application {
        bool onLaunched() override { return true; }
        void onEnteredBackground() override {}
        void onWillEnterForeground() override {}
    } app;
    // The frame before and after a lost context.
    auto draw = [&](const std::string& name) {
        // Element 0 is the frame before the loss and element 1 the one after it, as decoded from
        // the screenshots.
        std::vector<std::vector<std::uint8_t>> frames;
        auto scene = gb::Scene::create("A");
        float x = 150;
        for (const char* p : {"back-btn.png", "3.png", "Select-Your-Car-copy.png"}) {
            scene->addChild(gb::Sprite::create(p))->setPosition(x, 320);
            // The three sprites stand at x = 150, 450 and 750.
            x += 300;
        }
        gb::HeadlessPlatform platform(app);
        platform.setRenderEveryFrame(true);
        sm().runWithScene(std::move(scene));
        platform.runFrame();
        std::string error;
        for (int loss = 0; loss < 2; ++loss) {
            // The first round takes its picture with the context intact; the second loses it first
            // and then draws again.
            if (loss) {
                EXPECT_TRUE(platform.contextLoss(&error)) << error;
            }
            platform.runFrame();
            const fs::path shot = dir_ / (name + std::to_string(loss) + ".png");
            EXPECT_TRUE(platform.screenshot(shot.string(), &error)) << error;
            int w = 0, h = 0;
            frames.emplace_back();
            EXPECT_TRUE(gb::decodeImage(fileBytes(shot), w, h, frames.back()));
        }
        sm().reset();
        // Without this the next call would find the pictures in the cache and draw them without
        // opening anything from the newly installed source.
        TextureCache::instance().clear();
        return frames;
    };
    const auto fromFolder = draw("folder");
    // Installed only now, so that the frames above were drawn from the plain folder.
    useManagerOver(GEARBAY_ASSET_DIR);
    assetstub::setMostBytesPerRead(7);
    const int opened = assetstub::assetsOpened();
    const auto fromPackage = draw("package");
    // Three pictures, read once for the first frame and once after the loss, make 6. It is a lower
    // bound: further opens do not fail the test.
    EXPECT_GE(assetstub::assetsOpened() - opened, 6) << "each picture read again after the loss";
    ASSERT_EQ(fromPackage.size(), 2u);
    EXPECT_FALSE(fromFolder[0].empty());
    EXPECT_EQ(fromPackage[0], fromFolder[0]);
    // Compared with the folder's frame from before the loss, so the rebuilt picture must equal the
    // untouched one and not just another rebuilt one.
    EXPECT_EQ(fromPackage[1], fromFolder[0]);
    EXPECT_TRUE(eventsOf("missing-asset").empty());
    EXPECT_TRUE(eventsOf("broken-asset").empty());
}

// Missing and broken are told apart: a name with no file is missing, while a file that opens but
// does not decode is broken. Both give a placeholder, and asking again must not report them again.
TEST_F(AssetManagerSourceTest, AMissingOrBrokenAssetIsReportedOnceAndNothingStaysOpen) {
    // The signature is a valid PNG one, so the file gets as far as the decoder and fails there.
    write("broken.png", "\x89PNG\r\n\x1a\n but nothing more");
    write("sfx/short.mp3", "");
    useManagerOver(dir_);
    AudioEngine::instance().setBackend(std::make_unique<gb::SilentAudioBackend>());
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(TextureCache::instance().get("pics/none.png")->isPlaceholder());
        EXPECT_TRUE(TextureCache::instance().get("broken.png")->isPlaceholder());
        (void)gb::ParticleSystem::create("fx/none.plist");
        (void)AudioEngine::instance().playEffect("sfx/none.mp3");
        (void)AudioEngine::instance().playEffect("sfx/short.mp3");
        // Drops the placeholders, so that the second round looks for the files afresh. Otherwise
        // the cache could answer and the single report would prove nothing.
        TextureCache::instance().clear();
    }
    for (const char* missing : {"pics/none.png", "fx/none.plist", "sfx/none.mp3"}) {
        EXPECT_EQ(count("missing-asset", missing), 1u) << missing;
        EXPECT_EQ(logLines(std::string("missing asset: ") + missing), 1u) << missing;
    }
    EXPECT_EQ(count("broken-asset", "broken.png"), 1u);
    EXPECT_EQ(count("missing-asset", "sfx/short.mp3"), 0u) << "the silent backend finds what is there";
    EXPECT_EQ(assetstub::openAssets(), 0);
}

// The file is read both ways, parsed straight from disk and loaded through the manager three bytes
// at a time, and some of the values are compared.
TEST_F(AssetManagerSourceTest, AParticleFileLoadsWithItsPicture) {
    const std::string plist = "particals/cover_play_sparkle.plist";
    const std::vector<std::uint8_t> text = fileBytes(fs::path(GEARBAY_ASSET_DIR) / plist);
    gb::ParticleConfig expected;
    ASSERT_TRUE(gb::ParticleSystem::parseConfig(std::string(text.begin(), text.end()), expected, nullptr));
    useManagerOver(GEARBAY_ASSET_DIR);
    assetstub::setMostBytesPerRead(3);

    auto ps = gb::ParticleSystem::create(plist);
    const gb::ParticleConfig& got = ps->config();
    // Two configs left at zero would also be equal, so one value is checked to be really there.
    EXPECT_GT(got.maxParticles, 0);
    EXPECT_EQ(got.maxParticles, expected.maxParticles);
    EXPECT_EQ(got.emissionRate, expected.emissionRate);
    EXPECT_EQ(got.life, expected.life);
    EXPECT_EQ(got.startSize, expected.startSize);
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_FALSE(ps->getTexture()->isPlaceholder());
    EXPECT_TRUE(eventsOf("missing-asset").empty());
    TextureCache::instance().clear();
    EXPECT_EQ(assetstub::openAssets(), 0);
}

// Waits for the sound thread; the deadline only stops a hung test.
bool eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the deadline, so something already true returns at once,
    // however late it is. A false result means that ten seconds went by.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// An effect is read whole when it is first played; music is read while it plays, so its asset
// stays open until the music is let go.
TEST_F(AssetManagerSourceTest, EffectsAndMusicPlayThroughTheMixer) {
    copyIn(fs::path(GEARBAY_TEST_FIXTURES) / "audio" / "beep-50ms.mp3", "sfx/short.mp3");
    copyIn(fs::path(GEARBAY_TEST_FIXTURES) / "audio" / "beep-300ms.mp3", "music/theme.mp3");
    write("music/broken.mp3", "this is not a sound, only words");
    write("sfx/broken.mp3", "this is not a sound, only words");
    useManagerOver(dir_);
    // The short reads apply to the sound files too, so the mixer's decoders have to cope with 11
    // bytes at a time.
    assetstub::setMostBytesPerRead(11);

    // SDL's dummy driver plays without a sound device, and the override priority wins over a
    // driver named in the environment. It must be set before the mixer opens the audio, and is
    // reset at the end for the tests that follow.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string error;
    auto mixer = gb::MixerAudioBackend::open(&error);
    ASSERT_TRUE(mixer) << error;
    // Kept for asking what is playing after the engine has taken ownership. It dangles once the
    // backend is replaced, so it is not used after setBackend(nullptr) below.
    gb::MixerAudioBackend* m = mixer.get();
    AudioEngine& audio = AudioEngine::instance();
    audio.setBackend(std::move(mixer));

    const unsigned effect = audio.playEffect("sfx/short.mp3");
    EXPECT_TRUE(m->isPlaying(effect));
    EXPECT_EQ(assetstub::openAssets(), 0) << "an effect is decoded whole";
    // The effect is not looped and ends by itself on the sound thread, at a moment the test cannot
    // know, so it is polled for.
    EXPECT_TRUE(eventually([&] { return !m->isPlaying(effect); }));

    audio.playBackgroundMusic("music/theme.mp3", true);
    EXPECT_TRUE(m->isMusicPlaying());
    EXPECT_EQ(assetstub::openAssets(), 1);
    // Looping streams the file from its start again.
    const int opened = assetstub::assetsOpened();
    // Longer than two rounds of a 300 ms sound, so the music has passed its end and begun again.
    // The unchanged count then shows that it went back within the asset already open.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(m->isMusicPlaying());
    EXPECT_EQ(assetstub::assetsOpened(), opened);

    // The old music gives way even though the new one cannot be decoded, so nothing is playing
    // afterwards.
    audio.playBackgroundMusic("music/broken.mp3", true);
    EXPECT_FALSE(m->isMusicPlaying());
    (void)audio.playEffect("sfx/broken.mp3");
    EXPECT_EQ(assetstub::openAssets(), 0) << "the old music and what would not decode are closed";
    // One event for the broken music and one for the broken effect. The files exist, but this
    // backend reports what it cannot play under the same event as a missing file.
    EXPECT_TRUE(eventsOf("missing-asset").size() == 2u) << "reported as sounds that cannot be played";

    audio.playBackgroundMusic("music/theme.mp3", true);
    // The failed music leaves the mixer usable: the theme opens and holds its asset again, which
    // gives the next step something to free.
    EXPECT_EQ(assetstub::openAssets(), 1);
    audio.setBackend(nullptr);
    EXPECT_EQ(assetstub::openAssets(), 0) << "closing the mixer frees the music";
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

}  // namespace
