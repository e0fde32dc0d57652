#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/render/Texture.h"
#include "tests/engine/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using gb::Assets;
using gb::AudioEngine;
using gb::Json;
using gb::MixerAudioBackend;

// Plays through SDL's dummy driver, which consumes sound in real time with no sound card.
class MixerAudioTest : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioEngine::instance().reset();
        Assets::resetReported();
        oldRoot_ = Assets::root();
        root_ = gbtest::freshTestDir("mixer");
        Assets::setRoot(root_.string());
        copyFixture("beep-50ms.mp3", "sfx/short.mp3");
        copyFixture("beep-300ms.mp3", "sfx/long.mp3");
        copyFixture("beep-300ms.mp3", "music/theme.mp3");
        copyFixture("beep-50ms.mp3", "music/jingle.mp3");
        writeFile("sfx/broken.mp3", "this is not a sound, only words");
        writeFile("music/broken.mp3", "this is not a sound, only words");

        useDriver("dummy");
        std::string error;
        mixer_ = MixerAudioBackend::open(&error);
        ASSERT_TRUE(mixer_) << error;
    }
    void TearDown() override {
        AudioEngine::instance().reset();
        mixer_.reset();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        Assets::resetReported();
        Assets::setRoot(oldRoot_);
        EngineTest::TearDown();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Overrides SDL_AUDIODRIVER from the environment too.
    static void useDriver(const char* name) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name, SDL_HINT_OVERRIDE);
    }

    void copyFixture(const char* name, const std::string& rel) {
        fs::create_directories((root_ / rel).parent_path());
        fs::copy_file(fs::path(GEARBAY_TEST_FIXTURES) / "audio" / name, root_ / rel);
    }
    void writeFile(const std::string& rel, const std::string& bytes) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << bytes;
    }
    std::string path(const std::string& rel) const { return (root_ / rel).string(); }

    // Waits for the sound to get there; the deadline only stops a hung test.
    static bool eventually(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Hands the backend to the engine; the test keeps looking at it.
    MixerAudioBackend* installMixer() {
        MixerAudioBackend* raw = mixer_.get();
        AudioEngine::instance().setBackend(std::move(mixer_));
        return raw;
    }

    std::vector<std::string> missingPaths() const {
        std::vector<std::string> out;
        for (const auto& e : eventsOf("missing-asset")) out.push_back(e.find("path")->asString());
        return out;
    }

    int logsContaining(const std::string& text) const {
        int n = 0;
        for (const auto& e : eventsOf("log"))
            if (e.find("text")->asString().find(text) != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<MixerAudioBackend> mixer_;
    fs::path root_;
    std::string oldRoot_;
};

TEST_F(MixerAudioTest, OneShotEndsLoopPlaysOnAndStopAllStopsEverything) {
    MixerAudioBackend& m = *mixer_;
    ASSERT_TRUE(m.playEffect(path("sfx/short.mp3"), false, 1));
    ASSERT_TRUE(m.playEffect(path("sfx/short.mp3"), true, 2));
    EXPECT_TRUE(m.isPlaying(1));
    EXPECT_TRUE(m.isPlaying(2));

    // Both started together, so the loop has outlived its length once the one-shot is over.
    EXPECT_TRUE(eventually([&] { return !m.isPlaying(1); }));
    EXPECT_TRUE(m.isPlaying(2));

    ASSERT_TRUE(m.playEffect(path("sfx/long.mp3"), false, 3));
    EXPECT_TRUE(m.isPlaying(3));
    m.stopAllEffects();
    EXPECT_FALSE(m.isPlaying(2));
    EXPECT_FALSE(m.isPlaying(3));
    EXPECT_FALSE(m.isPlaying(99));
}

TEST_F(MixerAudioTest, StoppingOneLoopLeavesTheOtherPlaying) {
    MixerAudioBackend* m = installMixer();
    AudioEngine& audio = AudioEngine::instance();
    const unsigned hum = audio.playEffect("sfx/short.mp3", true);
    const unsigned water = audio.playEffect("sfx/long.mp3", true);
    ASSERT_TRUE(m->isPlaying(hum));
    ASSERT_TRUE(m->isPlaying(water));

    audio.stopEffect(hum);
    EXPECT_FALSE(m->isPlaying(hum));
    EXPECT_TRUE(m->isPlaying(water));
    // Past both lengths: the other loop goes on.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(m->isPlaying(water));

    // Again, an id never given and none at all: nothing else stops.
    audio.stopEffect(hum);
    audio.stopEffect(water + 100);
    audio.stopEffect(0);
    EXPECT_TRUE(m->isPlaying(water));
    EXPECT_EQ(eventsOf("stop-effect").size(), 4u);
    EXPECT_TRUE(missingPaths().empty());
}

// The old id must not reach whatever plays on its channel later.
TEST_F(MixerAudioTest, AStoppedOrFinishedEffectsChannelIsReusedAndItsIdGoesWithIt) {
    MixerAudioBackend& m = *mixer_;
    const std::string sound = path("sfx/short.mp3");
    ASSERT_TRUE(m.playEffect(sound, false, 1));
    ASSERT_TRUE(eventually([&] { return !m.isPlaying(1); }));
    ASSERT_TRUE(m.playEffect(sound, true, 2));  // on the channel 1 had
    m.stopEffect(1);
    EXPECT_TRUE(m.isPlaying(2));
    m.stopEffect(2);

    // Every channel looping: a stopped one is free again, so no more are made.
    const int n = m.channelCount();
    m.pauseAll();
    for (unsigned id = 10; id < 10 + unsigned(n); ++id) ASSERT_TRUE(m.playEffect(sound, true, id));
    m.stopEffect(12);
    EXPECT_FALSE(m.isPlaying(12));
    ASSERT_TRUE(m.playEffect(sound, true, 100));
    EXPECT_EQ(m.channelCount(), n);
    m.stopEffect(12);
    for (unsigned id : {10u, 11u, 13u, 9u + unsigned(n), 100u}) EXPECT_TRUE(m.isPlaying(id)) << id;
    m.resumeAll();
}

// In the background nothing moves on, so every channel stays busy while the test fills them.
TEST_F(MixerAudioTest, WhenChannelsRunOutTheOldestOneShotGivesWay) {
    MixerAudioBackend& m = *mixer_;
    const int n = m.channelCount();
    ASSERT_GE(n, 32);
    m.pauseAll();
    const std::string sound = path("sfx/long.mp3");
    for (unsigned id = 1; id <= 3; ++id) ASSERT_TRUE(m.playEffect(sound, true, id));
    for (unsigned id = 4; id <= unsigned(n); ++id) ASSERT_TRUE(m.playEffect(sound, false, id));

    ASSERT_TRUE(m.playEffect(sound, false, 100));
    EXPECT_FALSE(m.isPlaying(4));
    // 100 took the channel of 4, a low one, but it is the newest: 5 goes next.
    ASSERT_TRUE(m.playEffect(sound, false, 101));
    EXPECT_FALSE(m.isPlaying(5));
    EXPECT_EQ(m.channelCount(), n);
    for (unsigned id : {1u, 2u, 3u, 6u, unsigned(n), 100u, 101u}) EXPECT_TRUE(m.isPlaying(id)) << id;
    m.resumeAll();
}

TEST_F(MixerAudioTest, WhenEveryChannelLoopsThereAreMoreChannels) {
    MixerAudioBackend& m = *mixer_;
    const unsigned n = unsigned(m.channelCount());
    m.pauseAll();
    const std::string sound = path("sfx/short.mp3");
    for (unsigned id = 1; id <= n; ++id) ASSERT_TRUE(m.playEffect(sound, true, id));
    ASSERT_TRUE(m.playEffect(sound, false, n + 1));
    ASSERT_TRUE(m.playEffect(sound, true, n + 2));
    EXPECT_GT(m.channelCount(), int(n) + 1);
    for (unsigned id = 1; id <= n + 2; ++id) EXPECT_TRUE(m.isPlaying(id)) << id;
    m.resumeAll();
}

TEST_F(MixerAudioTest, UnplayableFilesFailEveryTime) {
    // Deterministic noise, and a tag that promises an MP3 with none behind it.
    std::string noise(4000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919u + 13u) % 251u);
    writeFile("sfx/noise.mp3", noise);
    writeFile("sfx/tag-only.mp3", std::string("ID3\x03\0\0\0\0\0\x10", 10) + noise);
    writeFile("sfx/empty.mp3", "");
    // A well-formed WAV without one sample: it decodes, but there is nothing to play.
    const auto le = [](unsigned v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xffu);
        return out;
    };
    writeFile("sfx/no-samples.wav", "RIFF" + le(36, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
                                        le(44100, 4) + le(88200, 4) + le(2, 2) + le(16, 2) + "data" +
                                        le(0, 4));
    fs::create_directories(root_ / "sfx/folder.mp3");

    MixerAudioBackend& m = *mixer_;
    for (const char* rel : {"sfx/missing.mp3", "sfx/broken.mp3", "sfx/noise.mp3", "sfx/tag-only.mp3",
                            "sfx/empty.mp3", "sfx/no-samples.wav", "sfx/folder.mp3"}) {
        for (unsigned attempt = 1; attempt <= 2; ++attempt) {
            EXPECT_FALSE(m.playEffect(path(rel), attempt == 2, attempt)) << rel;
            EXPECT_FALSE(m.isPlaying(attempt)) << rel;
        }
        // The old music stops all the same: the game wanted other music.
        ASSERT_TRUE(m.playMusic(path("music/theme.mp3"), true));
        EXPECT_FALSE(m.playMusic(path(rel), true)) << rel;
        EXPECT_FALSE(m.isMusicPlaying()) << rel;
    }
    // A good sound still plays after all that.
    EXPECT_TRUE(m.playEffect(path("sfx/short.mp3"), false, 7));
    EXPECT_TRUE(m.isPlaying(7));
}

TEST_F(MixerAudioTest, ThroughTheEngineAnUnplayableSoundIsReportedOnce) {
    installMixer();
    AudioEngine& audio = AudioEngine::instance();
    for (int i = 0; i < 3; ++i) {
        audio.playEffect("sfx/missing.mp3");
        audio.playEffect("sfx/broken.mp3", true);
        audio.playBackgroundMusic("music/missing.mp3");
        audio.playBackgroundMusic("music/broken.mp3");
    }
    const std::vector<std::string> expected = {"sfx/missing.mp3", "sfx/broken.mp3", "music/missing.mp3",
                                               "music/broken.mp3"};
    EXPECT_EQ(missingPaths(), expected);
    // Why a file that is there would not decode, once; nothing of the kind for a missing one.
    EXPECT_EQ(logsContaining("cannot decode " + path("sfx/broken.mp3")), 1);
    EXPECT_EQ(logsContaining("cannot decode " + path("music/broken.mp3")), 1);
    EXPECT_EQ(logsContaining("cannot decode " + path("sfx/missing.mp3")), 0);
}

TEST_F(MixerAudioTest, MusicLoopsOrPlaysOnceAndNewMusicReplacesOld) {
    MixerAudioBackend& m = *mixer_;
    EXPECT_FALSE(m.isMusicPlaying());
    ASSERT_TRUE(m.playMusic(path("music/theme.mp3"), true));
    ASSERT_TRUE(m.playEffect(path("sfx/long.mp3"), false, 1));
    EXPECT_TRUE(m.isMusicPlaying());
    // The effect is as long as the music and started after it.
    EXPECT_TRUE(eventually([&] { return !m.isPlaying(1); }));
    EXPECT_TRUE(m.isMusicPlaying());

    ASSERT_TRUE(m.playMusic(path("music/jingle.mp3"), false));
    EXPECT_TRUE(m.isMusicPlaying());
    EXPECT_TRUE(eventually([&] { return !m.isMusicPlaying(); }));
}

TEST_F(MixerAudioTest, MusicVolumeReachesTheMixer) {
    MixerAudioBackend& m = *mixer_;
    ASSERT_TRUE(m.playMusic(path("music/theme.mp3"), true));
    const struct {
        float set;
        float heard;
    } cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {-1.0f, 0.0f}, {2.0f, 1.0f}};
    for (const auto& c : cases) {
        m.setMusicVolume(c.set);
        EXPECT_NEAR(m.musicVolume(), c.heard, 1.0f / 128) << c.set;
    }
    // The volume holds for the next music too.
    m.setMusicVolume(0.25f);
    ASSERT_TRUE(m.playMusic(path("music/jingle.mp3"), true));
    EXPECT_NEAR(m.musicVolume(), 0.25f, 1.0f / 128);
}

