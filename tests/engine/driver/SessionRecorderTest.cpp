#include "engine/driver/SessionRecorder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/driver/Driver.h"
#include "engine/driver/Registry.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/Layer.h"

namespace {

using gb::SessionRecorder;
using gb::TouchPhase;

// What reached the scene: phase, finger, the point's exact bits and the frame.
struct Delivered {
    TouchPhase phase;
    int id;
    std::uint32_t x, y;
    std::int64_t frame;
    bool operator==(const Delivered&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Delivered& d) {
    return out << "phase " << int(d.phase) << " id " << d.id << " x " << std::bit_cast<float>(d.x) << " y "
               << std::bit_cast<float>(d.y) << " frame " << d.frame;
}

class Probe final : public gb::Layer {
public:
    static inline std::vector<Delivered> seen;

    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setBackKeyEnabled(true);
        return true;
    }
    void onTouchesBegan(const gb::TouchSet& t) override { add(TouchPhase::Began, t); }
    void onTouchesMoved(const gb::TouchSet& t) override { add(TouchPhase::Moved, t); }
    void onTouchesEnded(const gb::TouchSet& t) override { add(TouchPhase::Ended, t); }
    void onTouchesCancelled(const gb::TouchSet& t) override { add(TouchPhase::Cancelled, t); }
    // The back key as finger -1 at the origin.
    void onBackKey() override { seen.push_back({TouchPhase::Began, -1, 0, 0, frame()}); }

private:
    static std::int64_t frame() { return gb::SceneManager::instance().frameCount(); }
    static void add(TouchPhase phase, const gb::TouchSet& set) {
        for (const gb::Touch& t : set)
            seen.push_back({phase, t.id, std::bit_cast<std::uint32_t>(t.location.x),
                            std::bit_cast<std::uint32_t>(t.location.y), frame()});
    }
};

std::unique_ptr<gb::Scene> probeScene() {
    auto scene = gb::Scene::create("ProbeScene");
    auto layer = std::make_unique<Probe>();
    EXPECT_TRUE(layer->init());
    scene->addChild(std::move(layer), 0, "probe");
    return scene;
}

// Stops the frame loop in the background, as the game does.
class App final : public gb::Application {
public:
    bool onLaunched() override { return true; }
    void onEnteredBackground() override { gb::SceneManager::instance().stopAnimation(); }
    void onWillEnterForeground() override { gb::SceneManager::instance().startAnimation(); }
};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The frames a script runs, by its frames lines.
long framesIn(const std::string& script) {
    long total = 0;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("frames ", 0) == 0) total += std::stol(line.substr(7));
    return total;
}

class SessionRecorderTest : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gb::SceneRegistry::clear();
        gb::ProgressRegistry::clear();
        gb::SceneRegistry::add("ProbeScene", probeScene);
        gb::ProgressRegistry::addInt("ProbeScene::count", &count);
        Probe::seen.clear();
        count = 0;
        dir = gbtest::freshTestDir("recorder");
        file = dir / "session.txt";
    }
    void TearDown() override {
        SessionRecorder::close();
        gb::SceneRegistry::clear();
        gb::ProgressRegistry::clear();
        EngineTest::TearDown();
    }

    void startRecording() {
        std::string error;
        ASSERT_TRUE(SessionRecorder::open(file.string(), {"a probe session", "two lines"}, &error)) << error;
    }
    std::string script(const std::string& text) {
        gb::Driver driver(platform, nullptr);
        std::string error;
        if (!driver.loadText(text, &error)) return "load: " + error;
        if (!driver.run(&error)) return "run: " + error;
        return {};
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) platform.runFrame();
    }
    // The recorded file run on a fresh engine: what the scene received then.
    std::vector<Delivered> replay() {
        const std::vector<Delivered> recorded = Probe::seen;
        SessionRecorder::close();
        sm().reset();
        Probe::seen.clear();
        count = 0;
        gb::Driver driver(platform, nullptr);
        std::string error;
        EXPECT_TRUE(driver.loadFile(file.string(), &error)) << error;
        EXPECT_TRUE(driver.run(&error)) << error;
        std::vector<Delivered> replayed = Probe::seen;
        Probe::seen = recorded;
        return replayed;
    }

    App app;
    gb::HeadlessPlatform platform{app};
    std::filesystem::path dir;
    std::filesystem::path file;
    static inline int count = 0;
};

