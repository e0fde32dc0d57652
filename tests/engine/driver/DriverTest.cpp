/*
 * Runs driver scripts and checks what they do to the scene, the trace, the progress values and the
 * host. Most tests go through runScript, which loads a text into a new driver and runs it against
 * a host that steps the scene manager directly. A small probe scene gives the scripts known nodes
 * to inspect, and its layer records the touches that arrive, so delivery can be compared with the
 * trace. Scene, progress and player registrations are shared by the whole process, so the fixture
 * or the test that changes them puts them back. The last group starts the built program itself and
 * checks its exit code and its messages.
 */
#include "engine/driver/Driver.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/driver/AutoPlayer.h"
#include "engine/driver/Registry.h"
#include "engine/host/HostBridge.h"
#include "engine/host/ScriptedHost.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace {

using gb::Driver;
using gb::Json;
using gb::ProgressRegistry;
using gb::SceneRegistry;

// One touch as the layer received it. The frame is the scene manager's count at delivery, not the
// moment the script line was carried out.
struct SeenTouch {
    gb::TouchPhase phase;
    float x, y;
    std::int64_t frame;
};

// Records what reaches the scene, so tests see delivery and not only the trace.
class ProbeLayer : public gb::Layer {
public:
    // Static because the scene factory creates the layer and the scene owns it, so tests have no
    // pointer to it. The list outlives the scene and has to be cleared between tests, which SetUp
    // does.
    static std::vector<SeenTouch> touches;
    static int backKeys;

    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setBackKeyEnabled(true);
        return true;
    }
    // Began, moved and ended touches are recorded. There is no handler for cancelled ones, so a
    // cancelled touch shows up in the trace but not in this list.
    void onTouchesBegan(const gb::TouchSet& t) override { record(gb::TouchPhase::Began, t); }
    void onTouchesMoved(const gb::TouchSet& t) override { record(gb::TouchPhase::Moved, t); }
    void onTouchesEnded(const gb::TouchSet& t) override { record(gb::TouchPhase::Ended, t); }
    void onBackKey() override { ++backKeys; }

private:
    // A set may hold several touches. Each becomes an entry of its own with the same frame number,
    // in the order of the set.
    static void record(gb::TouchPhase phase, const gb::TouchSet& t) {
        for (const gb::Touch& touch : t)
            touches.push_back(
                {phase, touch.location.x, touch.location.y, gb::SceneManager::instance().frameCount()});
    }
};
std::vector<SeenTouch> ProbeLayer::touches;
int ProbeLayer::backKeys = 0;

// probe (layer)
//   marker: sprite at (100, 200), 40 x 20, scale 0.5, rotated 30, one running action
//     inner: node
//   low (z -1, added after marker, so drawn before it)
//     twin: opacity 10
//   twin (z 1): opacity 20
std::unique_ptr<gb::Scene> makeProbeScene() {
    auto scene = gb::Scene::create("ProbeScene");
    auto layer = std::make_unique<ProbeLayer>();
    // make_unique only constructs the layer; init is what asks for touches and the back key, so it
    // has to run before the layer is used.
    EXPECT_TRUE(layer->init());
    auto marker = gb::Sprite::createEmpty({0, 0, 40, 20});
    marker->setPosition(100, 200);
    marker->setScale(0.5f);
    marker->setRotation(30);
    // A long delay that is still running when the tests look, so the dump counts one action on
    // this node.
    marker->runAction(gb::act::delay(100));
    marker->addChild(gb::Node::create(), 0, "inner");
    // Ownership moves to the layer here, so everything that is set through this pointer has to be
    // set before this line.
    layer->addChild(std::move(marker), 0, "marker");
    auto low = gb::Node::create();
    auto lowTwin = gb::Node::create();
    lowTwin->setOpacity(10);
    low->addChild(std::move(lowTwin), 0, "twin");
    // Added after the marker but with a lower z, so a dump that listed children in the order they
    // were added would fail.
    layer->addChild(std::move(low), -1, "low");
    auto topTwin = gb::Node::create();
    // Shares its name with the node under "low" but has another opacity, so a test can tell which
    // of the two a lookup found.
    topTwin->setOpacity(20);
    layer->addChild(std::move(topTwin), 1, "twin");
    scene->addChild(std::move(layer), 0, "probe");
    return scene;
}

// Frames run straight on the scene manager, as headless; the rest is recorded.
class FakeHost final : public gb::DriverHost {
public:
    // Counts the frames the driver asks for, whether or not a scene is running. Tests use this
    // number to see how far a script got.
    void runFrame() override {
        ++framesRun;
        gb::SceneManager::instance().frame();
    }
    // The lifecycle calls are only noted in order; they do not stop frames here. The test with the
    // headless platform covers that.
    void enterBackground() override { lifecycle.emplace_back("background"); }
    void enterForeground() override { lifecycle.emplace_back("foreground"); }
    // Fails with a fixed text, so a test can check that the driver passes the host's reason on
    // behind the line number.
    bool screenshot(const std::string&, std::string* error) override {
        *error = "no renderer here";
        return false;
    }
    bool contextLoss(std::string* error) override {
        *error = "no context here";
        return false;
    }
    // A negative quitAfter means that nobody quits. With 3, the answer turns true once the third
    // frame has run and stays true.
    bool quitRequested() const override { return quitAfter >= 0 && framesRun >= quitAfter; }

    long framesRun = 0;
    long quitAfter = -1;
    std::vector<std::string> lifecycle;
};

// The process id in the name keeps test programs that run side by side apart. Within one process
// the same name gives the same path, so a later write replaces the earlier file.
std::string tempPath(const std::string& name) {
#ifdef GEARBAY_TEST_TMP
    const std::filesystem::path dir = GEARBAY_TEST_TMP;
#else
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
#endif
    std::filesystem::create_directories(dir);
    return (dir / ("driver-" + std::to_string(::getpid()) + "-" + name)).string();
}

// A file that cannot be opened reads as an empty string, so callers check for content they expect
// to find.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Readable names for table cases in test listings.
std::string caseName(const char* text) {
    std::string out;
    // GoogleTest accepts only letters, digits and underscores in a case name, and the names in one
    // group must differ. Two cases that differ only in punctuation would therefore clash. The cast
    // is needed because isalnum is undefined for negative char values.
    for (const char* c = text; *c; ++c) out += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return out;
}

// A newline at the end adds no empty entry, and a last line without a newline is still returned.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Registers the probe scene, a scene that fails to build and three progress values before each
// test. The registrations are global, so they are cleared on the way in as well as on the way out,
// and a test starts from the same state whatever ran before it.
class DriverTest : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneRegistry::clear();
        ProgressRegistry::clear();
        ProbeLayer::touches.clear();
        ProbeLayer::backKeys = 0;
        // The progress variables are static and keep their values from test to test, so they are
        // set back by hand.
        count = 0;
        speed = 0.0f;
        done = false;
        SceneRegistry::add("ProbeScene", makeProbeScene);
        // A factory that returns no scene, for the case where a known scene name still cannot be
        // started.
        SceneRegistry::add("BrokenScene", [] { return std::unique_ptr<gb::Scene>(); });
        // The order of these three calls is the order in which the values appear in a dump, which
        // some tests compare as text.
        ProgressRegistry::addInt("ProbeScene::count", &count);
        ProgressRegistry::addFloat("ProbeScene::speed", &speed);
        ProgressRegistry::addBool("ProbeScene::done", &done);
    }
    void TearDown() override {
        SceneRegistry::clear();
        ProgressRegistry::clear();
        // A test that stops early at a failed ASSERT may leave its trace file open, so it is
        // closed here before the base class cleans up.
        gb::Trace::close();
        EngineTest::TearDown();
    }

    // Loads and runs; the error of whichever step failed, empty when both succeeded.
    std::string runScript(const std::string& text, gb::ScriptedHost* scripted = nullptr) {
        // Each call makes a new driver, but the host, the scene manager and the progress values
        // carry over. A second script in the same test therefore continues with the scene the
        // first one left running. The prefix of the result tells whether the text was refused at
        // loading or a line failed while running.
        Driver driver(host, scripted);
        std::string error;
        if (!driver.loadText(text, &error)) return "load: " + error;
        if (!driver.run(&error)) return "run: " + error;
        return {};
    }

    std::vector<Json> touchEvents() const { return eventsOf("touch"); }

    FakeHost host;
    static inline int count = 0;
    static inline float speed = 0.0f;
    static inline bool done = false;
};

