/*
 * Plays seeded random input from gb::Monkey into a small scene and checks that it repeats for a
 * seed, ends tidily and aims at targets. The monkey queues input on the scene manager's dispatcher
 * and steps frames through MonkeyHost; delivered touches reach the menu and FingerLayer and are
 * also traced in the fixture's events. Tests read that trace, the host's call list and the layer's
 * finger set. The trace outlives a single run, so it is cleared before a new one is measured, and
 * the scene is rebuilt where two runs must start alike. The last tests go through the script
 * driver's monkey command.
 */
#include "engine/driver/Monkey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/base/Random.h"
#include "engine/driver/AutoPlayer.h"
#include "engine/driver/Driver.h"
#include "engine/driver/Registry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"

namespace {

using gb::Json;
using gb::Monkey;
using gb::Rect;
using gb::TouchPhase;

// Frames run straight on the scene manager; the lifecycle calls are kept with their frame.
class MonkeyHost final : public gb::DriverHost {
public:
    void runFrame() override { gb::SceneManager::instance().frame(); }
    void enterBackground() override { record("background"); }
    void enterForeground() override { record("foreground"); }
    bool screenshot(const std::string&, std::string* error) override {
        *error = "no renderer here";
        return false;
    }
    // A refusal fills the error and records nothing, so calls holds just the losses that went
    // through.
    bool contextLoss(std::string* error) override {
        if (refuseContextLoss) {
            *error = "no context here";
            return false;
        }
        record("context-loss");
        return true;
    }

    // Entries read as frame, space, word, for example "120 background". Searches include that
    // space.
    std::vector<std::string> calls;
    bool refuseContextLoss = false;

private:
    void record(const char* what) {
        calls.push_back(std::to_string(gb::SceneManager::instance().frameCount()) + " " + what);
    }
};

// Which fingers the scene's layer holds down now.
class FingerLayer : public gb::Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    // A set keyed by id, so a second began for a held finger does not raise the count. mostDown is
    // a high-water mark that never falls by itself; a test comparing several runs sets it back to
    // 0.
    void onTouchesBegan(const gb::TouchSet& t) override {
        for (const gb::Touch& touch : t) down.insert(touch.id);
        mostDown = std::max(mostDown, down.size());
    }
    void onTouchesEnded(const gb::TouchSet& t) override { lift(t); }
    void onTouchesCancelled(const gb::TouchSet& t) override { lift(t); }

    std::set<int> down;
    std::size_t mostDown = 0;

private:
    // Ended and cancelled both release the finger. Erasing an id that is not held does nothing.
    void lift(const gb::TouchSet& t) {
        for (const gb::Touch& touch : t) down.erase(touch.id);
    }
};

// The player's one hot spot, off the buttons.
constexpr Rect kHotSpot{600, 400, 60, 40};

// Offers a hot spot and queues no input of its own, so touches traced while it is installed still
// come from the monkey.
class HotSpotPlayer final : public gb::AutoPlayer {
public:
    void beforeFrame(gb::InputDispatcher&) override {}
    std::string progress() const override { return {}; }
    bool roundDone() const override { return true; }
    std::vector<Rect> hotSpots() const override { return {kHotSpot}; }
};

// A scene of three 32 x 32 buttons in a menu over a layer that sees every other touch.
class MonkeyTest : public gbtest::EngineTest {
protected:
    // Also called by tests in mid-run, after sm().reset(), to build the same scene again. layer
    // and menu then point into the new scene.
    void SetUp() override {
        EngineTest::SetUp();
        gb::Scene* scene = runScene("MonkeyScene");
        auto l = std::make_unique<FingerLayer>();
        ASSERT_TRUE(l->init());
        layer = scene->addChild(std::move(l));
        menu = layer->addChild(gb::Menu::create(), 1);
        for (int i = 0; i < 3; ++i) {
            // The three buttons share one counter, so pressed tells that a button fired, not which
            // one.
            auto b = gb::ImageButton::create("none.png", "none.png", [this](gb::ImageButton*) { ++pressed; });
            // Puts the buttons at x 200, 450 and 700, all at y 150. The closing tap of the finger
            // test relies on the first of these.
            b->setPosition(200.0f + 250.0f * float(i), 150);
            buttons.push_back(menu->addItem(std::move(b)));
        }
        // The factory is static state. Clearing it here and in TearDown keeps one test's player
        // out of the next, so a test that wants hot spots sets it after SetUp.
        gb::AutoPlayer::setFactory({});
    }
    void TearDown() override {
        gb::AutoPlayer::setFactory({});
        EngineTest::TearDown();
    }

