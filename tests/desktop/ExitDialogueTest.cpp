/*
 * Tests the exit dialogue as an overlay above a running scene. The fixture sets up SDL's event
 * queue, the game's assets, a desktop host and a scene with an input-counting layer and a moving
 * sprite. Tests queue keys and touches, step frames so that they are delivered, then look at the
 * overlay, the layer's counters and the quit events in SDL's queue. The last test draws real
 * frames offscreen and compares pixels with and without the dialogue.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "GameHost.h"
#include "TestSupport.h"
#include "engine/action/Action.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/GlWindow.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "platform/linux/DesktopHost.h"
#include "platform/linux/ExitDialogue.h"

namespace {

using gb::TouchPhase;

// Does what every scene of the game does with the back key, and counts touches.
class GameLayer : public gb::Layer {
public:
    GameLayer() {
        EXPECT_TRUE(init());
        setTouchEnabled(true);
        setBackKeyEnabled(true);
    }
    void onTouchesBegan(const gb::TouchSet&) override { ++touches; }
    // Counted before the call, so a test can tell whether the key reached the game or was taken by
    // the dialogue.
    void onBackKey() override {
        ++backs;
        GameHost::call("showExitDialogue");
    }
    int touches = 0;
    int backs = 0;
};

class Dialogue : public gbtest::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Drops events left from earlier, so that quitEvents counts only what this test causes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        oldRoot_ = gb::Assets::root();
        gb::Assets::setRoot(GEARBAY_ASSET_DIR);
        gb::TextureCache::instance().clear();
        gb::HostBridge::setBackend(std::make_unique<DesktopHost>(GameHost::description(), "true"));
        gb::Scene* scene = runScene("Game");
        game = scene->addChild(std::make_unique<GameLayer>());
        mover = scene->addChild(gb::Sprite::createEmpty({0, 0, 60, 60}));
        mover->setColor({250, 200, 40});
        mover->setPosition(100, 560);
        // The steady move shows whether the scene keeps running beneath the dialogue.
        mover->runAction(gb::act::moveBy(1.0, {600, 0}));
    }
    void TearDown() override {
        // The engine goes down first, while the backend, textures and asset root its scene used
        // are still in place.
        EngineTest::TearDown();
        gb::HostBridge::setBackend(std::make_unique<gb::NoHostBackend>());
        gb::TextureCache::instance().clear();
        gb::Assets::setRoot(oldRoot_);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // Input is only queued here; the frame that follows delivers it.
    void back() {
        sm().input().queueBack();
        frames(1);
    }
    // Both phases share touch id 0 and arrive within one frame, as a complete tap.
    void tap(gb::Vec2 at) {
        sm().input().queueTouch(TouchPhase::Began, 0, at);
        sm().input().queueTouch(TouchPhase::Ended, 0, at);
        frames(1);
    }
    // Looks only in the overlay, so it gives null when no dialogue is up.
    gb::Node* button(const char* name) const {
        gb::Node* overlay = sm().getOverlay();
        return overlay ? overlay->findByName(name) : nullptr;
    }
    // The button must be on screen, as the result of the lookup is used unchecked.
    gb::Vec2 middleOf(const char* name) const {
        const gb::Rect r = button(name)->getWorldBoundingBox();
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
    // Takes the quit events out of the queue, so each call counts those since the one before, up
    // to 8.
    static int quitEvents() {
        SDL_PumpEvents();
        SDL_Event e[8];
        return SDL_PeepEvents(e, 8, SDL_GETEVENT, SDL_QUIT, SDL_QUIT);
    }

    GameLayer* game = nullptr;
    gb::Sprite* mover = nullptr;

private:
    std::string oldRoot_;
};

TEST_F(Dialogue, BackKeyPutsItUpOnceOverTheRunningGame) {
    back();
    gb::Node* overlay = sm().getOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getName(), ExitDialogue::kName);
    EXPECT_EQ(game->backs, 1);

    // Asked again while it is up: the same dialogue, nothing more.
    GameHost::call("showExitDialogue");
    // False means that nothing new was put up.
    EXPECT_FALSE(ExitDialogue::show());
    EXPECT_EQ(sm().getOverlay(), overlay);

    // The game runs on beneath and hears nothing.
    const float x = mover->getPositionX();
    tap({20, 20});
    // Makes thirty frames with the tap's own, time enough for the sprite to move on.
    frames(29);
    EXPECT_GT(mover->getPositionX(), x);
    EXPECT_EQ(game->touches, 0);
    EXPECT_EQ(quitEvents(), 0);

    // Big buttons for a small finger, side by side on the panel.
    for (const char* name : {"yes", "no"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(button(name), nullptr);
        EXPECT_GE(button(name)->getWorldBoundingBox().size.width, 150);
        EXPECT_GE(button(name)->getWorldBoundingBox().size.height, 150);
    }
    EXPECT_LT(middleOf("yes").x, middleOf("no").x);
}

TEST_F(Dialogue, NoOrTheBackKeyClosesItAndYesAsksToQuit) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and get the fixture as an
        // argument. They reach its helpers through a Dialogue reference, which is why those are
        // public.
        void (*answer)(Dialogue& t);
        bool closes;
        int quits;
    };
    const Case cases[] = {
        {"no", [](Dialogue& t) { t.tap(t.middleOf("no")); }, true, 0},
        {"back key", [](Dialogue& t) { t.back(); }, true, 0},
        {"yes", [](Dialogue& t) { t.tap(t.middleOf("yes")); }, false, 1},
        {"a tap beside the buttons",
         [](Dialogue& t) {
             // A miss must neither close the dialogue nor reach the game.
             t.tap({480, 600});
         },
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The "yes" case leaves the dialogue up, so each case closes what may remain and opens a
        // fresh one. On the first pass there is nothing to close.
        ExitDialogue::close();
        frames(1);
        back();
        ASSERT_TRUE(ExitDialogue::isShown());
        // Read after the key press that opened the dialogue, which the game did count. The answer
        // itself must add nothing, even when it is the back key.
        const int backs = game->backs;
        c.answer(*this);
        EXPECT_EQ(ExitDialogue::isShown(), !c.closes);
        EXPECT_EQ(quitEvents(), c.quits);
        EXPECT_EQ(game->backs, backs);
        EXPECT_EQ(game->touches, 0);
    }

    // Closed, the game has its input back.
    ExitDialogue::close();
    tap({20, 20});
    EXPECT_EQ(game->touches, 1);
}

// The dialogue drawn over a running scene, saved for a person to look at.
TEST_F(Dialogue, OnScreenOverTheGame) {
    gb::GlWindowOptions o;
    o.width = 960;
    o.height = 640;
    o.offscreen = true;
    o.vsync = false;
    std::string error;
    // Declared before the renderer, so it is destroyed after it.
    auto window = gb::GlWindow::create(o, &error);
    ASSERT_NE(window, nullptr) << error;
    gb::GlRenderer renderer;
    ASSERT_TRUE(renderer.init(&error)) << error;
    gb::GlRenderer::setCurrent(&renderer);
    sm().setFrameSize(window->drawableSize());

    auto background = gb::Sprite::create("main page/bg.png");
    // Anchored at its corner and placed below the other children, the picture gives the corner
    // pixel some brightness to lose.
    background->setAnchorPoint({0, 0});
    sm().getRunningScene()->addChild(std::move(background), -1);

    const int w = int(window->drawableSize().width), h = int(window->drawableSize().height);
    auto render = [&] {
        renderer.beginFrame(w, h, sm().getWinSize());
        sm().draw(renderer);
        renderer.endFrame();
        return gb::GlRenderer::readPixels(w, h);
    };
    // Turns a design point, with y going up, into a pixel in rows stored from the top. At 960 by
    // 640, (10, 10) is column 10 of row 640 - 1 - 10 = 629, at byte (629 * 960 + 10) * 4. x must
    // stay below 960 and y below 640.
    auto at = [&](const std::vector<std::uint8_t>& px, float x, float y) {
        const int ix = int(x * float(w) / 960.0f), iy = h - 1 - int(y * float(h) / 640.0f);
        const std::uint8_t* p = &px[(std::size_t(iy) * std::size_t(w) + std::size_t(ix)) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The same scene without the dialogue, to measure the dimming against.
    const auto before = render();
    back();
    frames(20);  // past the pop
    const auto after = render();
    const auto dir = gbtest::freshTestDir("exit-dialogue");
    ASSERT_TRUE(gb::savePng((dir / "over-the-game.png").string(), after, w, h, &error)) << error;
    std::printf("screenshot: %s\n", (dir / "over-the-game.png").c_str());

    // The corner is dimmed; the yes button is green, the no button red, at their middles.
    const auto corner0 = at(before, 10, 10), corner1 = at(after, 10, 10);
    // The three channels together must fall below six tenths: a sum of 600 has to end under 360.
    EXPECT_LT(corner1[0] + corner1[1] + corner1[2], (corner0[0] + corner0[1] + corner0[2]) * 6 / 10);
    // Sampled 40 points right of and above the middle, which is still inside a button at least 150
    // points on each side.
    const auto yes = at(after, middleOf("yes").x + 40, middleOf("yes").y + 40);
    const auto no = at(after, middleOf("no").x + 40, middleOf("no").y + 40);
    EXPECT_GT(yes[1], yes[0] + 60);
    EXPECT_GT(no[0], no[1] + 60);

    ExitDialogue::close();
    frames(1);
    // GPU objects are released while the window still exists; TearDown runs only after it is gone.
    renderer.releaseGpu(true);
    gb::TextureCache::instance().clear();
}

}  // namespace