// Takes one script through the whole path and checks its three outputs: the trace file, the
// touches the layer saw and the dump. The script runs two frames, queues a tap and runs one more,
// so the tap belongs to frame 3, and the dump is taken after that frame.
TEST_F(DriverTest, ScriptRunsEndToEndWithTraceAndDump) {
    const std::string tracePath = tempPath("trace.jsonl");
    const std::string dumpPath = tempPath("dump.json");
    ASSERT_TRUE(gb::Trace::open(tracePath));
    const std::string script =
        "# a comment line\n"
        "\n"
        "goto ProbeScene\n"
        "frames 2\n"
        "tap 120 80   # both halves land in the next frame\n"
        "frames 1\n"
        "set ProbeScene::count 4\n"
        "expect-scene ProbeScene\n"
        "dump " +
        dumpPath + "\n";
    ASSERT_EQ(runScript(script), "");
    // The file is closed before it is read, so that the last lines are in it.
    gb::Trace::close();

    // Every line of the file is a JSON object with an integer frame, t = frame / 60 and ev.
    const std::vector<std::string> traceLines = lines(readFile(tracePath));
    ASSERT_FALSE(traceLines.empty());
    for (const std::string& l : traceLines) {
        std::string why;
        const auto e = Json::parse(l, &why);
        ASSERT_TRUE(e && e->isObject()) << l << ": " << why;
        const Json* frame = e->find("frame");
        ASSERT_TRUE(frame && frame->isNumber()) << l;
        // Turning the number into an integer and back changes it if it has a fraction, so equality
        // shows that the frame is whole.
        EXPECT_EQ(frame->asNumber(), double(static_cast<long long>(frame->asNumber()))) << l;
        ASSERT_TRUE(e->find("t") && e->find("ev") && e->find("ev")->isString()) << l;
        // Frame 3, for example, has to carry a time of 3 / 60 = 0.05.
        EXPECT_NEAR(e->find("t")->asNumber(), frame->asNumber() / 60.0, 1e-9) << l;
    }

    // The tap: began then ended, finger 0, both in frame 3.
    const std::vector<Json> touches = touchEvents();
    ASSERT_EQ(touches.size(), 2u);
    const char* phases[] = {"began", "ended"};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(touches[i].find("phase")->asString(), phases[i]);
        EXPECT_EQ(touches[i].find("id")->asNumber(), 0);
        EXPECT_EQ(touches[i].find("x")->asNumber(), 120);
        EXPECT_EQ(touches[i].find("y")->asNumber(), 80);
        EXPECT_EQ(touches[i].find("frame")->asNumber(), 3);
    }
    ASSERT_EQ(ProbeLayer::touches.size(), 2u);
    EXPECT_EQ(ProbeLayer::touches[0].phase, gb::TouchPhase::Began);
    EXPECT_EQ(ProbeLayer::touches[1].phase, gb::TouchPhase::Ended);

    const auto dump = Json::parse(readFile(dumpPath));
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->find("frame")->asNumber(), 3);
    EXPECT_EQ(dump->find("scene")->asString(), "ProbeScene");
    // Compared as text, so the order of the values and the way they are printed are checked too.
    // The 4 comes from the set line of the script.
    EXPECT_EQ(dump->find("progress")->dump(),
              R"({"ProbeScene::count":4,"ProbeScene::speed":0,"ProbeScene::done":false})");

    const Json& root = *dump->find("root");
    std::vector<std::string> keys;
    // The keys are collected in the order the dump gives them, so moving a property fails the test
    // just as losing one does.
    for (const auto& [k, v] : root.asObject()) keys.push_back(k);
    const std::vector<std::string> expectedKeys = {
        "name", "type",    "texture", "pos",   "anchor", "size",  "scale",   "rotation",
        "z",    "visible", "opacity", "flipX", "bbox",   "world", "actions", "children"};
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(root.find("type")->asString(), "Scene");

    const Json& probe = root.find("children")->asArray().at(0);
    EXPECT_EQ(probe.find("name")->asString(), "probe");
    EXPECT_EQ(probe.find("type")->asString(), "Layer");
    // Drawing order: low (z -1), marker, twin (z 1).
    const Json::Array& kids = probe.find("children")->asArray();
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0].find("name")->asString(), "low");
    EXPECT_EQ(kids[1].find("name")->asString(), "marker");
    EXPECT_EQ(kids[2].find("name")->asString(), "twin");

    const Json& marker = kids[1];
    EXPECT_EQ(marker.find("type")->asString(), "Sprite");
    // The marker was created without a picture, which the dump has to show as null and not as an
    // empty name.
    EXPECT_TRUE(marker.find("texture")->isNull());
    EXPECT_EQ(marker.find("pos")->dump(), "[100,200]");
    EXPECT_EQ(marker.find("anchor")->dump(), "[0.5,0.5]");
    EXPECT_EQ(marker.find("size")->dump(), "[40,20]");
    EXPECT_EQ(marker.find("scale")->dump(), "[0.5,0.5]");
    EXPECT_EQ(marker.find("rotation")->asNumber(), 30);
    EXPECT_EQ(marker.find("z")->asNumber(), 0);
    EXPECT_EQ(marker.find("visible")->asBool(), true);
    EXPECT_EQ(marker.find("opacity")->asNumber(), 255);
    EXPECT_EQ(marker.find("flipX")->asBool(), false);
    EXPECT_EQ(marker.find("actions")->asNumber(), 1);
    EXPECT_EQ(marker.find("bbox")->asArray().size(), 4u);
    // The layer and the scene above the marker are given no position, scale or rotation, so its
    // box in the parent and its box in the world have to be the same.
    EXPECT_EQ(marker.find("world")->dump(), marker.find("bbox")->dump());
    EXPECT_EQ(marker.find("children")->asArray().at(0).find("name")->asString(), "inner");
}

struct ExpectCase {
    const char* line;
    const char* error;  // empty: the expect holds
};

class DriverExpect : public DriverTest, public ::testing::WithParamInterface<ExpectCase> {};

TEST_P(DriverExpect, ComparesTheDumpedProperty) {
    const ExpectCase& c = GetParam();
    const std::string result = runScript(std::string("goto ProbeScene\n") + c.line + "\n");
    const std::string want = *c.error == '\0' ? std::string() : std::string("run: line 2: ") + c.error;
    EXPECT_EQ(result, want) << c.line;
}