    // The input the monkey sent, as delivered, and what it did to the app.
    std::vector<std::string> play(std::uint64_t seed, long frames) {
        events.clear();
        MonkeyHost host;
        Monkey monkey(seed);
        std::string error;
        EXPECT_TRUE(monkey.play(host, sm().input(), frames, &error)) << error;
        std::vector<std::string> out = host.calls;
        for (const Json& e : events) {
            const std::string ev = e.find("ev")->asString();
            if (ev == "touch" || ev == "back") out.push_back(e.dump());
        }
        return out;
    }

    // Touches that lifted where they went down, by their down point.
    std::vector<gb::Vec2> taps() const {
        std::map<int, gb::Vec2> began;
        std::vector<gb::Vec2> out;
        for (const Json& e : eventsOf("touch")) {
            const int id = int(e.find("id")->asNumber());
            const gb::Vec2 at(float(e.find("x")->asNumber()), float(e.find("y")->asNumber()));
            const std::string phase = e.find("phase")->asString();
            if (phase == "began") began[id] = at;
            if (phase == "ended" && began.count(id) && began[id].x == at.x && began[id].y == at.y)
                out.push_back(at);
            // Forgetting the finger after the comparison lets its id be used again with a fresh
            // down point.
            if (phase == "ended" || phase == "cancelled") began.erase(id);
        }
        return out;
    }

    FingerLayer* layer = nullptr;
    gb::Menu* menu = nullptr;
    std::vector<gb::ImageButton*> buttons;
    int pressed = 0;
};

TEST_F(MonkeyTest, SameSeedSameInputOtherSeedOther) {
    const std::vector<std::string> first = play(5, 6000);
    // The strings carry frame numbers, so the second run can only match if the scene manager and
    // the scene start over.
    sm().reset();
    SetUp();
    const std::vector<std::string> again = play(5, 6000);
    sm().reset();
    SetUp();
    const std::vector<std::string> other = play(6, 6000);
    // Without a floor on the size, two empty runs would count as equal.
    ASSERT_GT(first.size(), 1000u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);

    // Every kind of input is in a run of this length.
    std::string all;
    // One joined text lets touch fields and host calls be searched alike. The comma in "\"id\":1,"
    // keeps finger 1 from being found in an id such as 12.
    for (const std::string& s : first) all += s + "\n";
    for (const char* kind :
         {"\"phase\":\"began\"", "\"phase\":\"moved\"", "\"phase\":\"ended\"", "\"phase\":\"cancelled\"",
          "\"id\":1,", "\"id\":9,", "\"ev\":\"back\"", " background", " foreground", " context-loss"})
        EXPECT_NE(all.find(kind), std::string::npos) << kind;
    // The back key hammered: several presses delivered in one frame.
    std::map<double, int> backsIn;
    // play() cleared the trace each time, so these are the back presses of the last run, seed 6,
    // counted by frame.
    for (const Json& e : eventsOf("back")) ++backsIn[e.find("frame")->asNumber()];
    EXPECT_TRUE(std::any_of(backsIn.begin(), backsIn.end(), [](const auto& f) { return f.second > 1; }));
}

