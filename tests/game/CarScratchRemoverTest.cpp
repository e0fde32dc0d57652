/*
 * Drives the scratch station by scripted taps and checks the car's entrance, the repairs and the
 * ways out. enter starts the scene for a car, and tapScratch touches a scratch where it stands at
 * that moment. Touches count from 6 s on, when the car has landed; a repair then locks the
 * scratches for 7 s. A started repair is recognised by its press sound and its "scratch n" log
 * line, so the tests count both.
 */
#include <algorithm>
#include <string>

#include "CarScratchRemover.h"
#include "GameTest.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"

namespace {

using gbtest::GameTest;

// Played when a repair starts. The Back and Next buttons use a sound of the same name from another
// folder, so they do not disturb this count.
constexpr const char* kPress = "CarSounds/button_press.mp3";

class CarScratchRemoverTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();
    }

    // Enters the station for a car; the frame after the goto is the scene's first.
    void enter(int car) {
        ASSERT_EQ(
            run("set SelectionScene::carSelected " + std::to_string(car) + "\ngoto CarScratchRemover\n"), "");
        ASSERT_NE(station(), nullptr);
    }
    // Looked up on each call, since enter replaces the station.
    CarScratchRemover* station() { return runningLayer<CarScratchRemover>(); }

    // Taps the centre of scratch n where it is now; the touch arrives in the next frame.
    void tapScratch(int n) {
        gb::Sprite* s = station()->scratchSprites[n];
        // The scratch is a child of the car and moves with it, so its world position has to be
        // worked out at the time of the tap.
        const gb::Vec2 at = s->getParent()->convertToWorldSpace(s->getPosition());
        ASSERT_EQ(run("tap " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nframes 1\n"), "");
    }

    // The lines come in the order the repairs were started, which lets a test compare the whole
    // sequence.
    std::vector<std::string> scratchLogs() const {
        std::vector<std::string> out;
        for (const std::string& l : logLines())
            if (l.rfind("scratch ", 0) == 0) out.push_back(l);
        return out;
    }

    // Counts direct children that are particle systems and whose name begins with the prefix. The
    // && gives 0 or 1, which is added to the sum.
    static int emitters(const gb::Node* parent, const std::string& prefix) {
        int n = 0;
        for (const auto& c : parent->getChildren())
            n += dynamic_cast<const gb::ParticleSystem*>(c.get()) && c->getName().rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(CarScratchRemoverTest, ScratchesAndTheHandSitOnTheChosenCar) {
    struct Case {
        int car;
        gb::Vec2 scratch1, scratch5;
    } cases[] = {
        {1, {110.14081f, 159.99998f}, {629.01416f, 135.99998f}},
        {2, {661.6901f, 139.99998f}, {65.07068f, 64.000015f}},
        {3, {101.69014f, 125.999985f}, {688.1688f, 36.000015f}},
        {4, {101.69014f, 125.999985f}, {688.1688f, 36.000015f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        enter(c.car);
        CarScratchRemover* s = station();
        EXPECT_EQ(s->carSprite->texturePath(), "cars/car " + std::to_string(c.car) + "/1.png");
        EXPECT_EQ(s->scratchSprites[1]->getPosition(), c.scratch1);
        EXPECT_EQ(s->scratchSprites[5]->getPosition(), c.scratch5);
        EXPECT_EQ(s->scratchSprites[5]->getRotation(), -20);
        // The hand hangs 50 below scratch 1 in the car's own coordinates and rides in with it.
        EXPECT_EQ(s->hintHand->getPosition(), c.scratch1 - gb::Vec2(0, 50));
        EXPECT_EQ(s->hintHand->getParent(), s->carSprite);
        EXPECT_EQ(s->hintHand->getRotation(), 90);
        EXPECT_FALSE(s->hintHand->isVisible());
        EXPECT_FALSE(s->toolCarriage->isVisible());
        EXPECT_FALSE(s->nextButton->isVisible());
        EXPECT_TRUE(s->backButton->isVisible());
        // True stands for locked: the same flag blocks touches during the entrance and during a
        // repair.
        EXPECT_TRUE(s->scratchesUsed);
        // The cases run from car 1 to 4 with one call for each entry, so the car number equals the
        // total so far. Reordering the table would break this.
        EXPECT_EQ(hostCalls("hideAddBanner").size(), static_cast<std::size_t>(c.car));
    }
}

// The cases close in on the limit: with 359 frames before the tap it is ignored, with 360, exactly
// 6 s, it is taken.
TEST_F(CarScratchRemoverTest, ScratchesAnswerOnlyOnceTheCarHasLanded) {
    struct Case {
        int car;
        int framesBefore;
        bool starts;
    } cases[] = {
        {1, 0, false},  {1, 300, false}, {2, 358, false}, {3, 359, false},
        {1, 360, true}, {4, 360, true},  {2, 400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.car) + " after " + std::to_string(c.framesBefore));
        events.clear();
        enter(c.car);
        frames(c.framesBefore);
        // The hand is the player's sign that touches count, so it has to appear exactly when they
        // do.
        EXPECT_EQ(station()->hintHand->isVisible(), c.starts);
        tapScratch(1);
        EXPECT_EQ(station()->scratchRepaired[1], c.starts);
        EXPECT_EQ(station()->toolCarriage->isVisible(), c.starts);
        EXPECT_EQ(effectsOf(kPress), c.starts ? 1u : 0u);
        EXPECT_EQ(scratchLogs().size(), c.starts ? 1u : 0u);
    }
    // Once landed, the car rests where the entrance set it down.
    EXPECT_EQ(station()->carSprite->getPosition(), gb::Vec2(503.9013f, 268));
}

// A repair runs 1 s to the scratch, 1 s tilting, 3 s welding and 2 s more until it is parked and
// unlocked. The target depends on the car and the scratch.
TEST_F(CarScratchRemoverTest, RepairsMoveTheCarriageAndTiltTheHeadByCarAndScratch) {
    struct Case {
        int car, scratch;
        gb::Vec2 target;
        float parkY, tilt;
    } cases[] = {
        {1, 3, {55.6481f, 458}, 458, 5},   {1, 1, {-115.6481f, 458}, 458, -3},
        {2, 1, {447.7322f, 458}, 464, 3}, {3, 4, {51.6481f, 458}, 458, 20},
        {4, 5, {505.6481f, 458}, 458, 21}, {1, 6, {495.6481f, 464}, 464, 13},
        {2, 7, {119.803375f, 464}, 464, 25}, {2, 4, {351.08475f, 458}, 458, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.car) + "/" + std::to_string(c.scratch));
        enter(c.car);
        // Ten frames past the landing, so that the tap is taken.
        frames(370);
        events.clear();
        tapScratch(c.scratch);  // the repair's actions start in this frame
        CarScratchRemover* s = station();
        EXPECT_TRUE(s->scratchesUsed);
        frames(60);  // 1 s: at the target, not yet tilting
        EXPECT_EQ(s->toolCarriage->getPosition(), c.target);
        EXPECT_EQ(s->toolHead->getRotation(), 0);
        frames(59);  // welding not yet started
        // The sparks are created when welding starts, so there is no emitter to look at before.
        EXPECT_EQ(s->sparks, nullptr);
        frames(1);  // 2 s: tilted, sparks on the scratch, welding sound looping
        EXPECT_NEAR(s->toolHead->getRotation(), c.tilt, 1e-4);
        ASSERT_NE(s->sparks, nullptr);
        EXPECT_EQ(s->sparks->getParent(), s->carSprite);
        EXPECT_EQ(s->sparks->getLocalZOrder(), 30);
        EXPECT_EQ(s->sparks->getPosition(), s->scratchSprites[c.scratch]->getPosition());
        EXPECT_TRUE(s->sparks->isActive());
        EXPECT_EQ(effectsOf("welding.mp3"), 1u);
        // A looping sound does not end by itself, which is why the stop at 5 s is checked as well.
        EXPECT_TRUE(eventsOf("effect").back().find("loop")->asBool());
        frames(180);  // 5 s: shrunk, sparks and sound stopped
        // A repaired scratch is shrunk to nothing.
        EXPECT_EQ(s->scratchSprites[c.scratch]->getScale(), 0);
        EXPECT_FALSE(s->sparks->isActive());
        EXPECT_EQ(eventsOf("stop-effects").size(), 1u);
        EXPECT_EQ(s->toolCarriage->getPosition(), c.target);
        // 120 + 180 + 119 = 419 frames, one short of 7 s.
        frames(119);  // just before 7 s: still locked, no fireworks
        EXPECT_TRUE(s->scratchesUsed);
        EXPECT_EQ(s->fireworkGreen, nullptr);
        frames(1);  // 7 s: parked, unlocked, fireworks
        // The carriage returns to one x for all cases, but the height depends on the case: for car
        // 2 and scratch 1 it works at 458 and parks at 464.
        EXPECT_EQ(s->toolCarriage->getPosition(), gb::Vec2(141.6481f, c.parkY));
        EXPECT_FALSE(s->scratchesUsed);
        EXPECT_NE(s->fireworkGreen, nullptr);
        EXPECT_EQ(effectsOf("Sounds/bigstars.mp3"), 1u);
        frames(60);  // 8 s: the head is straight again
        EXPECT_NEAR(s->toolHead->getRotation(), 0, 1e-4);
    }
}

TEST_F(CarScratchRemoverTest, TouchesDuringARepairStartNothingAndAreNotRemembered) {
    enter(1);
    frames(370);
    tapScratch(1);
    struct Step {
        // Counted from the previous tap, which takes a frame itself. The taps therefore fall on
        // frames 1, 62, 363, 423 and 424 after the first one, and the lock ends at 420.
        int framesBefore;
        int scratch;
        bool starts;
    } steps[] = {
        {0, 1, false},    // the one under repair
        {60, 2, false},   // another one while locked
        {300, 3, false},  // still locked just before the carriage parks
        {59, 1, false},   // unlocked now, but this one is done
        {0, 2, true},     // the ignored scratch, touched again after the fireworks
    };
    int started = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.scratch);
        frames(s.framesBefore);
        tapScratch(s.scratch);
        // The bool adds 1 for a touch that should start a repair and 0 for the others.
        started += s.starts;
        EXPECT_EQ(effectsOf(kPress), static_cast<std::size_t>(started));
        EXPECT_EQ(scratchLogs().size(), static_cast<std::size_t>(started));
    }
    EXPECT_FALSE(station()->scratchRepaired[3]);
    EXPECT_EQ(scratchLogs(), (std::vector<std::string>{"scratch 1", "scratch 2"}));
    // Not remembered: nothing starts by itself once this repair is over too.
    frames(480);
    EXPECT_EQ(scratchLogs().size(), 2u);
    EXPECT_FALSE(station()->scratchRepaired[3]);
    EXPECT_FALSE(station()->hintHand->isVisible());
}

TEST_F(CarScratchRemoverTest, SevenRepairsShowNextAtTheLastTouchAndLeaveTheirEmitters) {
    enter(3);
    frames(370);
    // Any order works; each touch waits for the previous repair to end.
    const int order[] = {5, 2, 7, 1, 3, 6, 4};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_FALSE(station()->nextButton->isVisible());
        tapScratch(order[i]);
        // Next comes with the seventh touch, not at the end of the seventh repair.
        EXPECT_EQ(station()->nextButton->isVisible(), i == 6);
        // The sparks of the repair just started appear 2 s later, so those of the i earlier ones
        // are counted here.
        EXPECT_EQ(emitters(station()->carSprite, "sparks"), i);
        // Ten frames more than the 420 of a repair, so the next touch is taken.
        frames(430);
    }
    EXPECT_EQ(scratchLogs(), (std::vector<std::string>{"scratch 5", "scratch 2", "scratch 7", "scratch 1",
                                                       "scratch 3", "scratch 6", "scratch 4"}));
    EXPECT_EQ(effectsOf(kPress), 7u);
    EXPECT_EQ(emitters(station()->carSprite, "sparks"), 7);
    // Five fireworks for each of the seven repairs. They hang on the station, while the sparks
    // hang on the car.
    EXPECT_EQ(emitters(station(), "firework"), 35);
    EXPECT_EQ(effectsOf("Sounds/bigstars.mp3"), 7u);
    EXPECT_TRUE(station()->nextButton->isVisible());
}