// A tolerance applies to each number and includes its limit: 100.5,199.5 is off by exactly 0.5 and
// holds, while 199 is off by 1 and fails. Without a tolerance, a rotation off by 0.00001 still
// holds. One number for scale stands for both axes. In the world case, 90,195,20,10 is the 40 x 20
// marker at half scale before turning; turned by 30 degrees its box is about 22.3 x 18.7, well
// within the tolerance of 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriverExpect,
    ::testing::Values(
        ExpectCase{"expect marker pos 100,200", ""},
        ExpectCase{"expect marker pos 100,201", "expect marker pos: expected 100,201, got 100,200"},
        ExpectCase{"expect marker pos 100.5,199.5 0.5", ""},
        ExpectCase{"expect marker pos 100.5,199 0.5", "expect marker pos: expected 100.5,199, got 100,200"},
        ExpectCase{"expect marker scale 0.5", ""}, ExpectCase{"expect marker scale 0.5,0.5", ""},
        ExpectCase{"expect marker scale 1", "expect marker scale: expected 1, got 0.5"},
        ExpectCase{"expect marker rotation 30.00001", ""},
        ExpectCase{"expect marker rotation 31", "expect marker rotation: expected 31, got 30"},
        ExpectCase{"expect marker size 40,20", ""}, ExpectCase{"expect marker actions 1", ""},
        ExpectCase{"expect marker visible true", ""},
        ExpectCase{"expect marker flipX true", "expect marker flipX: expected true, got false"},
        ExpectCase{"expect marker visible yes", "expect marker visible: needs true or false, not 'yes'"},
        ExpectCase{"expect marker type Sprite", ""},
        ExpectCase{"expect marker type Node", "expect marker type: expected Node, got Sprite"},
        ExpectCase{"expect marker texture null", ""},
        ExpectCase{"expect marker texture car.png", "expect marker texture: expected car.png, got null"},
        ExpectCase{"expect marker world 90,195,20,10 20", ""},
        ExpectCase{"expect marker pos 1,2,3", "expect marker pos: the value has 2 numbers, '1,2,3' has 3"},
        ExpectCase{"expect marker pos here", "expect marker pos: 'here' is not a number"},
        ExpectCase{"expect marker colour red", "node 'marker' has no property 'colour'"},
        // The first in drawing order wins: the twin under the z -1 node.
        ExpectCase{"expect twin opacity 10", ""}, ExpectCase{"expect probe type Layer", ""},
        ExpectCase{"expect x pos 1,2", "no node named 'x'"},
        // Quoted words may hold blanks, as asset paths do.
        ExpectCase{"expect \"marker\" pos \"100,200\" # trailing comment", ""},
        ExpectCase{"expect marker type \"Spr ite\"", "expect marker type: expected Spr ite, got Sprite"}),
    [](const auto& tc) { return caseName(tc.param.line); });

TEST_F(DriverTest, FailedExpectStopsTheScript) {
    EXPECT_EQ(runScript("goto ProbeScene\nframes 1\nexpect marker scale 0.25\nframes 10\n"),
              "run: line 3: expect marker scale: expected 0.25, got 0.5");
    // The single frame before the failing line ran, and the ten after it did not.
    EXPECT_EQ(host.framesRun, 1);
}

// A script that has to fail, with the complete error including the load or run prefix. The first
// field names the case in test listings and failure messages.
struct BadScript {
    const char* what;
    const char* script;
    const char* error;
};

class DriverBadScript : public DriverTest, public ::testing::WithParamInterface<BadScript> {};

TEST_P(DriverBadScript, NamesTheLine) {
    const BadScript& c = GetParam();
    EXPECT_EQ(runScript(c.script), c.error) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DriverBadScript,
    ::testing::Values(
        BadScript{"unknown command", "frames 1\n\njump 3\n", "load: line 3: unknown command 'jump'"},
        BadScript{"missing number", "# first\nframes 1\nwait\n", "load: line 3: 'wait' needs a number"},
        BadScript{"not a number", "wait soon", "load: line 1: 'wait' needs a number; 'soon' is not a number"},
        BadScript{"negative wait", "wait -1",
                  "load: line 1: 'wait' needs a number of seconds that is not negative"},
        BadScript{"fraction of frames", "frames 1.5",
                  "load: line 1: 'frames' needs a whole number of 0 or more, not '1.5'"},
        BadScript{"unclosed quote", "frames 1\ndump \"a b.json\n", "load: line 2: a quote is not closed"},
        BadScript{"one coordinate", "tap 10", "load: line 1: 'tap' needs two numbers: X Y"},
        BadScript{"drag short", "drag 1 2 3 4", "load: line 1: 'drag' needs five numbers: X1 Y1 X2 Y2 S"},
        BadScript{"touch without a finger", "touch down 1 2",
                  "load: line 1: 'touch' needs a finger id, down, move, up or cancel, and X Y"},
        BadScript{"touch of a negative finger", "touch -1 down 1 2",
                  "load: line 1: 'touch' needs a finger id from 0 to 2147483647, not '-1'"},
        BadScript{"touch of a finger past an int", "touch 2147483648 up 1 2",
                  "load: line 1: 'touch' needs a finger id from 0 to 2147483647, not '2147483648'"},
        BadScript{"touch of an unknown phase", "touch 1 press 1 2",
                  "load: line 1: 'touch' needs down, move, up or cancel, not 'press'"},
        BadScript{"touch at no point", "touch 1 move x 2",
                  "load: line 1: 'touch' needs a finger id, down, move, up or cancel, and X Y; 'x' is not a "
                  "number"},
        BadScript{"extra word", "back now", "load: line 1: 'back' takes nothing after it"},
        BadScript{"bad tolerance", "expect a b c d",
                  "load: line 1: 'expect' needs a tolerance of 0 or more, not 'd'"},
        BadScript{"host without scripted host", "host isInterstialOpen true",
                  "load: line 1: host commands need --host scripted"},
        // Bad lines later in the script stop it before anything runs.
        BadScript{"late bad line", "frames 5\ngoto ProbeScene\nset\n",
                  "load: line 3: 'set' needs a name and a value"},
        BadScript{"unknown scene", "frames 1\ngoto Foo\n", "run: line 2: unknown scene 'Foo'"},
        BadScript{"scene that fails to build", "goto BrokenScene",
                  "run: line 1: scene 'BrokenScene' could not be created"},
        BadScript{"unknown node", "goto ProbeScene\nexpect x visible true\n",
                  "run: line 2: no node named 'x'"},
        BadScript{"no scene running", "expect-scene ProbeScene",
                  "run: line 1: expect-scene: expected ProbeScene, but no scene is running"},
        BadScript{"wrong scene", "goto ProbeScene\nexpect-scene MainScene",
                  "run: line 2: expect-scene: expected MainScene, got ProbeScene"},
        BadScript{"unknown progress value", "frames 1\nset A::b 3\n",
                  "run: line 2: unknown progress value 'A::b'"},
        BadScript{"progress value of the wrong type", "set ProbeScene::count 2.5",
                  "run: line 1: ProbeScene::count is a whole number; '2.5' is not"},
        BadScript{"screenshot without renderer", "screenshot a.png", "run: line 1: no renderer here"},
        BadScript{"context loss without renderer", "context-loss", "run: line 1: no context here"},
        BadScript{"autoplay car out of range", "autoplay 5",
                  "load: line 1: 'autoplay' takes a car from 1 to 4, not '5'"},
        BadScript{"autoplay until nothing", "autoplay 2 until",
                  "load: line 1: 'autoplay' needs: autoplay [CAR] [until SCENE]"},
        BadScript{"autoplay until unknown scene", "autoplay until Nowhere",
                  "run: line 1: autoplay: unknown scene 'Nowhere'"},
        BadScript{"autoplay without a player", "autoplay",
                  "run: line 1: autoplay: this game has no player of its own"},
        BadScript{"dump into a missing folder", "dump /nonexistent-folder/x.json",
                  "run: line 1: cannot write '/nonexistent-folder/x.json': No such file or directory"}),
    [](const auto& tc) { return caseName(tc.param.what); });