TEST_F(MonkeyTest, LeavesNoFingerDownAndTheAppInTheForeground) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        events.clear();
        // The same scene serves all four seeds, so the peak of the previous seed must not satisfy
        // the check for this one.
        layer->mostDown = 0;
        MonkeyHost whole;
        Monkey again(seed);
        std::string error;
        ASSERT_TRUE(again.play(whole, sm().input(), 3000, &error)) << error;
        EXPECT_GT(again.stats().leftDown, 0);
        EXPECT_GE(again.stats().mostFingers, 2);
        // The layer counts for itself, which confirms that two fingers were really down together
        // in the scene and not just in the monkey's statistics.
        EXPECT_GE(layer->mostDown, 2u);
        EXPECT_TRUE(layer->down.empty());
        // The layer does not see touches the menu takes, so an empty finger set alone would miss a
        // button still being held.
        EXPECT_FALSE(menu->isTracking());
        // Every finger that went down came up or was cancelled.
        std::map<int, int> balance;
        for (const Json& e : eventsOf("touch")) {
            const std::string phase = e.find("phase")->asString();
            // Began adds 1, moved adds 0, ended and cancelled take 1 away: began, moved, moved,
            // ended gives 0. A release without a press shows up as -1.
            balance[int(e.find("id")->asNumber())] += phase == "began" ? 1 : phase == "moved" ? 0 : -1;
        }
        for (const auto& [id, open] : balance) EXPECT_EQ(open, 0) << "finger " << id;
        // Background adds 1 and foreground takes 1 away, while a context loss counts 0. A sum of 0
        // means the app came back as often as it left.
        int away = 0;
        for (const std::string& c : whole.calls)
            away += c.find(" background") != std::string::npos   ? 1
                    : c.find(" foreground") != std::string::npos ? -1
                                                                 : 0;
        EXPECT_EQ(away, 0);
        // Nothing is stuck: the next tap presses a button.
        const int before = pressed;
        // Down and up are queued together and delivered by one frame. The result is compared with
        // the earlier count because the monkey's own presses have already raised it.
        sm().input().queueTouch(TouchPhase::Began, 0, {200, 150});
        sm().input().queueTouch(TouchPhase::Ended, 0, {200, 150});
        frames(1);
        EXPECT_EQ(pressed, before + 1);
    }
}

TEST_F(MonkeyTest, AimsAtButtonsAndHotSpotsMoreOftenThanNot) {
    auto boxes = [&] {
        std::vector<Rect> out;
        for (const gb::ImageButton* b : buttons) out.push_back(b->getWorldBoundingBox());
        return out;
    };
    // The fraction of points inside at least one box: 3 hits in 4 points give 0.75. An empty list
    // would divide zero by zero, so the first use is guarded by a minimum number of taps.
    auto share = [](const std::vector<gb::Vec2>& points, const std::vector<Rect>& on) {
        int hits = 0;
        for (const gb::Vec2& p : points)
            for (const Rect& r : on)
                if (r.containsPoint(p)) {
                    ++hits;
                    // A point lying in two boxes counts once, which keeps the share at 1 or below.
                    break;
                }
        return double(hits) / double(points.size());
    };

    // Buttons alone: three small boxes, well under 1% of the window.
    play(11, 20000);
    const std::vector<gb::Vec2> onButtons = taps();
    ASSERT_GT(onButtons.size(), 300u);
    EXPECT_GT(share(onButtons, boxes()), 0.5);
    // A monkey that favoured one button could pass the total, so each button must also reach a
    // tenth by itself.
    for (const Rect& r : boxes()) EXPECT_GT(share(onButtons, {r}), 0.1);

    // With the player's hot spot, it gets taps of its own, and the two together keep the lead.
    gb::AutoPlayer::setFactory(
        [](const gb::AutoPlayer::Options&) { return std::make_unique<HotSpotPlayer>(); });
    // Same seed and same buttons as before; the installed player is the difference.
    play(11, 20000);
    const std::vector<gb::Vec2> withSpot = taps();
    std::vector<Rect> all = boxes();
    all.push_back(kHotSpot);
    EXPECT_GT(share(withSpot, {kHotSpot}), 0.2);
    EXPECT_GT(share(withSpot, all), 0.5);

    // A hidden button is no target: its taps fall to chance.
    buttons[0]->setVisible(false);
    // Takes the hot spot away again, so that hiding the button is the one change from the first
    // run.
    gb::AutoPlayer::setFactory({});
    play(11, 20000);
    // The hidden button still has a bounding box to measure against. The limit is above 0 because
    // a random tap may land there.
    EXPECT_LT(share(taps(), {boxes()[0]}), 0.02);
}

