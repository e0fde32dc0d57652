/*
 * Input is queued on the scene manager's input object and reaches the scene only when a frame
 * runs, so each test queues touches or back keys, runs a frame and then checks who received them.
 * The fixture puts a recording layer in a scene and a menu of three buttons on that layer. A
 * button that fires adds to `pressed`, while a touch the menu does not take ends up in the layer's
 * `log`, so the two lists together show where a touch went.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"

namespace {

using gb::ImageButton;
using gb::Menu;
using gb::TouchPhase;
using gb::TouchSet;

class Recorder : public gb::Layer {
public:
    // Only the first touch of a set is kept, which is enough here because the fixture sends a
    // single finger, id 0.
    void onTouchesBegan(const TouchSet& t) override { log.push_back({'b', t.front().location}); }
    void onTouchesMoved(const TouchSet& t) override { log.push_back({'m', t.front().location}); }
    void onTouchesEnded(const TouchSet& t) override { log.push_back({'e', t.front().location}); }
    struct Entry {
        char phase;
        gb::Vec2 at;
    };
    std::vector<Entry> log;
};

// Buttons with no picture on disk: 32 x 32 placeholders, hit tests still work.
class Input : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gb::Scene* scene = runScene();
        auto l = std::make_unique<Recorder>();
        ASSERT_TRUE(l->init());
        l->setTouchEnabled(true);
        layer = scene->addChild(std::move(l));
        auto m = Menu::create();
        menu = layer->addChild(std::move(m), 1);
        for (int i = 0; i < 3; ++i) {
            auto b = ImageButton::create("none.png", "none-selected.png", [this, i](ImageButton* sender) {
                pressed.push_back({i, sender});
            });
            b->setPosition(100.0f + 100.0f * float(i), 100);  // boxes 84..116 wide around each x
            buttons.push_back(menu->addItem(std::move(b)));
        }
    }
    void touch(TouchPhase p, float x, float y) { sm().input().queueTouch(p, 0, {x, y}); }
    // Both phases are queued before the one frame, so press and release are delivered in the same
    // frame.
    void tap(float x, float y) {
        touch(TouchPhase::Began, x, y);
        touch(TouchPhase::Ended, x, y);
        sm().frame();
    }

    Recorder* layer = nullptr;
    Menu* menu = nullptr;
    std::vector<ImageButton*> buttons;
    std::vector<std::pair<int, ImageButton*>> pressed;
};

TEST_F(Input, MenuTakesTouchesThatBeginOnAnItem) {
    tap(200, 100);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0].first, 1);
    EXPECT_EQ(pressed[0].second, buttons[1]);  // the sender is the button
    EXPECT_TRUE(layer->log.empty());

    tap(500, 500);  // on no item: the scene's handlers get it
    ASSERT_EQ(layer->log.size(), 2u);
    EXPECT_EQ(layer->log[0].phase, 'b');
    EXPECT_EQ(layer->log[1].phase, 'e');
}

// A button at 100 reaches 16 either way, so 84 and 116 still hit on both axes, while 116.5 is half
// a point outside: two presses from three taps.
TEST_F(Input, EdgesOfTheBoxCount) {
    tap(116, 116);
    tap(84, 84);
    tap(116.5f, 100);
    EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(Input, HiddenOrDisabledButtonsAndHiddenMenusTakeNothing) {
    buttons[0]->setVisible(false);
    buttons[1]->setEnabled(false);
    tap(100, 100);
    tap(200, 100);
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(layer->log.size(), 4u);  // both went to the scene

    // The third button is still visible and enabled, so only the hidden menu can keep this tap
    // from it.
    menu->setVisible(false);
    tap(300, 100);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(Input, ReleaseOffTheItemDoesNotActivateAndTheTouchStaysWithTheMenu) {
    touch(TouchPhase::Began, 100, 100);
    sm().frame();
    EXPECT_TRUE(buttons[0]->isSelected());
    touch(TouchPhase::Moved, 400, 400);
    sm().frame();
    EXPECT_FALSE(buttons[0]->isSelected());
    touch(TouchPhase::Moved, 300, 100);  // onto another item: it is selected instead
    sm().frame();
    EXPECT_TRUE(buttons[2]->isSelected());
    // No move comes before this release, so button 2 is still selected; the release's own place
    // decides that nothing fires.
    touch(TouchPhase::Ended, 400, 400);
    sm().frame();
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(layer->log.empty());  // a menu's touch never reaches the scene
}

TEST_F(Input, ButtonThatRemovesItsMenuFromItsCallBack) {
    // The menu is taken out of the layer while the release of its own button is still being
    // handled.
    buttons[0]->setCallback([this](ImageButton*) { menu->removeFromParent(); });
    tap(100, 100);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    tap(100, 100);  // nothing left to take it
    EXPECT_EQ(layer->log.size(), 2u);
}

TEST_F(Input, BackKeyReachesOnlyLayersThatEnabledIt) {
    struct Backs : gb::Layer {
        int n = 0;
        void onBackKey() override { ++n; }
    };
    auto* on = layer->addChild(std::make_unique<Backs>());
    auto* off = layer->addChild(std::make_unique<Backs>());
    on->setBackKeyEnabled(true);
    // Two presses queued before one frame are not merged: the handler runs twice and two events
    // are traced.
    sm().input().queueBack();
    sm().input().queueBack();
    sm().frame();
    EXPECT_EQ(on->n, 2);
    EXPECT_EQ(off->n, 0);
    EXPECT_EQ(eventsOf("back").size(), 2u);
}

TEST_F(Input, TouchesAreTracedWhenDelivered) {
    touch(TouchPhase::Began, 12.5f, 40);
    EXPECT_TRUE(eventsOf("touch").empty());  // queued, not yet delivered
    sm().frame();
    const auto t = eventsOf("touch");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].find("phase")->asString(), "began");
    EXPECT_EQ(t[0].find("id")->asNumber(), 0);
    EXPECT_EQ(t[0].find("x")->asNumber(), 12.5);
    EXPECT_EQ(t[0].find("frame")->asNumber(), 1);
}

TEST_F(Input, MovesCarryThePreviousLocation) {
    std::vector<gb::Touch> seen;
    struct Mover : gb::Layer {
        std::vector<gb::Touch>* out;
        void onTouchesMoved(const TouchSet& t) override { out->push_back(t.front()); }
    };
    auto m = std::make_unique<Mover>();
    m->out = &seen;
    m->setTouchEnabled(true);
    layer->addChild(std::move(m));
    // The touch must begin off the buttons, or the menu would keep it and the layer would see no
    // moves.
    touch(TouchPhase::Began, 500, 500);
    touch(TouchPhase::Moved, 510, 505);
    touch(TouchPhase::Moved, 520, 515);
    sm().frame();
    // Both moves arrive in one frame yet stay separate, so the second one's previous location is
    // the first move's, 510, 505, and not the start.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].previousLocation, (gb::Vec2{510, 505}));
    EXPECT_EQ(seen[1].startLocation, (gb::Vec2{500, 500}));
}

}  // namespace