// Counts, times and points are bounded when the script loads: a few extra digits must not
// run for days, and a point must stay one a float holds.
struct LimitCase {
    std::string line;
    std::string error;
};

class DriverLimits : public DriverTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(DriverLimits, RefusesTheLineBeforeAnythingRuns) {
    const LimitCase& c = GetParam();
    EXPECT_EQ(runScript("frames 1\n" + c.line + "\n"), "load: line 2: " + c.error) << c.line;
    // The valid first line would have run a frame if the script had been carried out up to the bad
    // one, so zero shows that loading refused the whole text.
    EXPECT_EQ(host.framesRun, 0);
}

// 10 hours * 3600 seconds * 60 frames = 2160000. These shared endings have no command name, as
// each case puts its own in front.
const std::string kTooManyFrames = "takes at most 2160000 frames (10 hours at 60 fps), not ";
const std::string kTooLong = "takes at most 36000 seconds (10 hours), not ";
const std::string kFarOut = "needs coordinates between -3.4e38 and 3.4e38; ";
const std::string kWhole = "'frames' needs a whole number of 0 or more, not ";

// Numbers too long for the type that holds them still have to be reported as too large and not as
// malformed: 23 digits do not fit a 64-bit integer, and 1e400 does not fit a double. nan and inf,
// however, count as not being numbers. Coordinates are limited by what a float holds, so 1e39 is
// refused even though a double could take it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriverLimits,
    ::testing::Values(LimitCase{"frames 2160001", "'frames' " + kTooManyFrames + "'2160001'"},
                      LimitCase{"frames 999999999999", "'frames' " + kTooManyFrames + "'999999999999'"},
                      LimitCase{"frames +99999999999999999999999",
                                "'frames' " + kTooManyFrames + "'+99999999999999999999999'"},
                      LimitCase{"frames -3", kWhole + "'-3'"}, LimitCase{"frames nan", kWhole + "'nan'"},
                      LimitCase{"wait 36000.5", "'wait' " + kTooLong + "'36000.5'"},
                      LimitCase{"wait 1e15", "'wait' " + kTooLong + "'1e15'"},
                      LimitCase{"wait 1e300", "'wait' " + kTooLong + "'1e300'"},
                      LimitCase{"wait 1e400", "'wait' " + kTooLong + "'1e400'"},
                      LimitCase{"wait nan", "'wait' needs a number; 'nan' is not a number"},
                      LimitCase{"wait inf", "'wait' needs a number; 'inf' is not a number"},
                      LimitCase{"wait -infinity", "'wait' needs a number; '-infinity' is not a number"},
                      LimitCase{"tap 1e39 100", "'tap' " + kFarOut + "'1e39' is out of range"},
                      LimitCase{"down 10 -3.5e38", "'down' " + kFarOut + "'-3.5e38' is out of range"},
                      LimitCase{"up 1e400 0", "'up' " + kFarOut + "'1e400' is out of range"},
                      LimitCase{"move inf 0", "'move' needs two numbers: X Y; 'inf' is not a number"},
                      LimitCase{"touch 3 down 0 1e39", "'touch' " + kFarOut + "'1e39' is out of range"},
                      LimitCase{"drag 0 0 1e39 0 1", "'drag' " + kFarOut + "'1e39' is out of range"},
                      LimitCase{"drag 0 0 1 1 1e15", "'drag' " + kTooLong + "'1e15'"},
                      LimitCase{"drag 0 0 1 1 nan",
                                "'drag' needs five numbers: X1 Y1 X2 Y2 S; 'nan' is not a number"},
                      LimitCase{"drag 0 0 1 1 -0.5", "'drag' needs a number of seconds that is not negative"},
                      LimitCase{"expect a b c nan", "'expect' needs a tolerance of 0 or more, not 'nan'"}),
    [](const auto& tc) { return caseName(tc.param.line.c_str()); });

TEST_F(DriverTest, LimitsLeaveRealScriptsAlone) {
    // The ceilings themselves load; running them is not needed to know that.
    Driver driver(host, nullptr);
    std::string error;
    // The limits are inclusive, so each line here uses exactly the highest value allowed.
    EXPECT_TRUE(driver.loadText("frames 2160000\nwait 36000\ndrag 0 0 1 1 36000\n", &error)) << error;

    // A finger far outside the window, and a drag between far ends, stay finite.
    EXPECT_EQ(runScript("goto ProbeScene\ntap 1e30 -2000\ndrag -3e38 0 3e38 10 0.05\nwait 1e-400\n"), "");
    ASSERT_EQ(ProbeLayer::touches.size(), 7u);
    EXPECT_EQ(ProbeLayer::touches[0].x, 1e30f);
    EXPECT_EQ(ProbeLayer::touches[0].y, -2000);
    for (const SeenTouch& t : ProbeLayer::touches) EXPECT_TRUE(std::isfinite(t.x) && std::isfinite(t.y));
    // The first move lies at -3e38 + 6e38 / 3 = -1e38. The full distance of 6e38 is more than a
    // float holds, so working it out in float would give infinity.
    EXPECT_NEAR(ProbeLayer::touches[3].x, -1e38, 1e32);  // a third of the way
    EXPECT_EQ(ProbeLayer::touches[6].x, 3e38f);
    EXPECT_EQ(host.framesRun, 4);  // the tap lands with the drag's first frame

    // The checks the commands share, for commands that count frames of their own.
    long n = -1;
    // These checks return an empty string when the text is good, and otherwise a message without
    // the command name, which the caller adds. A leading plus is accepted, but "12e3" is refused
    // even though its value is whole.
    EXPECT_EQ(gb::checkScriptFrames("+12", n), "");
    EXPECT_EQ(n, 12);
    EXPECT_EQ(gb::checkScriptFrames("12e3", n), "needs a whole number of 0 or more, not '12e3'");
    double s = -1;
    EXPECT_EQ(gb::checkScriptSeconds("0.25", s), "");
    EXPECT_EQ(s, 0.25);
}

// A script saved by an editor that writes a byte-order mark runs; a mark anywhere else is a typo.
TEST_F(DriverTest, SkipsAByteOrderMarkAtTheStartOnly) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string path = tempPath("bom.txt");
    // The lines also end in a carriage return and a newline, so the mark and the foreign line ends
    // are handled together. The temporary stream is closed at the end of the statement, before the
    // driver opens the file.
    std::ofstream(path) << bom << "goto ProbeScene\r\nframes 2\r\n";
    Driver driver(host, nullptr);
    std::string error;
    ASSERT_TRUE(driver.loadFile(path, &error)) << error;
    EXPECT_TRUE(driver.run(&error)) << error;
    EXPECT_EQ(host.framesRun, 2);

    // The mark comes right before a comment here. If it stayed in the text, the line would no
    // longer begin with the comment sign.
    EXPECT_EQ(runScript(bom + "# saved on another machine\nframes 1\n"), "");
    // Away from the start the bytes are part of the word they touch, so the error shows them along
    // with the command.
    EXPECT_EQ(runScript("frames 1\n" + bom + "frames 1\n"),
              "load: line 2: unknown command '" + bom + "frames'");
    EXPECT_EQ(runScript("frames " + bom + "1\n"),
              "load: line 1: 'frames' needs a whole number of 0 or more, not '" + bom + "1'");
    // Only one mark is skipped.
    EXPECT_EQ(runScript(bom + bom + "frames 1\n"), "load: line 1: unknown command '" + bom + "frames'");
}