TEST_F(CarScratchRemoverTest, ButtonsLeaveThroughAHalfSecondFade) {
    struct Case {
        int car;
        int framesBefore;
        bool next;
        const char* to;
    } cases[] = {
        {2, 60, false, "SelectionScene"},  // Back during the entrance
        {1, 500, false, "SelectionScene"},   {1, 0, true, "CarAssemblingScene"},
        {2, 0, true, "Car2AssemblingScene"}, {3, 0, true, "Car3AssemblingScene"},
        {4, 0, true, "Car4AssemblingScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        enter(c.car);
        // Next is hidden until the seventh repair starts; showing it directly skips the repairs.
        if (c.next) station()->nextButton->setVisible(true);
        frames(c.framesBefore);
        events.clear();
        ASSERT_EQ(run(c.next ? "tap 890 580\nframes 1\n" : "tap 70 580\nframes 1\n"), "");
        // The destination's own creation may add events of its own after these.
        const std::vector<std::string> want = {"stop-effects", "effect Sounds/button_press.mp3"};
        std::vector<std::string> got = briefsAt(events.front().find("frame")->asNumber());
        // Keeps the first two events. The min prevents resize from filling up a shorter list with
        // empty strings.
        got.resize(std::min(got.size(), want.size()));
        EXPECT_EQ(got, want);
        ASSERT_EQ(eventsOf("scene").size(), 1u);
        const gb::Json scene = eventsOf("scene").back();
        EXPECT_EQ(scene.find("name")->asString(), c.to);
        EXPECT_EQ(scene.find("transition")->asString(), "fade");
        EXPECT_EQ(scene.find("duration")->asNumber(), 0.5);
        ASSERT_EQ(run("frames 30\nexpect-scene " + std::string(c.to) + "\n"), "");
        // Thirty frames are exactly the half second of the fade, so the transition has to be over
        // here.
        EXPECT_FALSE(sm().isTransitionRunning());
        // The taps on the buttons must not have started a repair.
        EXPECT_TRUE(scratchLogs().empty());
    }
}

}  // namespace