// The file reads as a person would write it: finger 0 with the driver's own commands, other
// fingers by id, the frames between, nothing counted in the background.
TEST_F(SessionRecorderTest, WritesTheSessionAsAScript) {
    startRecording();
    ASSERT_EQ(script("goto ProbeScene\n"
                     "frames 3\n"
                     "tap 805 338\n"
                     "frames 1\n"
                     "touch 4 down 10.5 20.25\n"
                     "touch 0 down 1 2\n"
                     "back\n"
                     "frames 2\n"
                     "background\n"
                     "frames 30\n"
                     "foreground\n"
                     "touch 4 cancel 11 21\n"
                     "touch 0 cancel 1 2\n"
                     "set ProbeScene::count 3\n"
                     "frames 1\n"),
              "");
    EXPECT_EQ(count, 3);
    SessionRecorder::close();
    EXPECT_EQ(readFile(file),
              "# a probe session\n"
              "# two lines\n"
              "goto ProbeScene\n"
              "frames 3\n"
              "down 805 338\n"
              "up 805 338\n"
              "frames 1\n"
              "touch 4 down 10.5 20.25\n"
              "down 1 2\n"
              "back\n"
              "frames 2\n"
              "background\n"
              "foreground\n"
              "set ProbeScene::count 3\n"
              "touch 4 cancel 11 21\n"
              "touch 0 cancel 1 2\n"
              "frames 1\n"
              "# the session ended after 7 frames\n");
}

// Played back, every finger's events reach the scene in the same frames, in the same order,
// at the same floats; the back key and values set between frames come back too.
TEST_F(SessionRecorderTest, ReplayDeliversWhatTheSessionDelivered) {
    startRecording();
    ASSERT_EQ(script("goto ProbeScene\nframes 2\ndrag 100 100 300 250 0.2\n"), "");
    gb::InputDispatcher& input = sm().input();
    // Points a mouse on a scaled window gives: no short decimal, one that a double read
    // rounds to another float, one far off the window, a negative zero.
    const float awkward[] = {805.0f * 640.0f / 719.0f, 1.0f / 3.0f, 7.0385306918512091e-26f, 3.0e38f, -0.0f};
    for (float v : awkward) {
        input.queueTouch(TouchPhase::Began, 2, {v, 640.0f - v});
        input.queueTouch(TouchPhase::Moved, 7, {v, v});
        frames(1);
        input.queueTouch(TouchPhase::Ended, 2, {v, 1.0f});
        input.queueBack();
        frames(3);
    }
    // Frames with no input, then input while the loop stands still in the background: it is
    // delivered on the first frame after.
    frames(40);
    platform.enterBackground();
    input.queueTouch(TouchPhase::Ended, 7, {5, 5});
    frames(10);
    platform.enterForeground();
    frames(2);
    ASSERT_EQ(script("set ProbeScene::count 9\ntouch 3 down 5 5\nframes 1\n"), "");
    const std::int64_t ran = sm().frameCount();
    ASSERT_GT(Probe::seen.size(), 20u);

    const std::vector<Delivered> replayed = replay();
    EXPECT_EQ(replayed, Probe::seen);
    EXPECT_EQ(sm().frameCount(), ran);
    EXPECT_EQ(count, 9);
}

// The file is a whole script between any two frames, ending with every frame begun, so a
// kill leaves one that runs up to where the session stopped.
TEST_F(SessionRecorderTest, TheFileIsAWholeScriptAfterEveryFrame) {
    startRecording();
    ASSERT_EQ(script("goto ProbeScene\n"), "");
    for (int f = 1; f <= 230; ++f) {
        if (f % 37 == 0) sm().input().queueTouch(TouchPhase::Began, f, {float(f), 2});
        if (f == 120) platform.enterBackground();
        if (f == 125) platform.enterForeground();
        frames(1);
        const std::string text = readFile(file);
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(text.back(), '\n') << "after frame " << f;
        gb::Driver check(platform, nullptr);
        std::string error;
        ASSERT_TRUE(check.loadText(text, &error)) << error << " after frame " << f << ":\n" << text;
        ASSERT_EQ(framesIn(text), sm().frameCount()) << "after frame " << f << ":\n" << text;
        ASSERT_EQ(text.find("session ended"), std::string::npos);
    }
    EXPECT_EQ(sm().frameCount(), 225);
}

