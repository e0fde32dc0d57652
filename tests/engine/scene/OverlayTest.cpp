/*
 * Checks what a node laid over the running scene does to drawing, input, timers and lifetime.
 * Touches and back keys are only queued by the tests; nothing hears them until frames() runs.
 * Probe layers and the overlay's button then append to one shared log, so comparing the whole
 * vector checks who heard an event, in what order, and that nobody else did. Alive nodes count
 * themselves, which shows whether a removed overlay is really destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/action/Action.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

namespace {

using gb::TouchPhase;
using gb::TouchSet;

// Records what reached it as "<who>:<b|m|e|c|back>".
class Probe : public gb::Layer {
public:
    // The log is borrowed and must outlive the events the probe hears. The back key is switched on
    // here, so showOverlay() has to set it again after construction when a test wants it off.
    Probe(std::string who, std::vector<std::string>* log) : who_(std::move(who)), log_(log) {
        EXPECT_TRUE(init());
        setTouchEnabled(true);
        setBackKeyEnabled(true);
    }
    void onTouchesBegan(const TouchSet&) override { note("b"); }
    void onTouchesMoved(const TouchSet&) override { note("m"); }
    void onTouchesEnded(const TouchSet&) override { note("e"); }
    void onTouchesCancelled(const TouchSet&) override { note("c"); }
    void onBackKey() override {
        note("back");
        // Runs after the note, so the log has the entry even when the callback removes the overlay
        // this probe belongs to.
        if (onBack) onBack();
    }
    std::function<void()> onBack;

private:
    void note(const char* what) { log_->push_back(who_ + ":" + what); }
    std::string who_;
    std::vector<std::string>* log_;
};

// Counts living instances through a borrowed int. The tests pass the address of a local, so such a
// node has to be destroyed before that local goes out of scope, or its destructor would write to a
// dead variable.
class Alive : public gb::Node {
public:
    explicit Alive(int* count) : count_(count) { ++*count_; }
    ~Alive() override { --*count_; }

private:
    int* count_;
};

// Widths tell the quads apart.
class Widths : public gb::Renderer {
public:
    void drawSprite(const gb::SpriteDraw& d) override { drawn.push_back(d.size.width); }
    std::vector<float> drawn;
};

std::unique_ptr<gb::Sprite> quad(float width) { return gb::Sprite::createEmpty({0, 0, width, 10}); }

class Overlay : public gbtest::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene("Beneath");
        sceneLayer = scene->addChild(std::make_unique<Probe>("scene", &log));
    }
    // An overlay with a layer, and a menu with one 32 x 32 button around (480, 320).
    gb::Node* showOverlay(bool backKey = true) {
        auto root = gb::Node::create();
        overlayLayer = root->addChild(std::make_unique<Probe>("overlay", &log));
        overlayLayer->setBackKeyEnabled(backKey);
        auto menu = gb::Menu::create();
        auto button = gb::ImageButton::create("none.png", "none.png", [this](gb::ImageButton*) {
            log.push_back("button");
            if (buttonRemoves) sm().removeOverlay();
        });
        button->setPosition(480, 320);
        menu->addItem(std::move(button));
        // Order 1 puts the menu above the layer, so a tap on the button logs "button" and no
        // "overlay:b".
        root->addChild(std::move(menu), 1);
        // Taken before the move, which gives the ownership away; the pointer is good only until
        // the overlay is removed or replaced.
        gb::Node* raw = root.get();
        sm().setOverlay(std::move(root));
        return raw;
    }
    // Only queues. The default id 0 makes successive calls one finger, so Began and then Ended is
    // a whole tap.
    void touch(TouchPhase p, float x, float y, int id = 0) { sm().input().queueTouch(p, id, {x, y}); }
    void tap(float x, float y) {
        touch(TouchPhase::Began, x, y);
        touch(TouchPhase::Ended, x, y);
    }

    gb::Scene* scene = nullptr;
    Probe* sceneLayer = nullptr;
    Probe* overlayLayer = nullptr;
    bool buttonRemoves = false;
    std::vector<std::string> log;
};

TEST_F(Overlay, DrawnAfterTheSceneAndAfterTheFade) {
    scene->addChild(quad(1));
    auto overlay = gb::Node::create();
    overlay->addChild(quad(2));
    sm().setOverlay(std::move(overlay));

    Widths plain;
    sm().draw(plain);
    EXPECT_EQ(plain.drawn, (std::vector<float>{1, 2}));

    auto next = gb::Scene::create("Next");
    next->addChild(quad(3));
    // No frame runs between this and the draw, so the fade is still at its start and shows the old
    // scene: width 1 is drawn and width 3 is not.
    sm().replaceScene(std::move(next), 1.0);
    Widths fading;
    sm().draw(fading);
    EXPECT_EQ(fading.drawn, (std::vector<float>{1, 960, 2}));  // the old scene, black, the overlay
}

TEST_F(Overlay, TakesTouchesAndTheBackKeyWhilePresent) {
    struct Case {
        const char* what;
        bool backKeyLayer;
        std::vector<std::pair<TouchPhase, gb::Vec2>> touches;
        bool back;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"a tap off the button reaches the overlay's layer only",
         true,
         {{TouchPhase::Began, {100, 100}}, {TouchPhase::Moved, {110, 100}}, {TouchPhase::Ended, {110, 100}}},
         false,
         {"overlay:b", "overlay:m", "overlay:e"}},
        {"a tap on the button is the menu's",
         true,
         {{TouchPhase::Began, {480, 320}}, {TouchPhase::Ended, {480, 320}}},
         false,
         {"button"}},
        {"the back key goes to the overlay", true, {}, true, {"overlay:back"}},
        {"without a back-key layer the back key reaches nobody", false, {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        showOverlay(c.backKeyLayer);
        for (const auto& [phase, at] : c.touches) touch(phase, at.x, at.y);
        if (c.back) sm().input().queueBack();
        frames(1);
        EXPECT_EQ(log, c.heard);
        sm().removeOverlay();
    }

    // Gone: the scene hears again.
    log.clear();
    tap(480, 320);
    sm().input().queueBack();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"scene:b", "scene:e", "scene:back"}));
}

TEST_F(Overlay, TakesInputDuringAFadeThatTheSceneWouldNotGet) {
    sm().replaceScene(gb::Scene::create("Next"), 1.0);
    showOverlay();
    tap(100, 100);
    sm().input().queueBack();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"overlay:b", "overlay:e", "overlay:back"}));
}

TEST_F(Overlay, FingerDownOnTheSceneIsCancelledThereWhenItComesUp) {
    touch(TouchPhase::Began, 100, 100);
    frames(1);
    showOverlay();
    // A finger that began on the scene does not pass to the overlay halfway. These three events
    // leave a single scene:c: no move, no end, and nothing for the overlay.
    touch(TouchPhase::Moved, 120, 100);
    touch(TouchPhase::Moved, 140, 100);
    touch(TouchPhase::Ended, 140, 100);
    touch(TouchPhase::Began, 100, 100);  // a new touch belongs to the overlay
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"scene:b", "scene:c", "overlay:b"}));

    // The overlay's finger ends unheard once the overlay has gone.
    log.clear();
    sm().removeOverlay();
    // The same finger id, but its touch began on the removed overlay, so the scene gets neither
    // the move nor the end and first hears the fresh tap.
    touch(TouchPhase::Moved, 120, 100);
    touch(TouchPhase::Ended, 120, 100);
    tap(200, 200);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"scene:b", "scene:e"}));
}

TEST_F(Overlay, SceneAndOverlayKeepRunning) {
    gb::Sprite* mover = scene->addChild(quad(1));
    mover->runAction(gb::act::moveBy(1.0, {60, 0}));
    int sceneTicks = 0;
    scene->schedule([&](float) { ++sceneTicks; }, 0.5, "tick");

    gb::Node* overlay = showOverlay();
    gb::Sprite* spinner = overlay->addChild(quad(2));
    spinner->runAction(gb::act::rotateBy(1.0, 90));
    int overlayTicks = 0;
    overlay->schedule([&](float) { ++overlayTicks; }, 0.5, "tick");

    // Sixty frames make one second here. The one-second move and turn end at 60 and 90, and the
    // half-second timers fire twice each.
    frames(60);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 60);
    EXPECT_EQ(sceneTicks, 2);
    EXPECT_FLOAT_EQ(spinner->getRotation(), 90);
    EXPECT_EQ(overlayTicks, 2);
}

TEST_F(Overlay, RemovedByItsOwnHandlersAtTheEndOfTheFrame) {
    int alive = 0;
    struct Case {
        const char* what;
        void (*remove)(Overlay& t, gb::Node* overlay);
    };
    const Case cases[] = {
        {"its button",
         [](Overlay& t, gb::Node*) {
             // Stays true for the later cases, where it has no effect because their taps at (100,
             // 100) miss the button.
             t.buttonRemoves = true;
             t.tap(480, 320);
         }},
        {"its back-key layer",
         [](Overlay& t, gb::Node*) {
             t.overlayLayer->onBack = [] { gb::SceneManager::instance().removeOverlay(); };
             t.sm().input().queueBack();
         }},
        {"its own timer",
         [](Overlay&, gb::Node* overlay) {
             overlay->scheduleOnce([](float) { gb::SceneManager::instance().removeOverlay(); }, 0, "close");
         }},
        {"an action beneath it",
         [](Overlay&, gb::Node* overlay) {
             overlay->getChildren().front()->runAction(
                 gb::act::call([] { gb::SceneManager::instance().removeOverlay(); }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        gb::Node* overlay = showOverlay();
        // Sits in the overlay's own tree, so the count falls to 0 only if the tree is destroyed
        // and not merely unset.
        overlay->addChild(std::make_unique<Alive>(&alive));
        ASSERT_EQ(alive, 1);
        c.remove(*this, overlay);
        frames(1);
        EXPECT_EQ(sm().getOverlay(), nullptr);
        EXPECT_EQ(alive, 0);
        log.clear();
        tap(100, 100);
        frames(1);
        EXPECT_EQ(log, (std::vector<std::string>{"scene:b", "scene:e"}));
    }
}

TEST_F(Overlay, InputAfterTheRemovalInTheSameFrameIsTheScenes) {
    buttonRemoves = true;
    showOverlay();
    // All events wait in one queue before the frame starts. The button's callback removes the
    // overlay during the first tap, so the second tap and the back key, later in the same queue,
    // are already the scene's.
    tap(480, 320);
    tap(100, 100);
    sm().input().queueBack();
    frames(1);
    EXPECT_EQ(sm().getOverlay(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"button", "scene:b", "scene:e", "scene:back"}));
}

TEST_F(Overlay, SettingAnotherReplacesItAndResetClearsIt) {
    int alive = 0;
    auto first = gb::Node::create();
    first->addChild(std::make_unique<Alive>(&alive));
    sm().setOverlay(std::move(first));
    auto second = std::make_unique<Alive>(&alive);
    gb::Node* raw = second.get();
    // Two Alive nodes exist until this call, the old overlay's child and the new overlay itself; a
    // count of 1 afterwards means the old tree was freed during the call.
    sm().setOverlay(std::move(second));
    EXPECT_EQ(alive, 1);  // outside a frame the old one goes at once
    EXPECT_EQ(sm().getOverlay(), raw);
    EXPECT_TRUE(raw->isRunning());

    sm().reset();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(sm().getOverlay(), nullptr);
}

}  // namespace