TEST_F(DriverTest, UnreadableScriptNamesTheFile) {
    Driver driver(host, nullptr);
    std::string error;
    EXPECT_FALSE(driver.loadFile("/nonexistent-folder/tour.txt", &error));
    EXPECT_EQ(error, "cannot read script '/nonexistent-folder/tour.txt': No such file or directory");
    const std::string dir = tempPath("a-folder");
    // A folder exists but cannot be read as a script. Only the start of the message is compared
    // here, not the reason the system gives.
    std::filesystem::create_directories(dir);
    EXPECT_FALSE(driver.loadFile(dir, &error));
    EXPECT_NE(error.find("cannot read script '" + dir + "'"), std::string::npos) << error;
}

TEST_F(DriverTest, LoadsScriptFiles) {
    const std::string path = tempPath("script.txt");
    // If the carriage return were kept, it would become part of the last word on the line, and
    // "100,200" would no longer match.
    std::ofstream(path) << "goto ProbeScene\r\nframes 2\r\nexpect marker pos 100,200\r\n";
    Driver driver(host, nullptr);
    std::string error;
    ASSERT_TRUE(driver.loadFile(path, &error)) << error;
    EXPECT_TRUE(driver.run(&error)) << error;
    EXPECT_EQ(host.framesRun, 2);
}

// Seconds are multiplied by 60 and rounded to the nearest frame: 0.01 s is 0.6 frames and runs
// one, while 0.008 s is 0.48 and runs none. A quit line ends the script without an error and skips
// what follows.
TEST_F(DriverTest, WaitRoundsToFramesAndQuitStops) {
    struct Case {
        const char* script;
        long frames;
    } cases[] = {
        {"wait 0.5", 30},
        {"wait 1", 60},
        {"wait 0.01", 1},  // 0.6 frames
        {"wait 0.008", 0},
        {"frames 0\nframes 7", 7},
        {"frames 2\nquit\nframes 5", 2},
    };
    for (const Case& c : cases) {
        // All the cases use the fixture's host, so its count has to start again for each one.
        host.framesRun = 0;
        EXPECT_EQ(runScript(c.script), "") << c.script;
        EXPECT_EQ(host.framesRun, c.frames) << c.script;
    }
}

TEST_F(DriverTest, StopsWhenThePersonQuits) {
    host.quitAfter = 3;
    // The scene in the second line does not exist, so reaching it would give an error. The empty
    // result shows that quitting halfway through a frames command ends the whole script and counts
    // as success.
    EXPECT_EQ(runScript("frames 100\ngoto Foo\n"), "");
    EXPECT_EQ(host.framesRun, 3);
}

TEST_F(DriverTest, SetAndGoto) {
    // The values are set before any scene runs, which works because the registry writes straight
    // to the registered variables.
    EXPECT_EQ(runScript("set ProbeScene::count -7\nset ProbeScene::speed 0.25\nset ProbeScene::done 1\n"
                        "goto ProbeScene\nframes 1\n"),
              "");
    EXPECT_EQ(count, -7);
    EXPECT_EQ(speed, 0.25f);
    EXPECT_TRUE(done);
    ASSERT_NE(sm().getRunningScene(), nullptr);
    EXPECT_EQ(sm().getRunningScene()->getName(), "ProbeScene");
    const std::vector<Json> scenes = eventsOf("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].find("name")->asString(), "ProbeScene");

    // goto again replaces the running scene at once, even from inside a fade.
    sm().replaceScene(makeProbeScene(), 1.0);
    // One frame lets the fade begin. Without the check on the next line, the rest could pass with
    // no fade running at all. The script after it runs no frames, so the goto has to end the fade
    // by itself.
    sm().frame();
    ASSERT_TRUE(sm().isTransitionRunning());
    EXPECT_EQ(runScript("goto ProbeScene\nexpect-scene ProbeScene\n"), "");
    EXPECT_FALSE(sm().isTransitionRunning());
    EXPECT_EQ(sm().getOutgoingScene(), nullptr);
}

TEST_F(DriverTest, ProgressValuesParseByType) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        const char* shown;  // the value as the dump prints it afterwards
    } cases[] = {
        {"ProbeScene::count", "12", true, "12"},     {"ProbeScene::count", "+3", true, "3"},
        {"ProbeScene::count", "-0", true, "0"},      {"ProbeScene::count", "3x", false, "0"},
        {"ProbeScene::count", "", false, "0"},       {"ProbeScene::count", "99999999999", false, "0"},
        {"ProbeScene::speed", "1.5", true, "1.5"},   {"ProbeScene::speed", "-2", true, "-2"},
        {"ProbeScene::speed", "0.1", true, "0.1"},   {"ProbeScene::speed", "fast", false, "0"},
        {"ProbeScene::speed", "nan", false, "0"},    {"ProbeScene::done", "true", true, "true"},
        {"ProbeScene::done", "1", true, "true"},     {"ProbeScene::done", "false", true, "false"},
        {"ProbeScene::done", "yes", false, "false"},
    };
    // The variables go back to zero before each case, so a refused text has to leave "0" or
    // "false" behind. 99999999999 is refused because it does not fit an int.
    for (const Case& c : cases) {
        count = 0;
        speed = 0.0f;
        done = false;
        std::string error;
        EXPECT_EQ(ProgressRegistry::set(c.name, c.text, &error), c.ok) << c.name << " " << c.text;
        if (!c.ok) {
            // The message has to quote the refused text, and the empty text counts as well: it
            // appears as a pair of quotes with nothing between them.
            EXPECT_NE(error.find(std::string("'") + c.text + "'"), std::string::npos) << error;
        }
        // The speed is stored as a float and has to be printed as one, so 0.1 reads "0.1" and not
        // the longer digits of the nearest double.
        EXPECT_EQ(ProgressRegistry::values().find(c.name)->dump(), c.shown) << c.name << " " << c.text;
    }
    // Registering a name again follows the new variable but keeps its place.
    int other = 5;
    // The registry now refers to a local variable. TearDown clears the registry, so no later test
    // reads it through there.
    ProgressRegistry::addInt("ProbeScene::count", &other);
    EXPECT_EQ(ProgressRegistry::values().dump(),
              R"({"ProbeScene::count":5,"ProbeScene::speed":0,"ProbeScene::done":false})");
    EXPECT_TRUE(ProgressRegistry::has("ProbeScene::speed"));
    EXPECT_FALSE(ProgressRegistry::has("ProbeScene::nothing"));
}

TEST_F(DriverTest, DeclaredRangesBoundWhatSetAccepts) {
    int car = 2;
    // Both ends belong to the range, so 1 and 4 are accepted while 0 and 5 are refused.
    ProgressRegistry::addInt("ProbeScene::car", &car, 1, 4);
    struct Case {
        const char* text;
        int after;  // 0: refused, the value stays 2
    } cases[] = {{"1", 1}, {"4", 4}, {"+3", 3}, {"0", 0}, {"5", 0}, {"-1", 0}, {"99", 0}, {"2147483647", 0}};
    // Zero can stand for "refused" in the table because it lies outside the range and cannot be
    // the result of an accepted value.
    for (const Case& c : cases) {
        car = 2;
        EXPECT_EQ(runScript(std::string("set ProbeScene::car ") + c.text),
                  c.after
                      ? ""
                      : std::string("run: line 1: ProbeScene::car is from 1 to 4; '") + c.text + "' is not")
            << c.text;
        EXPECT_EQ(car, c.after ? c.after : 2) << c.text;
    }
    // Registering again without a range lifts it.
    ProgressRegistry::addInt("ProbeScene::car", &car);
    // 99 was refused above, so accepting it now shows that the old range is gone.
    EXPECT_EQ(runScript("set ProbeScene::car 99"), "");
    EXPECT_EQ(car, 99);
}

