/*
 * Plays through the engine station by finger: pour the water, pour the diesel, start and stop the
 * engine, leave. The fixture launches the app and goes to EngineScene, and its helpers turn points
 * into script steps and run frames until an animation is done. The stages build on each other: the
 * diesel can arrives after the water is poured, and the start button shows once both tanks are
 * full. Tests therefore either walk the stages in that order or call pourBoth() first. Many checks
 * depend on how many frames have passed, so a changed animation time in the scene means changed
 * frame counts here.
 */
#include <algorithm>
#include <string>

#include "EngineScene.h"
#include "GameTest.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"

namespace {

using gbtest::GameTest;

// The sound of the station's buttons; grabbing a can plays "Sounds/click.mp3" instead.
constexpr const char* kPop = "Sounds/bubble_pop-01.mp3";
// Where the cans stand once they have slid in, and where a dropped can returns to. Drags start
// here to take hold of a can.
const gb::Vec2 kWaterRest{824.7885f, 400};
const gb::Vec2 kDieselRest{100.78851f, 400};
// Points on the two pour lines, left of the streams' x.
const gb::Vec2 kWaterSpot{870, 544};
const gb::Vec2 kDieselSpot{180, 562};
// The start and stop buttons share this point, so a tap here does whichever of the two is visible.
const gb::Vec2 kStartAt{905.63995f, 440.3299f};

// Writes a point as "x y", the form in which tap and drag take their coordinates.
std::string at(gb::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

class EngineSceneTest : public GameTest {
protected:
    // One frame is run after the goto, so each test begins with the scene already at frame 1 of
    // its slide-in.
    void SetUp() override {
        GameTest::SetUp();
        launch();
        ASSERT_EQ(run("goto EngineScene\nframes 1\n"), "");
        ASSERT_NE(station(), nullptr);
    }
    EngineScene* station() { return runningLayer<EngineScene>(); }

    // Drags from one point to another over half a second; the up arrives with the last frame.
    void drag(gb::Vec2 from, gb::Vec2 to) {
        // ASSERT_EQ needs a function that returns void, so the helpers report a failure through
        // the test and not through a result.
        ASSERT_EQ(run("drag " + at(from) + " " + at(to) + " 0.5\nframes 1\n"), "");
    }
    void tap(gb::Vec2 p) { ASSERT_EQ(run("tap " + at(p) + "\nframes 1\n"), ""); }

    // Water, then diesel, each poured to the end: the ready stage.
    void pourBoth() {
        // Gives the water can time to slide in; it has to be at rest for the drag to start on it.
        frames(120);
        drag(kWaterRest, kWaterSpot);
        ASSERT_TRUE(station()->waterPoured);
        // The water takes about 7 seconds to fill and the diesel can about 4 more to arrive. The
        // drag below needs that can at its rest point.
        frames(11 * 60);
        ASSERT_EQ(station()->dieselCan->getPosition(), kDieselRest);
        drag(kDieselRest, kDieselSpot);
        ASSERT_TRUE(station()->dieselPoured);
        // One second more than the 7 after which the diesel test already finds the start button
        // shown.
        frames(8 * 60);
        ASSERT_TRUE(station()->startButton->isVisible());
    }

    // Counts the direct children that are particle systems and whose name starts with the prefix.
    // rfind with position 0 matches at the beginning and nowhere else, so numbered names count
    // too.
    int emitters(const std::string& prefix) {
        int n = 0;
        for (const auto& c : station()->getChildren())
            n += dynamic_cast<const gb::ParticleSystem*>(c.get()) && c->getName().rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(EngineSceneTest, LayoutStartsAtTheWaterStage) {
    EngineScene* s = station();
    struct Case {
        gb::Node* node;
        gb::Vec2 pos;
        int z;
        bool visible;
    } cases[] = {
        {s->background, {480, 320}, 0, true},
        {s->engineBlock, {480, 320}, 2, true},
        {s->dieselLevel, {112, 370}, 3, true},
        {s->waterLevel, {812.9577f, 306}, 3, true},
        {s->meterNeedleSmall, {201.12654f, 230}, 7, true},
        {s->dieselCan, {-506.78857f, 522}, 8, true},
        {s->waterStream, {917.7462f, 544}, 7, true},
        {s->nextButton, {890.63995f, 520.3299f}, 0, false},
        {s->backButton, {70.19997f, 520.3299f}, 0, true},
        {s->startButton, kStartAt, 0, false},
        {s->stopButton, kStartAt, 0, false},
        {s->startPointer, {989.85876f, 372}, 19, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node->getName());
        EXPECT_EQ(c.node->getPosition(), c.pos);
        EXPECT_EQ(c.node->getLocalZOrder(), c.z);
        EXPECT_EQ(c.node->isVisible(), c.visible);
    }
    EXPECT_EQ(s->meterNeedleLarge->getParent(), s->meter);
    EXPECT_EQ(s->meterNeedleLarge->getRotation(), -190);
    EXPECT_EQ(s->meterNeedleSmall->getRotation(), -130);
    EXPECT_EQ(s->waterLevel->getScaleY(), 0);
    EXPECT_EQ(s->dieselStream->getScaleY(), 0);
    EXPECT_EQ(s->waterStream->getAnchorPoint(), gb::Vec2(0.9f, 0.7f));
    // One check for four flags: it fails if a single one is set.
    EXPECT_FALSE(s->waterCanHeld || s->waterPoured || s->dieselCanHeld || s->dieselPoured);
    EXPECT_EQ(hostCalls("hideAddBanner").size(), 1u);
    frames(120);
    EXPECT_EQ(s->waterCan->getPosition(), kWaterRest);
}

// The can pours when the top of its box reaches the line at y 544. With a box 200 high, a gap of 0
// puts the centre at 444 and the top on 544, which pours; a gap of 0.5 gives 543.5, which does
// not.
TEST_F(EngineSceneTest, ACanPoursOnlyWhenItReachesItsLine) {
    struct Case {
        int framesBefore;
        gb::Vec2 from, to;
        bool grabbed, poured;
        // Negative means "use `to` as given". Zero is a real gap, the touching case, so it cannot
        // serve as the unset value.
        float gap = -1;  // when set, `to` is moved to leave this gap between box top and line
    } cases[] = {
        {120, kWaterRest, {600, 300}, true, false},      // dropped away: back to rest
        {120, kWaterRest, {870, 0}, true, false, 0.5f},  // box just short of the line
        {120, kWaterRest, {870, 0}, true, true, 0},      // touching the line counts
        {120, {300, 300}, kWaterSpot, false, false},     // no can under the finger
        {120, kWaterRest, kWaterSpot, true, true},
        {120, kDieselRest, kDieselSpot, false, false},    // the diesel can still waits off screen
        {30, {1124.7885f, 400}, kWaterSpot, true, true},  // grabbed while sliding in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(at(c.from) + " -> " + at(c.to) + " gap " + std::to_string(c.gap));
        // A new scene for each case, so the flags and the can's position start afresh.
        ASSERT_EQ(run("goto EngineScene\nframes 1\n"), "");
        frames(c.framesBefore);
        events.clear();
        EngineScene* s = station();
        gb::Vec2 to = c.to;
        // Reads the box from the live can, so the edge cases hold for whatever size its picture
        // has.
        if (c.gap >= 0) to.y = 544 - s->waterCan->getBoundingBox().size.height / 2 - c.gap;
        drag(c.from, to);
        // The click is the sign that the finger took hold of the can, whether or not it pours
        // later.
        EXPECT_EQ(effectsOf("Sounds/click.mp3"), c.grabbed ? 1u : 0u);
        EXPECT_EQ(s->waterPoured, c.poured);
        EXPECT_FALSE(s->dieselPoured);
        EXPECT_FALSE(s->dieselCanHeld);
        if (!c.poured) {
            // Long enough for a dropped can to return, and harmless for one that was not touched.
            frames(120);
            EXPECT_EQ(s->waterCan->getPosition(), kWaterRest);
            EXPECT_FALSE(s->waterCanHeld);
        } else {
            // A can being poured cannot be grabbed again.
            const gb::Vec2 was = s->waterCan->getPosition();
            // The first grab has already logged its click; without clearing, the count below would
            // be 1.
            events.clear();
            tap(was);
            EXPECT_EQ(effectsOf("Sounds/click.mp3"), 0u);
        }
    }
}

// Frames after the water drag: 60 lift the can to its place, 120 have it upright, 420 fill the
// tank, and by 660 the cans have changed places.
TEST_F(EngineSceneTest, WaterThenDieselFillTheTanksWithFireworks) {
    EngineScene* s = station();
    frames(120);
    drag(kWaterRest, kWaterSpot);
    ASSERT_TRUE(s->waterPoured);
    frames(60);
    EXPECT_EQ(s->waterCan->getPosition(), gb::Vec2(824.7885f, 510));
    frames(60);
    EXPECT_EQ(s->waterCan->getRotation(), 0);
    EXPECT_EQ(effectsOf("water.mp3"), 1u);
    frames(300);
    EXPECT_EQ(s->waterLevel->getScaleY(), 1);
    EXPECT_FALSE(s->waterStream->isVisible());
    EXPECT_EQ(emitters("firework"), 5);
    // The tank is full but the diesel can has not set off yet; it arrives during the next 4
    // seconds.
    EXPECT_EQ(s->dieselCan->getPosition(), gb::Vec2(-506.78857f, 522));
    frames(4 * 60);
    EXPECT_EQ(s->dieselCan->getPosition(), kDieselRest);
    EXPECT_EQ(s->waterCan->getPosition(), gb::Vec2(1224.7885f, 510));
    drag(kDieselRest, {400, 300});  // dropped away
    // Checked without a further wait, so the can has to be back by the time drag() returns.
    EXPECT_EQ(s->dieselCan->getPosition(), kDieselRest);
    EXPECT_FALSE(s->dieselPoured);
    drag(kDieselRest, kDieselSpot);
    ASSERT_TRUE(s->dieselPoured);
    frames(7 * 60);
    EXPECT_EQ(s->dieselLevel->getScaleY(), 1);
    EXPECT_FALSE(s->dieselStream->isVisible());
    // A running total over both stages: five after the water, ten now.
    EXPECT_EQ(emitters("firework"), 10);
    EXPECT_TRUE(s->startButton->isVisible());
    EXPECT_TRUE(s->startPointer->isVisible());
    EXPECT_FALSE(s->nextButton->isVisible());
    frames(3 * 60);
    // Not quite where it started: -506.78851 here against -506.78857 in the layout. As floats
    // these differ, so the exact comparison needs its own number.
    EXPECT_EQ(s->dieselCan->getPosition(), gb::Vec2(-506.78851f, 510));
}

TEST_F(EngineSceneTest, StartRunsTheEngineAndStopHaltsIt) {
    pourBoth();
    EngineScene* s = station();
    events.clear();
    tap(kStartAt);
    const std::vector<std::string> want = {"effect " + std::string(kPop), "effect engineSound.mp3"};
    // briefsAt leaves touch events out, so the tap's frame must hold the two sounds in this order
    // and nothing else.
    EXPECT_EQ(briefsAt(events.front().find("frame")->asNumber()), want);
    EXPECT_TRUE(eventsOf("effect").back().find("loop")->asBool());
    EXPECT_TRUE(eventsOf("stop-effects").empty());
    EXPECT_TRUE(s->nextButton->isVisible());
    EXPECT_TRUE(s->stopButton->isVisible());
    EXPECT_FALSE(s->startButton->isVisible());
    ASSERT_NE(s->smoke, nullptr);
    const gb::ParticleConfig& c = s->smoke->config();
    EXPECT_EQ(s->smoke->getPosition(), gb::Vec2(920, 220));
    EXPECT_EQ(s->smoke->getLocalZOrder(), 2);
    EXPECT_EQ(c.life, 0.9f);
    EXPECT_EQ(c.duration, 500.5f);
    // Grey puffs that fade out and drift up and back into the window.
    EXPECT_EQ(c.startColor, EngineScene::kSmokeStart);
    EXPECT_EQ(c.endColor.a, 0.0f);
    EXPECT_GT(c.endColor.r, c.startColor.r);
    EXPECT_LT(c.gravity.x, 0);
    EXPECT_GT(c.gravity.y, 0);
    EXPECT_EQ(c.emissionRate, 100);
    // Mid-way through each 0.2 s phase of the piston.
    for (const char* image : {"2", "1", "2", "1"}) {
        // A phase is 12 frames. Sampling 6 in and then running 6 more keeps each look away from
        // the moment the picture changes.
        frames(6);
        EXPECT_EQ(s->piston->texturePath(), "engine scene/pistons/" + std::string(image) + ".png");
        frames(6);
    }
    EXPECT_GT(s->smoke->particleCount(), 0u);
    frames(10 * 60);
    // After 10 seconds both needles have swung up from their rest angles, the small one from -130
    // and the large one from -190.
    EXPECT_NEAR(s->meterNeedleSmall->getRotation(), 0, 1e-3);
    EXPECT_NEAR(s->meterNeedleLarge->getRotation(), -50, 1e-3);

    events.clear();
    tap(kStartAt);  // now the stop button
    // Stopping comes first, so that it silences the engine and not the pop.
    const std::vector<std::string> stopWant = {"stop-effects", "effect " + std::string(kPop)};
    EXPECT_EQ(briefsAt(events.front().find("frame")->asNumber()), stopWant);
    EXPECT_FALSE(s->smoke->isActive());
    // The casts give the list one element type, which a braced list in a range-for needs.
    for (gb::Node* n : {static_cast<gb::Node*>(s->fan), static_cast<gb::Node*>(s->engineWheelLeft),
                        static_cast<gb::Node*>(s->engineWheelRight), static_cast<gb::Node*>(s->piston)})
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << n->getName();
    // Kept to show that the fan stands still over the next 80 frames, not just that its actions
    // are gone.
    const float fanAngle = s->fan->getRotation();
    // The puffs alive finish their life (0.9 s and a little variance).
    frames(80);
    EXPECT_EQ(s->fan->getRotation(), fanAngle);
    EXPECT_EQ(s->smoke->particleCount(), 0u);
    EXPECT_TRUE(s->nextButton->isVisible());
    EXPECT_TRUE(s->startButton->isVisible());

    // Start again: a second emitter, the first one stays.
    gb::ParticleSystem* first = s->smoke;
    tap(kStartAt);
    EXPECT_NE(s->smoke, first);
    EXPECT_EQ(emitters("smoke"), 2);
    EXPECT_GT(s->fan->getNumberOfRunningActions(), 0u);
    // The large needle stays up through the stop and the restart; it does not fall back to -190.
    EXPECT_NEAR(s->meterNeedleLarge->getRotation(), -50, 1e-3);
}

TEST_F(EngineSceneTest, NextAndBackLeaveThroughAOneSecondFade) {
    struct Case {
        bool next;
        const char* to;
    } cases[] = {{false, "SelectionScene"}, {true, "ColorScene"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        ASSERT_EQ(run("goto EngineScene\nframes 1\n"), "");
        // The button is hidden until the engine has run, so it is shown by hand to spare the
        // pouring.
        if (c.next) station()->nextButton->setVisible(true);
        events.clear();
        tap(c.next ? gb::Vec2(890.63995f, 520.3299f) : gb::Vec2(70.19997f, 520.3299f));
        const std::vector<std::string> want = {"stop-effects", "effect " + std::string(kPop)};
        std::vector<std::string> got = briefsAt(events.front().find("frame")->asNumber());
        // Later events of the frame, such as the scene change, are cut off. With min, a list that
        // is too short stays short and fails the comparison.
        got.resize(std::min(got.size(), want.size()));
        EXPECT_EQ(got, want);
        // With the destination registered, the fade must run. Without it, the tap must log the
        // unknown name and leave the station on screen.
        if (gb::SceneRegistry::find(c.to)) {
            ASSERT_EQ(eventsOf("scene").size(), 1u);
            EXPECT_EQ(eventsOf("scene").back().find("transition")->asString(), "fade");
            EXPECT_EQ(eventsOf("scene").back().find("duration")->asNumber(), 1.0);
            ASSERT_EQ(run("frames 70\nexpect-scene " + std::string(c.to) + "\n"), "");
        } else {
            const std::vector<std::string> logs = logLines();
            EXPECT_NE(std::find(logs.begin(), logs.end(), "unknown scene: " + std::string(c.to)), logs.end());
            EXPECT_NE(station(), nullptr);
        }
    }
}

TEST_F(EngineSceneTest, NextFadesWhenThePaintStationIsThere) {
    // Puts a scene under this name in any case, so the fade is checked whatever the branch above
    // found.
    stubScene("ColorScene");
    station()->nextButton->setVisible(true);
    events.clear();
    tap({890.63995f, 520.3299f});
    ASSERT_EQ(eventsOf("scene").size(), 1u);
    EXPECT_EQ(eventsOf("scene").back().find("name")->asString(), "ColorScene");
    EXPECT_EQ(eventsOf("scene").back().find("duration")->asNumber(), 1.0);
    ASSERT_EQ(run("frames 70\nexpect-scene ColorScene\n"), "");
}

}  // namespace