TEST_F(MixerAudioTest, MusicPausesAndResumes) {
    MixerAudioBackend& m = *mixer_;
    ASSERT_TRUE(m.playMusic(path("music/theme.mp3"), true));
    m.pauseMusic();
    EXPECT_TRUE(m.isMusicPaused());
    EXPECT_TRUE(m.isMusicPlaying());
    m.resumeMusic();
    EXPECT_FALSE(m.isMusicPaused());

    m.pauseMusic();
    ASSERT_TRUE(m.playMusic(path("music/jingle.mp3"), true));
    EXPECT_FALSE(m.isMusicPaused());
}

TEST_F(MixerAudioTest, InTheBackgroundNothingMovesOnAndTheGamesPauseHolds) {
    MixerAudioBackend& m = *mixer_;
    ASSERT_TRUE(m.playMusic(path("music/theme.mp3"), true));
    ASSERT_TRUE(m.playEffect(path("sfx/short.mp3"), false, 1));
    m.pauseAll();
    EXPECT_TRUE(m.isMusicPaused());
    // Asked for while away, it waits too.
    ASSERT_TRUE(m.playEffect(path("sfx/short.mp3"), false, 2));
    // Ample time for a 50 ms sound to end, were it moving.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(m.isPlaying(1));
    EXPECT_TRUE(m.isPlaying(2));
    // The game resuming its music while away does not wake the output.
    m.pauseMusic();
    m.resumeMusic();
    EXPECT_TRUE(m.isMusicPaused());

    m.resumeAll();
    EXPECT_FALSE(m.isMusicPaused());
    EXPECT_TRUE(eventually([&] { return !m.isPlaying(1) && !m.isPlaying(2); }));

    // Music the game had paused stays paused on return, and music started away waits.
    m.pauseMusic();
    m.pauseAll();
    m.resumeAll();
    EXPECT_TRUE(m.isMusicPaused());
    m.pauseAll();
    ASSERT_TRUE(m.playMusic(path("music/jingle.mp3"), false));
    EXPECT_TRUE(m.isMusicPaused());
    m.resumeAll();
    EXPECT_FALSE(m.isMusicPaused());
    EXPECT_TRUE(eventually([&] { return !m.isMusicPlaying(); }));
}