TEST_F(DriverTest, DragDeliversBeganMovesAndEnded) {
    // 0.05 s is 3 frames: the down and first move arrive together, then a move a frame, then
    // the lift in a frame of its own.
    EXPECT_EQ(runScript("goto ProbeScene\ndrag 0 0 90 30 0.05\n"), "");
    EXPECT_EQ(host.framesRun, 4);
    struct Want {
        gb::TouchPhase phase;
        float x, y;
        std::int64_t frame;
    } want[] = {
        {gb::TouchPhase::Began, 0, 0, 1},   {gb::TouchPhase::Moved, 30, 10, 1},
        {gb::TouchPhase::Moved, 60, 20, 2}, {gb::TouchPhase::Moved, 90, 30, 3},
        {gb::TouchPhase::Ended, 90, 30, 4},
    };
    // The moves divide the way evenly: after one of three frames the finger is at 90 / 3 = 30 and
    // 30 / 3 = 10. The last move already reaches the end point, and the lift repeats it one frame
    // later. The positions are compared with a small tolerance because they are interpolated.
    ASSERT_EQ(ProbeLayer::touches.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(ProbeLayer::touches[i].phase, want[i].phase) << i;
        EXPECT_NEAR(ProbeLayer::touches[i].x, want[i].x, 1e-4) << i;
        EXPECT_NEAR(ProbeLayer::touches[i].y, want[i].y, 1e-4) << i;
        EXPECT_EQ(ProbeLayer::touches[i].frame, want[i].frame) << i;
    }
    const std::vector<Json> traced = touchEvents();
    ASSERT_EQ(traced.size(), std::size(want));
    EXPECT_EQ(traced[2].find("phase")->asString(), "moved");
    EXPECT_EQ(traced[2].find("frame")->asNumber(), 2);

    // Even a drag of no time moves once before it lifts.
    ProbeLayer::touches.clear();
    EXPECT_EQ(runScript("drag 10 10 20 20 0\n"), "");
    ASSERT_EQ(ProbeLayer::touches.size(), 3u);
    EXPECT_EQ(ProbeLayer::touches[1].phase, gb::TouchPhase::Moved);
    EXPECT_EQ(ProbeLayer::touches[1].x, 20);
}

TEST_F(DriverTest, SingleTouchesBackAndLifecycle) {
    // Touches and the back key wait for the next frame, so the move, the lift and the back press
    // all arrive in frame 2. The two lifecycle lines go to the host directly and need no frame.
    EXPECT_EQ(runScript("goto ProbeScene\ndown 5 6\nframes 1\nmove 7 8\nup 9 10\nback\nframes 1\n"
                        "background\nforeground\n"),
              "");
    ASSERT_EQ(ProbeLayer::touches.size(), 3u);
    EXPECT_EQ(ProbeLayer::touches[0].frame, 1);
    EXPECT_EQ(ProbeLayer::touches[1].phase, gb::TouchPhase::Moved);
    EXPECT_EQ(ProbeLayer::touches[2].phase, gb::TouchPhase::Ended);
    EXPECT_EQ(ProbeLayer::touches[2].frame, 2);
    EXPECT_EQ(ProbeLayer::backKeys, 1);
    ASSERT_EQ(eventsOf("back").size(), 1u);
    EXPECT_EQ(host.lifecycle, (std::vector<std::string>{"background", "foreground"}));
}

// Any finger by its id, with the phase a system may also send: cancelled.
TEST_F(DriverTest, TouchCommandsDeliverEveryFingerByItsId) {
    // Fingers 2 and 0 overlap, and a third uses the largest id an int can hold. Touches between
    // two frames lines arrive together in the next frame and keep the order of the script.
    EXPECT_EQ(runScript("goto ProbeScene\n"
                        "touch 2 down 10 20\n"
                        "touch 0 down 30 40\n"
                        "frames 1\n"
                        "touch 2 move 11.5 21.25\n"
                        "touch 2147483647 down 1 2\n"
                        "frames 1\n"
                        "touch 2 up 12 22\n"
                        "touch 0 cancel 30 40\n"
                        "touch 2147483647 up 1 2\n"
                        "frames 1\n"),
              "");
    std::vector<std::string> seen;
    for (const Json& e : touchEvents()) {
        std::ostringstream line;
        // The numbers are doubles, and a stream prints six digits by default. The largest finger
        // id would then appear as 2.14748e+09.
        line.precision(12);
        line << e.find("frame")->asNumber() << " " << e.find("phase")->asString() << " "
             << e.find("id")->asNumber() << " " << e.find("x")->asNumber() << " " << e.find("y")->asNumber();
        seen.push_back(line.str());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1 began 2 10 20", "1 began 0 30 40", "2 moved 2 11.5 21.25",
                                              "2 began 2147483647 1 2", "3 ended 2 12 22",
                                              "3 cancelled 0 30 40", "3 ended 2147483647 1 2"}));
    // The scene hears them as the driver's one-finger commands would be heard.
    ASSERT_EQ(ProbeLayer::touches.size(), 6u);
    EXPECT_EQ(ProbeLayer::touches[2].phase, gb::TouchPhase::Moved);
    EXPECT_EQ(ProbeLayer::touches[2].x, 11.5f);
}

TEST_F(DriverTest, HostCommandsDriveTheScriptedHost) {
    // The same host serves all the scripts in this test, so an answer or a missing method set by
    // one script is still in force in the next.
    gb::ScriptedHost scripted(gbtest::probeHost());
    EXPECT_EQ(runScript("host isDone true\nhost-missing openLink\n", &scripted), "");
    EXPECT_FALSE(scripted.hasMethod("openLink"));
    EXPECT_TRUE(scripted.hasMethod("showBanner"));
    // Asks for the method as a caller would, by class path, name and signature. "()Z" is the Java
    // notation for a method that takes nothing and returns a boolean.
    auto isDone = scripted.resolve(scripted.description().classPath, "isDone", "()Z");
    ASSERT_NE(isDone, nullptr);
    EXPECT_TRUE(isDone->callBool());

    // The word "all" takes away every method at once, including those the earlier script left
    // alone.
    EXPECT_EQ(runScript("host-missing all\n", &scripted), "");
    EXPECT_FALSE(scripted.hasMethod("isReady"));

    struct Case {
        const char* script;
        const char* error;
    } bad[] = {
        {"host openLink true",
         "load: line 1: 'host' sets the answer of isReady or isDone; 'openLink' answers nothing"},
        {"host isReady maybe", "load: line 1: 'host' needs true or false, not 'maybe'"},
        {"host isAdOpen true", "load: line 1: unknown host method 'isAdOpen'"},
        {"host-missing openlink", "load: line 1: unknown host method 'openlink'"},
    };
    // By now every method has been marked missing, yet openLink is still recognised as one that
    // answers nothing. Names are therefore checked against the host's description and not against
    // what is still available. Case matters too: openlink is unknown.
    for (const Case& c : bad) EXPECT_EQ(runScript(c.script, &scripted), c.error) << c.script;
}