class MonkeyCommand : public MonkeyTest {
protected:
    // Returns an empty string on success. The prefix tells a script refused on loading from one
    // that failed while running.
    std::string run(const std::string& script, MonkeyHost& host) {
        gb::Driver driver(host, nullptr);
        std::string error;
        if (!driver.loadText(script, &error)) return "load: " + error;
        if (!driver.run(&error)) return "run: " + error;
        return {};
    }
};

TEST_F(MonkeyCommand, ChecksItsNumbersOnLoading) {
    const std::string most = std::to_string(Monkey::kMaxFrames);
    // The expected error is a part of the message, not the whole. The seeds probe the 64-bit edge:
    // 18446744073709551615 is the largest unsigned value and loads, one more is refused.
    const struct {
        std::string script;
        std::string error;  // empty when it loads
    } cases[] = {
        {"monkey 0", ""},
        {"monkey " + most + " 18446744073709551615", ""},
        {"monkey", "'monkey' needs a number of frames and maybe a seed"},
        {"monkey 1 2 3", "'monkey' needs a number of frames and maybe a seed"},
        {"monkey -1", "'monkey' needs a whole number of 0 or more, not '-1'"},
        {"monkey " + std::to_string(Monkey::kMaxFrames + 1), "'monkey' takes at most " + most + " frames"},
        {"monkey 1.5", "needs a whole number of 0 or more, not '1.5'"},
        {"monkey 10 -3", "needs a seed of 0 or more, not '-3'"},
        {"monkey 10 seven", "needs a seed of 0 or more"},
        {"monkey 10 18446744073709551616", "needs a seed of 0 or more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        MonkeyHost host;
        gb::Driver checked(host, nullptr);
        // The scripts are loaded and never run, so the case with the most frames costs no time.
        const bool loaded = checked.loadText(c.script + "\n", &error);
        EXPECT_EQ(loaded, c.error.empty()) << error;
        if (!loaded) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

// A monkey line without a seed must behave as if the seed given to gb::Random, here 21, had been
// written on the line.
TEST_F(MonkeyCommand, RunsItsFramesFromTheRunsSeedAndReportsAFailedContextLoss) {
    gb::Random::seed(21);
    MonkeyHost host;
    const std::int64_t start = sm().frameCount();
    ASSERT_EQ(run("monkey 500\n", host), "");
    EXPECT_EQ(sm().frameCount() - start, 500);
    const std::vector<Json> implicitSeed = eventsOf("touch");
    events.clear();
    sm().reset();
    SetUp();
    ASSERT_EQ(run("monkey 500 21\n", host), "");
    EXPECT_EQ(eventsOf("touch").size(), implicitSeed.size());
    // back() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(implicitSeed.empty());
    EXPECT_EQ(eventsOf("touch").back().find("x")->asNumber(), implicitSeed.back().find("x")->asNumber());

    MonkeyHost refusing;
    refusing.refuseContextLoss = true;
    // The run must be long enough for seed 5 to draw a context loss; the host's own words then
    // have to arrive in the driver's error.
    const std::string error = run("monkey 20000 5\n", refusing);
    EXPECT_NE(error.find("monkey: context loss failed: no context here"), std::string::npos) << error;
}

}  // namespace