// Muting silences effects and music without stopping them, and holds through the background,
// new music and volume changes until it is lifted.
TEST_F(MixerAudioTest, MutedEverythingPlaysOnUnheard) {
    MixerAudioBackend& m = *mixer_;
    ASSERT_TRUE(m.playMusic(path("music/theme.mp3"), true));
    ASSERT_TRUE(m.playEffect(path("sfx/short.mp3"), true, 1));
    m.setMusicVolume(0.5f);
    m.setMuted(true);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    EXPECT_EQ(m.musicVolume(), 0.0f);
    EXPECT_TRUE(m.isPlaying(1));
    EXPECT_FALSE(m.isMusicPaused());

    m.pauseAll();
    m.resumeAll();
    m.setMusicVolume(0.25f);
    ASSERT_TRUE(m.playMusic(path("music/jingle.mp3"), true));
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    EXPECT_EQ(m.musicVolume(), 0.0f);

    m.setMuted(false);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
    EXPECT_NEAR(m.musicVolume(), 0.25f, 1.0f / 128);
    // Lifted in the background, it waits for the foreground.
    m.setMuted(true);
    m.pauseAll();
    m.setMuted(false);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    m.resumeAll();
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

TEST_F(MixerAudioTest, OnlyOneMixerIsOpenAtATime) {
    std::string error;
    EXPECT_FALSE(MixerAudioBackend::open(&error));
    EXPECT_FALSE(error.empty());
    // The first one is untouched.
    EXPECT_TRUE(mixer_->playEffect(path("sfx/short.mp3"), false, 1));
    EXPECT_TRUE(mixer_->isPlaying(1));
}

TEST_F(MixerAudioTest, WithoutADeviceTheGamePlaysOnSilently) {
    mixer_.reset();
    useDriver("no-such-driver");
    std::string error;
    EXPECT_FALSE(MixerAudioBackend::open(&error));
    EXPECT_FALSE(error.empty());

    events.clear();
    auto fallback = gb::openBestAudioBackend();
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(dynamic_cast<gb::SilentAudioBackend*>(fallback.get()));
    ASSERT_EQ(eventsOf("log").size(), 1u);
    EXPECT_EQ(eventsOf("log")[0].find("text")->asString(),
              "no audio device (" + error + "): playing silently");

    AudioEngine::instance().setBackend(std::move(fallback));
    AudioEngine& audio = AudioEngine::instance();
    audio.playEffect("sfx/short.mp3");
    audio.playBackgroundMusic("music/theme.mp3");
    audio.playEffect("sfx/missing.mp3");
    EXPECT_EQ(missingPaths(), std::vector<std::string>{"sfx/missing.mp3"});
    EXPECT_EQ(eventsOf("effect").size(), 2u);
}

// The game's calls, in the order a scene might make them, missing files among them.
TEST_F(MixerAudioTest, TheTraceIsTheSameWhicheverBackendPlays) {
    const auto play = [] {
        AudioEngine& audio = AudioEngine::instance();
        audio.setBackgroundMusicVolume(0.5f);
        audio.playBackgroundMusic("music/theme.mp3");
        audio.playEffect("sfx/short.mp3");
        audio.playEffect("sfx/long.mp3", true);
        audio.playEffect("sfx/missing.mp3");
        audio.pauseBackgroundMusic();
        audio.backend().pauseAll();
        audio.backend().resumeAll();
        audio.resumeBackgroundMusic();
        audio.stopAllEffects();
        audio.playBackgroundMusic("music/missing.mp3", false);
        audio.playEffect("sfx/missing.mp3");
    };
    const auto recorded = [this] {
        std::vector<std::string> out;
        for (const auto& e : events) {
            Json rest = Json::object();
            for (const auto& [k, v] : e.asObject())
                if (k != "frame" && k != "t") rest.set(k, v);
            out.push_back(rest.dump());
        }
        return out;
    };

    play();
    const std::vector<std::string> silent = recorded();
    ASSERT_FALSE(silent.empty());

    AudioEngine::instance().reset();
    Assets::resetReported();
    events.clear();
    installMixer();
    play();
    EXPECT_EQ(recorded(), silent);
}

}  // namespace