// Ten hours is the most one driver command runs; a longer stretch is written as several.
TEST_F(SessionRecorderTest, LongStretchesStayWithinTheDriversLimit) {
    startRecording();
    runScene();
    for (long i = 0; i < gb::kMaxScriptFrames + 5; ++i) sm().frame();
    sm().input().queueBack();
    sm().frame();
    SessionRecorder::close();
    const std::string text = readFile(file);
    const std::string limit = std::to_string(gb::kMaxScriptFrames);
    EXPECT_NE(text.find("frames " + limit + "\nframes 5\nback\nframes 1\n"), std::string::npos) << text;
    gb::Driver check(platform, nullptr);
    std::string error;
    EXPECT_TRUE(check.loadText(text, &error)) << error;
}

TEST_F(SessionRecorderTest, CoordinatesAreShortAndExact) {
    const struct {
        float v;
        const char* text;
    } readable[] = {{805, "805"}, {0.1f, "0.1"}, {-12.5f, "-12.5"}, {-0.0f, "-0"}, {1e-7f, "1e-07"}};
    for (const auto& c : readable) EXPECT_EQ(SessionRecorder::coordinate(c.v), c.text) << c.v;
    // The shortest decimal of this float reads back as a double that narrows to its
    // neighbour; nine digits do not.
    EXPECT_EQ(SessionRecorder::coordinate(7.0385306918512091e-26f), "7.03853069e-26");

    std::mt19937 bits(3);
    for (int i = 0; i < 200000; ++i) {
        const float v = std::bit_cast<float>(std::uint32_t(bits()));
        if (!std::isfinite(v)) continue;
        const std::string text = SessionRecorder::coordinate(v);
        // As the driver reads a number: a double, narrowed to the engine's float.
        const float back = float(std::strtod(text.c_str(), nullptr));
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v)) << text;
    }
}

// Words of set, goto and host lines come from a script, so they are written as one could be.
TEST_F(SessionRecorderTest, CommandWordsAreWrittenAsAScriptHoldsThem) {
    EXPECT_EQ(SessionRecorder::scriptWord("Car2AssemblingScene"), "Car2AssemblingScene");
    EXPECT_EQ(SessionRecorder::scriptWord("colors car/car1/1 2.png"), "\"colors car/car1/1 2.png\"");
    EXPECT_EQ(SessionRecorder::scriptWord("a#b"), "\"a#b\"");
    EXPECT_EQ(SessionRecorder::scriptWord(""), "\"\"");
    EXPECT_EQ(SessionRecorder::scriptWord("say \"hi\""), "");
    EXPECT_EQ(SessionRecorder::scriptWord("two\nlines"), "");

    startRecording();
    SessionRecorder::command({"set", "A::b", "two words"});
    SessionRecorder::command({"goto", "x\ngoto EndScene"});
    SessionRecorder::close();
    EXPECT_EQ(readFile(file),
              "# a probe session\n# two lines\n"
              "set A::b \"two words\"\n"
              "# left out: a goto line with a word no script can hold\n"
              "# the session ended after 0 frames\n");
}

// A disk that fills up mid-session: recording stops, the game plays on, and the file is cut
// back to the last whole line, so it still replays.
TEST_F(SessionRecorderTest, ADiskThatFillsUpLeavesAWholeScript) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writes past this size fail (EFBIG) instead of raising a signal.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{300, 300};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        if (!SessionRecorder::open(file.string(), {"a probe session"}, &error)) ::_exit(2);
        runScene();
        for (int f = 0; f < 200; ++f) {
            sm().input().queueTouch(TouchPhase::Moved, 3, {123.456f + float(f), 78.9f});
            sm().frame();
        }
        ::_exit(!SessionRecorder::active() && sm().frameCount() == 200 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string text = readFile(file);
    ASSERT_GT(text.size(), 200u);
    EXPECT_LE(text.size(), 300u);
    EXPECT_EQ(text.back(), '\n');
    gb::Driver check(platform, nullptr);
    std::string error;
    EXPECT_TRUE(check.loadText(text, &error)) << error << "\n" << text;
}

TEST_F(SessionRecorderTest, AFileThatCannotBeWrittenIsRefusedAtOnce) {
    std::string error;
    EXPECT_FALSE(SessionRecorder::open("/dev/full", {"a header"}, &error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_FALSE(SessionRecorder::open((dir / "no-such-folder" / "x.txt").string(), {}, &error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(SessionRecorder::open(dir.string(), {}, &error));
    EXPECT_EQ(error, "Is a directory");
    EXPECT_FALSE(SessionRecorder::active());
    // Nothing is recorded, and frames run as ever.
    runScene();
    sm().input().queueBack();
    sm().frame();
    EXPECT_EQ(sm().frameCount(), 1);
}

}  // namespace