// The methods a host command takes are the description's, however many queries it has.
TEST_F(DriverTest, HostCommandsKnowOnlyTheDescribedMethods) {
    // The message lists the methods that return a boolean, so it has to read well for none, one
    // and several: "isA" alone, but "isA, isB or isC" for three. A method with parameters, such as
    // "(I)Z", is listed as well.
    const struct {
        std::vector<gb::HostMethodInfo> methods;
        const char* error;  // of "host ping true"
    } cases[] = {
        {{{"ping", "()V"}},
         "'host' sets the answer of a method that answers true or false; 'ping' answers nothing"},
        {{{"ping", "()V"}, {"isA", "()Z"}}, "'host' sets the answer of isA; 'ping' answers nothing"},
        {{{"isA", "()Z"}, {"ping", "()V"}, {"isB", "()Z"}, {"isC", "(I)Z"}},
         "'host' sets the answer of isA, isB or isC; 'ping' answers nothing"},
    };
    for (const auto& c : cases) {
        gb::ScriptedHost scripted({"org/example/Host", c.methods});
        EXPECT_EQ(runScript("host ping true", &scripted), std::string("load: line 1: ") + c.error);
        // Unlike the host command, host-missing also takes methods that answer nothing.
        EXPECT_EQ(runScript("host-missing ping\n", &scripted), "");
        EXPECT_FALSE(scripted.hasMethod("ping"));
        // The probe's names mean nothing to this host.
        EXPECT_EQ(runScript("host-missing showBanner", &scripted),
                  "load: line 1: unknown host method 'showBanner'");
    }
}

// Background and foreground reach the application and the sound output in mirrored order.
// A player that taps the probe scene once a second and says how often the scene saw it.
class ProbePlayer final : public gb::AutoPlayer {
public:
    // With answers set to false the player still taps but reports the same progress text each time
    // and does not finish its round, which is what the stall check needs.
    explicit ProbePlayer(const Options& o, bool answers) : options(o), answers_(answers) {}
    // Queues one touch on every 60th call, before the frame that delivers it. Third touches
    // therefore land in frame 180.
    void beforeFrame(gb::InputDispatcher& input) override {
        if (++frames_ % 60 == 0) input.queueTouch(gb::TouchPhase::Began, 0, {10, 10});
    }
    // The text changes whenever the layer has seen another touch, so progress depends on the
    // scene's reaction and not on the player's own counter.
    std::string progress() const override {
        return answers_ ? std::to_string(ProbeLayer::touches.size()) : std::string("nothing");
    }
    bool roundDone() const override { return answers_ && ProbeLayer::touches.size() >= 3; }

    Options options;

private:
    bool answers_;
    int frames_ = 0;
};

TEST_F(DriverTest, AutoplayRunsTheGamesPlayerUntilItsRoundOrAScene) {
    // Both are static so that the factory can use them without capturing anything. The first keeps
    // the options the driver passed in, because the player itself belongs to the driver.
    static gb::AutoPlayer::Options seen;
    static bool answers = true;
    gb::AutoPlayer::setFactory([](const gb::AutoPlayer::Options& o) {
        seen = o;
        return std::make_unique<ProbePlayer>(o, answers);
    });
    gb::Random::seed(77);

    // A round: three touches, one a second.
    ASSERT_EQ(runScript("goto ProbeScene\nautoplay 3\n"), "");
    EXPECT_EQ(ProbeLayer::touches.size(), 3u);
    // Three touches at 60 frames each. The round counts as done as soon as the third is delivered,
    // with no extra frame.
    EXPECT_EQ(host.framesRun, 180);
    EXPECT_EQ(seen.car, 3);
    // The player is given the seed of the engine's random source, which was set to 77 above.
    EXPECT_EQ(seen.seed, 77u);

    // Until a scene: at once when it runs already; else it would play on.
    host.framesRun = 0;
    ASSERT_EQ(runScript("autoplay until ProbeScene\n"), "");
    EXPECT_EQ(host.framesRun, 0);
    // The player is created even though no frame runs, and 0 tells it that the script named no
    // car.
    EXPECT_EQ(seen.car, 0);

    // A player whose progress never changes fails after 60 s of game time, saying where.
    ProbeLayer::touches.clear();
    answers = false;
    host.framesRun = 0;
    const std::string error = runScript("goto ProbeScene\nautoplay\n");
    // rfind with position 0 finds the text only at the very start, so this checks the beginning of
    // the message and leaves the frame number open.
    EXPECT_EQ(error.rfind("run: line 2: autoplay: no progress for 60 s in ProbeScene at frame ", 0), 0u)
        << error;
    EXPECT_NE(error.find("(nothing)"), std::string::npos) << error;
    // 60 seconds at 60 frames each. The taps kept arriving all that time, but only a change in the
    // progress text counts.
    EXPECT_EQ(host.framesRun, 3600);
    // The factory is shared by the whole process. If it stayed set, the bad-script case that
    // expects a game without a player would find this one.
    gb::AutoPlayer::setFactory({});
}

TEST_F(DriverTest, HeadlessPlatformLifecycleOrder) {
    // The application and the sound output write to the same list, which makes the order between
    // them visible. Both keep a reference to it, so it has to outlive them.
    std::vector<std::string> calls;
    class App final : public gb::Application {
    public:
        explicit App(std::vector<std::string>& c) : calls_(c) {}
        bool onLaunched() override { return true; }
        void onEnteredBackground() override { calls_.emplace_back("app background"); }
        void onWillEnterForeground() override { calls_.emplace_back("app foreground"); }

    private:
        std::vector<std::string>& calls_;
    } app(calls);
    class Audio final : public gb::AudioBackend {
    public:
        explicit Audio(std::vector<std::string>& c) : calls_(c) {}
        bool playEffect(const std::string&, bool, unsigned) override { return true; }
        void stopEffect(unsigned) override {}
        void stopAllEffects() override {}
        bool playMusic(const std::string&, bool) override { return true; }
        void setMusicVolume(float) override {}
        void pauseMusic() override {}
        void resumeMusic() override {}
        // Only pausing and resuming everything is recorded; the other calls have nothing to do
        // with the order being tested.
        void pauseAll() override { calls_.emplace_back("audio pause"); }
        void resumeAll() override { calls_.emplace_back("audio resume"); }

    private:
        std::vector<std::string>& calls_;
    };
    gb::AudioEngine::instance().setBackend(std::make_unique<Audio>(calls));

    gb::HeadlessPlatform platform(app);
    // The headless platform takes the place of the fake host here, so the real handling of
    // background and foreground is what runs.
    Driver driver(platform, nullptr);
    std::string error;
    ASSERT_TRUE(driver.loadText("goto ProbeScene\nframes 2\nbackground\nframes 3\nforeground\n", &error));
    EXPECT_TRUE(driver.run(&error)) << error;
    // No frame runs in the background.
    EXPECT_EQ(sm().frameCount(), 2);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"app background", "audio pause", "audio resume", "app foreground"}));
    EXPECT_FALSE(platform.inBackground());

    // The sound engine is shared and its backend refers to the local list above, so it is reset
    // before that list goes away.
    gb::AudioEngine::instance().reset();
}

#ifdef GEARBAY_EXE

// Exit code and stderr of one run of the program. The exit code is -1 when the shell did not exit
// normally, a value that no test here expects.
struct ProgramRun {
    int exitCode;
    std::string err;
};

