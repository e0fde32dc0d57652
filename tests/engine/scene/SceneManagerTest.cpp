/*
 * Runs the shared scene manager frame by frame and checks when a new scene takes over, what a fade
 * keeps alive, and when input and actions flow. Each scene holds one layer that writes into a
 * record owned by the fixture, so the record can still be read once the scene is gone. With no
 * fade running, a request made inside a frame is carried out at that frame's end, and one made
 * between frames acts at once. A frame is 1/60 s, which turns delays into frame numbers.
 */
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/action/Action.h"
#include "engine/scene/Layer.h"

namespace {

using gb::Layer;
using gb::Scene;
using gb::TouchSet;

// A scene that records its life into shared counters.
struct Life {
    int destroyed = 0;
    // Stays -1 until the scene is entered, because 0 is a real value: a scene run before the first
    // frame enters at 0.
    long enteredFrame = -1;
    int touches = 0;
    int backs = 0;
};

class Probe : public Layer {
public:
    explicit Probe(Life* life) : life_(life) {}
    ~Probe() override { ++life_->destroyed; }
    void onEnter() override {
        Layer::onEnter();
        life_->enteredFrame = long(gb::SceneManager::instance().frameCount());
    }
    void onTouchesBegan(const TouchSet&) override { ++life_->touches; }
    void onBackKey() override { ++life_->backs; }

private:
    Life* life_;
};

// The Life must outlive the scene, as the layer writes to it from its destructor. EXPECT is used
// because ASSERT macros cannot stand in a function that returns a value.
std::unique_ptr<Scene> makeScene(const std::string& name, Life* life) {
    auto s = Scene::create(name);
    auto l = std::make_unique<Probe>(life);
    EXPECT_TRUE(l->init());
    l->setTouchEnabled(true);
    l->setBackKeyEnabled(true);
    s->addChild(std::move(l));
    return s;
}

// The probes outlive every scene: the fixture tears scenes down after the test body.
class Scenes : public gbtest::EngineTest {
protected:
    Life a, b, c;
};

TEST_F(Scenes, ImmediateReplacementHappensAtTheEndOfTheFrame) {
    sm().runWithScene(makeScene("A", &a));
    EXPECT_EQ(a.enteredFrame, 0);
    Scene* first = sm().getRunningScene();
    // Asked for from an action in frame 5.
    first->runAction(gb::act::sequence(gb::act::delay(5.0 / 60.0),
                                       gb::act::call([&] { sm().replaceScene(makeScene("B", &b)); })));
    // The delay of 5/60 s runs out in frame 5, so four frames still show A. The swap comes at the
    // end of that same frame, which is why B enters at 5 and not 6.
    frames(4);
    EXPECT_EQ(sm().getRunningScene()->getName(), "A");
    frames(1);
    EXPECT_EQ(sm().getRunningScene()->getName(), "B");
    EXPECT_EQ(b.enteredFrame, 5);
    EXPECT_EQ(a.destroyed, 1);
}

TEST_F(Scenes, LatestRequestInAFrameWins) {
    sm().runWithScene(makeScene("A", &a));
    sm().getRunningScene()->runAction(gb::act::sequence(gb::act::delay(1.0 / 60.0), gb::act::call([&] {
                                                            sm().replaceScene(makeScene("B", &b), 1.0);
                                                            // Takes the place of the pending fade to B. It has
                                                            // no duration, so no transition starts, and B is
                                                            // destroyed without being entered.
                                                            sm().replaceScene(makeScene("C", &c));
                                                        })));
    frames(1);
    EXPECT_EQ(sm().getRunningScene()->getName(), "C");
    EXPECT_FALSE(sm().isTransitionRunning());
    EXPECT_EQ(b.enteredFrame, -1);  // never ran
    EXPECT_EQ(b.destroyed, 1);
    EXPECT_EQ(eventsOf("scene").size(), 3u);  // A, B and C were all asked for
}

TEST_F(Scenes, FadeEntersTheNewSceneAtOnceAndDestroysTheOldAtItsEnd) {
    sm().runWithScene(makeScene("A", &a));
    frames(1);
    sm().getRunningScene()->runAction(
        gb::act::call([&] { sm().replaceScene(makeScene("B", &b), 0.5); }));  // runs in frame 2
    frames(1);
    EXPECT_EQ(b.enteredFrame, 2);
    EXPECT_TRUE(sm().isTransitionRunning());
    EXPECT_EQ(sm().getRunningScene()->getName(), "B");  // the incoming scene
    ASSERT_NE(sm().getOutgoingScene(), nullptr);
    EXPECT_FALSE(sm().getOutgoingScene()->isRunning());

    // A request during the fade waits for its end.
    sm().replaceScene(makeScene("C", &c));
    // The 0.5 s fade began at the end of frame 2 and takes 30 frames, 3 to 32. These 29 reach
    // frame 31, one short of the end, so A is alive and C still waits.
    frames(29);
    EXPECT_EQ(a.destroyed, 0);
    EXPECT_EQ(c.enteredFrame, -1);
    frames(1);  // frame 32: 30 frames of 1/60 s
    EXPECT_EQ(a.destroyed, 1);
    EXPECT_EQ(c.enteredFrame, 32);
    EXPECT_EQ(sm().getRunningScene()->getName(), "C");
    EXPECT_EQ(b.destroyed, 1);

    const auto entered = eventsOf("scene-entered");
    ASSERT_EQ(entered.size(), 3u);
    EXPECT_EQ(entered[1].find("frame")->asNumber(), 2);
    EXPECT_EQ(entered[2].find("frame")->asNumber(), 32);
}

TEST_F(Scenes, NoInputReachesEitherSceneDuringAFade) {
    sm().runWithScene(makeScene("A", &a));
    sm().replaceScene(makeScene("B", &b), 1.0);  // between frames: the fade starts now
    // Sixty frames cover the 1.0 s fade. Input queued during it is dropped, not held back: the one
    // touch and back key queued afterwards bring B's counts to exactly 1.
    for (int f = 0; f < 60; ++f) {
        sm().input().queueTouch(gb::TouchPhase::Began, 0, {10, 10});
        sm().input().queueTouch(gb::TouchPhase::Ended, 0, {10, 10});
        sm().input().queueBack();
        sm().frame();
    }
    EXPECT_EQ(a.touches + b.touches + a.backs + b.backs, 0);
    EXPECT_FALSE(sm().isTransitionRunning());
    sm().input().queueTouch(gb::TouchPhase::Began, 0, {10, 10});
    sm().input().queueBack();
    sm().frame();
    EXPECT_EQ(b.touches, 1);
    EXPECT_EQ(b.backs, 1);
}

TEST_F(Scenes, ActionsOfTheIncomingSceneStartWithTheFade) {
    sm().runWithScene(makeScene("A", &a));
    auto next = makeScene("B", &b);
    gb::Node* mover = next->addChild(gb::Node::create());
    mover->runAction(gb::act::moveBy(1.0, {60, 0}));  // made before the scene runs
    frames(10);
    sm().replaceScene(std::move(next), 2.0);
    frames(30);
    // After 30 frames half of the 1 s move is done, 30 of 60 points. The ten frames before the
    // scene ran add nothing; otherwise this would be 40.
    EXPECT_NEAR(mover->getPositionX(), 30, 1e-3);
}

TEST_F(Scenes, StoppedLoopRunsNoFrames) {
    sm().runWithScene(makeScene("A", &a));
    gb::Node* n = sm().getRunningScene()->addChild(gb::Node::create());
    n->runAction(gb::act::moveBy(1.0, {60, 0}));
    frames(10);
    sm().stopAnimation();
    EXPECT_FALSE(sm().frame());
    frames(10);
    EXPECT_EQ(sm().frameCount(), 10);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    sm().startAnimation();
    frames(1);
    // The move covers one point a frame, so it goes from 10 to 11: time spent stopped is not
    // caught up.
    EXPECT_NEAR(n->getPositionX(), 11, 1e-3);
}

TEST_F(Scenes, ReplaceNowEndsARunningFade) {
    sm().runWithScene(makeScene("A", &a));
    sm().replaceScene(makeScene("B", &b), 1.0);
    frames(5);
    sm().replaceSceneNow(makeScene("C", &c));
    EXPECT_FALSE(sm().isTransitionRunning());
    EXPECT_EQ(sm().getRunningScene()->getName(), "C");
    EXPECT_EQ(a.destroyed + b.destroyed, 2);
}

TEST(ExactFit, TouchesOnAWideWindowMapToDesignPoints) {
    auto& s = gb::SceneManager::instance();
    s.reset();
    s.setFrameSize({1920, 1080});  // 16:9
    s.setDesignResolution({960, 640}, gb::FitPolicy::ExactFit);
    EXPECT_EQ(s.getWinSize(), (gb::Size{960, 640}));
    struct Case {
        gb::Vec2 px, design;
    };
    // Pixels count y from the top, design points from the bottom, and each axis has its own scale.
    // For (480, 810), x is 480 * 960 / 1920 = 240 and y is (1080 - 810) * 640 / 1080 = 160.
    for (const Case& c : {Case{{0, 1080}, {0, 0}}, Case{{1920, 0}, {960, 640}}, Case{{960, 540}, {480, 320}},
                          Case{{480, 810}, {240, 160}}}) {
        const gb::Vec2 d = s.viewToDesign(c.px);
        EXPECT_NEAR(d.x, c.design.x, 1e-3);
        EXPECT_NEAR(d.y, c.design.y, 1e-3);
    }
    s.reset();
}

}  // namespace
