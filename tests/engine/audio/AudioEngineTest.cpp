/*
 * Checks what a sound call leaves behind: a trace event, a call on the backend, and one report for
 * a file that cannot be played. Tests drive the one AudioEngine instance and read the events that
 * EngineTest collects; some first install a RecordingBackend and read its lists. The engine, the
 * asset root and the list of reported files outlive a test, so SetUp and TearDown reset them
 * around each one. The asset root points at a fresh folder, which makes a file missing unless the
 * test creates it.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/render/Texture.h"
#include "tests/engine/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using gb::Assets;
using gb::AudioEngine;
using gb::Json;

// Records what reaches the device, and can pretend a file will not decode.
class RecordingBackend final : public gb::AudioBackend {
public:
    struct Effect {
        std::string path;
        bool loop;
        unsigned id;
    };
    // The call is recorded even when it is refused. Returning false is how a backend tells the
    // engine that the sound could not be played.
    bool playEffect(const std::string& fullPath, bool loop, unsigned id) override {
        effects.push_back({fullPath, loop, id});
        return fullPath.find("broken") == std::string::npos;
    }
    void stopEffect(unsigned id) override { log.push_back("stop " + std::to_string(id)); }
    void stopAllEffects() override { log.push_back("stop"); }
    bool playMusic(const std::string& fullPath, bool loop) override {
        log.push_back("music " + fullPath + (loop ? " loop" : " once"));
        return fullPath.find("broken") == std::string::npos;
    }
    // std::to_string writes six decimals, so 0.25 is logged as "volume 0.250000"; expected texts
    // must be built the same way.
    void setMusicVolume(float v) override { log.push_back("volume " + std::to_string(v)); }
    void pauseMusic() override { log.push_back("pause"); }
    void resumeMusic() override { log.push_back("resume"); }

    std::vector<Effect> effects;
    // Everything except the start of an effect goes here in call order, so tests can check the
    // order of music, volume, pause and stop.
    std::vector<std::string> log;
};

class AudioEngineTest : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioEngine::instance().reset();
        Assets::resetReported();
        // The old root has to be read before setRoot replaces it, since TearDown puts it back for
        // the tests that follow.
        oldRoot_ = Assets::root();
        root_ = gbtest::freshTestDir("audio");
        Assets::setRoot(root_.string());
    }
    void TearDown() override {
        AudioEngine::instance().reset();
        Assets::resetReported();
        Assets::setRoot(oldRoot_);
        EngineTest::TearDown();
        // With an error code, a folder that cannot be deleted does not throw and fail a test that
        // has otherwise passed.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Any bytes will do: the silent backend only asks whether the file is there.
    void touchFile(const std::string& rel) {
        const fs::path full = root_ / rel;
        fs::create_directories(full.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the engine looks for the file.
        std::ofstream(full, std::ios::binary) << "ID3";
    }

    // The event's own keys, without frame, t and ev.
    static std::string fieldsOf(const Json& e) {
        // The result is compared as text, so the order of the keys counts: path has to come before
        // loop, as in the expected strings.
        Json rest = Json::object();
        for (const auto& [k, v] : e.asObject())
            if (k != "frame" && k != "t" && k != "ev") rest.set(k, v);
        return rest.dump();
    }

    // The engine takes over the backend; the returned pointer is only borrowed and may be used as
    // long as the engine keeps that backend.
    RecordingBackend* installRecorder() {
        auto b = std::make_unique<RecordingBackend>();
        RecordingBackend* raw = b.get();
        AudioEngine::instance().setBackend(std::move(b));
        return raw;
    }

    fs::path root_;
    std::string oldRoot_;
};

TEST_F(AudioEngineTest, EveryCallShowsInTheTrace) {
    // Both files must exist, or a missing-asset event would join the traced call and break the
    // count of one event per call.
    touchFile("sfx/pop.mp3");
    touchFile("music/theme.mp3");
    AudioEngine& audio = AudioEngine::instance();
    const struct {
        std::function<void()> call;
        const char* ev;
        const char* fields;
    } cases[] = {
        {[&] { audio.playEffect("sfx/pop.mp3"); }, "effect", R"({"path":"sfx/pop.mp3","loop":false})"},
        {[&] { audio.playEffect("sfx/pop.mp3", true); }, "effect", R"({"path":"sfx/pop.mp3","loop":true})"},
        {[&] { audio.stopEffect(7); }, "stop-effect", R"({"id":7})"},
        {[&] { audio.stopAllEffects(); }, "stop-effects", "{}"},
        {[&] { audio.playBackgroundMusic("music/theme.mp3"); }, "music",
         R"({"path":"music/theme.mp3","loop":true})"},
        {[&] { audio.playBackgroundMusic("music/theme.mp3", false); }, "music",
         R"({"path":"music/theme.mp3","loop":false})"},
        // The value as the game passed it, printed as the float it is.
        {[&] { audio.setBackgroundMusicVolume(0.3f); }, "music-volume", R"({"value":0.3})"},
        {[&] { audio.setBackgroundMusicVolume(1.0f); }, "music-volume", R"({"value":1})"},
        {[&] { audio.pauseBackgroundMusic(); }, "music-pause", "{}"},
        {[&] { audio.resumeBackgroundMusic(); }, "music-resume", "{}"},
    };
    for (const auto& c : cases) {
        events.clear();
        c.call();
        // Has to be an ASSERT, because the lines below index the first event.
        ASSERT_EQ(events.size(), 1u) << c.ev;
        EXPECT_EQ(events[0].find("ev")->asString(), c.ev);
        EXPECT_EQ(fieldsOf(events[0]), c.fields) << c.ev;
    }
}

TEST_F(AudioEngineTest, MissingSoundIsReportedOnceAndTheGameGoesOn) {
    AudioEngine& audio = AudioEngine::instance();
    runScene();
    // A set, so a repeated id would leave fewer than the three entries expected below.
    std::set<unsigned> ids;
    for (int i = 0; i < 3; ++i) {
        ids.insert(audio.playEffect("sfx/missing.mp3"));
        frames(1);
    }
    audio.playBackgroundMusic("music/missing.mp3");
    audio.playBackgroundMusic("music/missing.mp3");
    frames(2);

    // Every call is still traced, and each effect still gets its own id.
    EXPECT_EQ(eventsOf("effect").size(), 3u);
    EXPECT_EQ(eventsOf("music").size(), 2u);
    EXPECT_EQ(ids.size(), 3u);
    // Three frames in the loop and two after it: a missing file does not stop the scene.
    EXPECT_EQ(sm().frameCount(), 5);

    const auto missing = eventsOf("missing-asset");
    // Five calls on two distinct paths give two reports, in the order in which the paths were
    // first asked for.
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].find("path")->asString(), "sfx/missing.mp3");
    EXPECT_EQ(missing[1].find("path")->asString(), "music/missing.mp3");

    // The log line names the file where it was looked for.
    int logged = 0;
    // Only the effect's full path is counted. Three plays must give one line, so the log is held
    // to the same once-per-file rule as the trace.
    for (const auto& e : eventsOf("log"))
        if (e.find("text")->asString().find((root_ / "sfx/missing.mp3").string()) != std::string::npos)
            ++logged;
    EXPECT_EQ(logged, 1);
}

TEST_F(AudioEngineTest, PresentFilesAreNotReported) {
    touchFile("sfx/pop.mp3");
    touchFile("car wash/water loop.mp3");
    AudioEngine& audio = AudioEngine::instance();
    audio.playEffect("sfx/pop.mp3");
    audio.playEffect("car wash/water loop.mp3", true);
    audio.playBackgroundMusic("car wash/water loop.mp3");
    // The names with spaces must be found as they stand, and one file may serve both as effect and
    // as music.
    EXPECT_TRUE(eventsOf("missing-asset").empty());

    // A folder where a sound should be is not a sound.
    fs::create_directories(root_ / "sfx/folder.mp3");
    // The path exists, so a check for mere existence would pass; the report shows that a folder is
    // turned down.
    audio.playEffect("sfx/folder.mp3");
    EXPECT_EQ(eventsOf("missing-asset").size(), 1u);
}

TEST_F(AudioEngineTest, EffectIdsAreDistinctAndNeverZero) {
    touchFile("sfx/pop.mp3");
    AudioEngine& audio = AudioEngine::instance();
    std::set<unsigned> ids;
    for (int i = 0; i < 50; ++i) {
        // Present and missing files alternate and every third effect loops, so neither kind of
        // call may reuse an id or skip getting one.
        ids.insert(audio.playEffect(i % 2 ? "sfx/pop.mp3" : "sfx/missing.mp3", i % 3 == 0));
        // Stopping everything, at i = 0, 10, 20, 30 and 40, must not start the numbering again.
        if (i % 10 == 0) audio.stopAllEffects();
    }
    EXPECT_EQ(ids.size(), 50u);
    EXPECT_EQ(ids.count(0u), 0u);
}

TEST_F(AudioEngineTest, BackendGetsFullPathsFlagsAndTheReturnedId) {
    // None of these files is created, yet the backend is still called: the engine hands the path
    // on, and the backend's answer decides whether the sound counts as missing.
    RecordingBackend* rec = installRecorder();
    AudioEngine& audio = AudioEngine::instance();
    const unsigned a = audio.playEffect("sfx/pop.mp3");
    const unsigned b = audio.playEffect("sfx/horn 2.mp3", true);
    ASSERT_EQ(rec->effects.size(), 2u);
    EXPECT_EQ(rec->effects[0].path, (root_ / "sfx/pop.mp3").string());
    EXPECT_FALSE(rec->effects[0].loop);
    EXPECT_EQ(rec->effects[0].id, a);
    EXPECT_EQ(rec->effects[1].path, (root_ / "sfx/horn 2.mp3").string());
    EXPECT_TRUE(rec->effects[1].loop);
    EXPECT_EQ(rec->effects[1].id, b);
    // Stopping one effect names it by the id it was given.
    audio.stopEffect(b);
    // The whole log is compared, so the stop must be the only entry; the two starts went to the
    // effects list.
    EXPECT_EQ(rec->log, std::vector<std::string>{"stop " + std::to_string(b)});
}

// A file that is there but cannot be played counts as missing, once.
TEST_F(AudioEngineTest, UndecodableSoundIsReportedOnce) {
    // The recorder refuses a path by the word "broken" in it, without looking at the disk.
    installRecorder();
    AudioEngine& audio = AudioEngine::instance();
    audio.playEffect("sfx/broken.mp3");
    audio.playEffect("sfx/broken.mp3");
    audio.playBackgroundMusic("music/broken.mp3");
    audio.playBackgroundMusic("music/broken.mp3");
    const auto missing = eventsOf("missing-asset");
    // Four refused calls on two paths leave two reports, one for the effect and one for the music.
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].find("path")->asString(), "sfx/broken.mp3");
    EXPECT_EQ(missing[1].find("path")->asString(), "music/broken.mp3");
}

// The volume set before the music starts is the one it plays at.
TEST_F(AudioEngineTest, MusicStartsAtTheVolumeSetBefore) {
    RecordingBackend* rec = installRecorder();
    AudioEngine& audio = AudioEngine::instance();
    audio.setBackgroundMusicVolume(0.25f);
    // Drops the volume entry that the setter may have logged, so what is left comes from starting
    // the music.
    rec->log.clear();
    audio.playBackgroundMusic("music/theme.mp3", false);
    ASSERT_EQ(rec->log.size(), 2u);
    EXPECT_EQ(rec->log[0], "music " + (root_ / "music/theme.mp3").string() + " once");
    // The volume is sent after the music has started, and both entries must come in this order.
    EXPECT_EQ(rec->log[1], "volume " + std::to_string(0.25f));
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.25f);
}

TEST_F(AudioEngineTest, PauseAndResumeReachTheBackend) {
    RecordingBackend* rec = installRecorder();
    AudioEngine& audio = AudioEngine::instance();
    audio.playBackgroundMusic("music/theme.mp3");
    EXPECT_FALSE(audio.isMusicPaused());
    audio.pauseBackgroundMusic();
    EXPECT_TRUE(audio.isMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isMusicPaused());
    audio.pauseBackgroundMusic();
    // New music plays, whatever the state of the old.
    audio.playBackgroundMusic("music/theme.mp3");
    // Starting music clears the paused state by itself; no resume is called after the second
    // pause.
    EXPECT_FALSE(audio.isMusicPaused());
    audio.stopAllEffects();
    // The last six entries are pause, resume, pause, music, volume, stop. Starting music logs two
    // of them, which is why the stop is at index 5; a further backend call in playBackgroundMusic
    // would shift these positions.
    const std::vector<std::string> tail(rec->log.end() - 6, rec->log.end());
    EXPECT_EQ(tail[0], "pause");
    EXPECT_EQ(tail[1], "resume");
    EXPECT_EQ(tail[2], "pause");
    EXPECT_EQ(tail[5], "stop");
}

}  // namespace