// `env`: variables set for the program, as `env` takes them.
ProgramRun runProgram(const std::string& args, const std::string& env = {}) {
    const std::string errPath = tempPath("stderr.txt");
    // The arguments are pasted into a shell command as they are, so callers have to put quotes
    // around paths. Input comes from /dev/null, so the program cannot wait for a keyboard, and its
    // standard output is dropped.
    const std::string cmd =
        "env " + env + " '" + GEARBAY_EXE + "' " + args + " </dev/null >/dev/null 2>'" + errPath + "'";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(errPath)};
}

// The temporary stream is closed at the end of its statement, so the text is on disk before the
// program is started with the path.
std::string writeScript(const std::string& name, const std::string& text) {
    std::string path = tempPath(name);
    std::ofstream(path) << text;
    return path;
}

TEST(GearbayProgram, RunsScriptsHeadlessAndReportsFailures) {
    const std::string trace = tempPath("program-trace.jsonl");
    // The line after quit would fail if it were reached, so exit code 0 also shows that quit ends
    // the script. The tolerance on the button lets its scale lie between 1.009 and 1.011.
    const std::string good = writeScript("good.txt",
                                         "frames 3\n"
                                         "expect-scene MainScene\n"
                                         "tap 480 320\n"
                                         "wait 1\n"
                                         "expect playButton scale 1.01 0.001\n"
                                         "set LoadingScene::sceneNum 2\n"
                                         "host isInterstialOpen true\n"
                                         "quit\n"
                                         "expect-scene Nowhere\n");
    ProgramRun r = runProgram("--headless --seed 1 --script '" + good + "' --trace '" + trace + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(readFile(trace).find(R"("ev":"touch")"), std::string::npos);

    // A failure midway: exit 1, the message names the line, the trace holds whole lines.
    const std::string bad =
        writeScript("bad.txt", "frames 3\ntap 100 100\nframes 2\nexpect-scene Nowhere\nframes 50\n");
    // The bad script replaces the earlier trace at the same path, so the checks below read this
    // run's events.
    r = runProgram("--headless --script '" + bad + "' --trace '" + trace + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("gearbay: line 4: expect-scene: expected Nowhere, got MainScene"), std::string::npos)
        << r.err;
    const std::string text = readFile(trace);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    double lastFrame = 0;
    for (const std::string& l : lines(text)) {
        const auto e = Json::parse(l);
        ASSERT_TRUE(e && e->isObject()) << l;
        lastFrame = e->find("frame")->asNumber();
    }
    // Nothing ran after the failed line.
    EXPECT_GE(lastFrame, 4);
    EXPECT_LE(lastFrame, 5);

    // A bad line fails before the game starts; a bad option shows the usage.
    const std::string typo = writeScript("typo.txt", "frames 3\njump\n");
    r = runProgram("--headless --script '" + typo + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("gearbay: line 2: unknown command 'jump'"), std::string::npos) << r.err;
    // The script is still the one with the typo, but the message has to name the trace file that
    // cannot be opened.
    r = runProgram("--headless --script '" + typo + "' --trace /nonexistent-folder/t.jsonl");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("/nonexistent-folder/t.jsonl"), std::string::npos) << r.err;
    // A bad option is one line; the usage is --help's, on standard output.
    const struct {
        const char* args;
        const char* says;
    } badOptions[] = {
        {"--headless --host nobody", "gearbay: --host is desktop, scripted or none, not 'nobody'"},
        {"--script", "gearbay: --script needs a value"},
        {"--jump", "gearbay: unknown option '--jump'"},
        {"--fit wide", "gearbay: --fit is exact or letterbox, not 'wide'"},
    };
    for (const auto& c : badOptions) {
        r = runProgram(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_EQ(r.err, std::string(c.says) + " (gearbay --help lists the options)\n");
    }
    r = runProgram("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    // With no host at all, even a well-formed host command is refused.
    r = runProgram("--host none --headless --script '" + writeScript("nohost.txt", "host-missing all\n") +
                   "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("host commands need --host scripted"), std::string::npos) << r.err;
    // The game's own host: its two queries, by name.
    r = runProgram("--headless --script '" + writeScript("notquery.txt", "host openURL true\n") + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("gearbay: line 1: 'host' sets the answer of isInterstialOpen or isInterstialClosed; "
                         "'openURL' answers nothing"),
              std::string::npos)
        << r.err;
}

// Without a sound card the sound library's own complaints stay off the terminal; our one line
// says the game plays silently.
TEST(GearbayProgram, SaysOnceThatItPlaysSilentlyWithoutASoundCard) {
    // This run is not headless. The two -u options remove the display settings, and the sound
    // library is told to use ALSA with a card name that does not exist, so opening the sound
    // output has to fail even on a machine that has a sound card. The program must still finish
    // with exit code 0.
    const ProgramRun r =
        runProgram("--script '" + writeScript("silent.txt", "frames 2\n") + "'",
                   "-u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=alsa ALSA_CARD=gearbay-no-card");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
    const std::size_t silent = r.err.find("): playing silently\n");
    ASSERT_NE(silent, std::string::npos) << r.err;
    // The first match starts at "): ", three characters before the words themselves. If the last
    // "playing silently" is exactly there, the message was printed only once.
    EXPECT_EQ(r.err.rfind("playing silently"), silent + 3) << r.err;
}

// A wrong --assets is one line and exit 2 before anything loads, not a report per picture.
TEST(GearbayProgram, RefusesAFolderThatIsNotTheGamesAssets) {
    const std::string root = tempPath("asset-folders");
    // The path depends on the process id, which the system may use again, so folders left by an
    // earlier run are removed first.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    // Makes a folder and returns its path. A null marker leaves out the gearbay-assets.json file;
    // otherwise the given text becomes its content, valid or not.
    auto folder = [&](const std::string& name, const char* marker) {
        const std::string dir = root + "/" + name;
        std::filesystem::create_directories(dir);
        if (marker) std::ofstream(dir + "/gearbay-assets.json") << marker;
        return dir;
    };
    const std::string plainFile = root + "/a-file";
    std::ofstream(plainFile) << "not a folder";
    const std::string script = writeScript("assets-check.txt", "frames 1\n");
    // Goes from a path that does not exist to a folder made for another version. A marker cut off
    // in the middle and one without a version number both count as damaged, while a readable
    // version other than 1 gets a message that names both numbers.
    const struct {
        std::string dir;
        std::string says;  // after "gearbay: asset folder 'DIR' "
    } cases[] = {
        {root + "/nowhere", "does not exist"},
        {plainFile, "is not a folder"},
        {folder("unmarked", nullptr),
         "is not the game's: it has no gearbay-assets.json (made by tools/assets)"},
        {folder("damaged", "{\"version\": "), "has a damaged gearbay-assets.json"},
        {folder("no-version", "{\"pictures\": 3}\n"), "has a damaged gearbay-assets.json"},
        {folder("newer", "{\"version\": 2}\n"),
         "was made for another version of the game (asset version 2, this game reads 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir);
        const ProgramRun r = runProgram("--headless --assets '" + c.dir + "' --script '" + script + "'");
        EXPECT_EQ(r.exitCode, 2);
        // Comparing the whole of stderr shows that the program stopped at this one line and did
        // not go on to report pictures.
        EXPECT_EQ(r.err, "gearbay: asset folder '" + c.dir + "' " + c.says + "\n");
    }
    // A marked folder is taken, even when it holds nothing else (its pictures are then
    // reported one by one, as any missing picture is).
    const ProgramRun r = runProgram("--headless --assets '" + folder("marked", "{\"version\": 1}\n") +
                                    "' --script '" + script + "'");
    // Missing pictures are reported but do not fail the run; only the marker decides whether the
    // folder is accepted.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("missing"), std::string::npos) << r.err;
}

#endif

}  // namespace
