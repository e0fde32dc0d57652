#include <SDL.h>

#include <array>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Application.h"
#include "engine/platform/GlWindow.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/SdlEvents.h"
#include "tests/engine/TestSupport.h"

namespace {

using gb::Json;

// What the game's application object does on the lifecycle calls.
class App final : public gb::Application {
public:
    bool onLaunched() override { return true; }
    void onEnteredBackground() override {
        calls.emplace_back("app background");
        gb::SceneManager::instance().stopAnimation();
        gb::AudioEngine::instance().pauseBackgroundMusic();
    }
    void onWillEnterForeground() override {
        calls.emplace_back("app foreground");
        gb::SceneManager::instance().startAnimation();
        gb::AudioEngine::instance().resumeBackgroundMusic();
    }
    std::vector<std::string> calls;
};

class Audio final : public gb::AudioBackend {
public:
    explicit Audio(std::vector<std::string>& c) : calls_(c) {}
    bool playEffect(const std::string&, bool, unsigned) override { return true; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    bool playMusic(const std::string&, bool) override { return true; }
    void setMusicVolume(float) override {}
    void pauseMusic() override { calls_.emplace_back("music pause"); }
    void resumeMusic() override { calls_.emplace_back("music resume"); }
    void pauseAll() override { calls_.emplace_back("output pause"); }
    void resumeAll() override { calls_.emplace_back("output resume"); }
    void setMuted(bool muted) override { calls_.emplace_back(muted ? "muted" : "unmuted"); }

private:
    std::vector<std::string>& calls_;
};

// A window platform on SDL's offscreen driver, fed with SDL events as a window gets them.
class WindowPlatformTest : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        gb::TextureCache::instance().clear();
        gb::AudioEngine::instance().setBackend(std::make_unique<Audio>(app.calls));
        scene_ = runScene();
        auto layer = std::make_unique<gb::Layer>();
        ASSERT_TRUE(layer->init());
        layer->setTouchEnabled(true);
        layer->setBackKeyEnabled(true);
        scene_->addChild(std::move(layer));
    }
    void TearDown() override {
        platform_.reset();
        gb::AudioEngine::instance().reset();
        EngineTest::TearDown();
    }

    void open(int w, int h, std::string title = {}, gb::Fit fit = gb::Fit::Exact) {
        gb::WindowPlatformOptions o;
        o.window = {float(w), float(h)};
        o.fit = fit;
        o.title = std::move(title);
        platform_ = std::make_unique<gb::WindowPlatform>(app, o);
        std::string error;
        ASSERT_TRUE(platform_->open(&error)) << error;
        ASSERT_TRUE(platform_->window()->isOffscreen());
    }

    static void mouse(Uint32 type, int x, int y, Uint32 which = 0) { gbtest::pushMouse(type, x, y, which); }
    static void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
        gbtest::pushFinger(type, id, x, y, device);
    }
    static void key(SDL_Keycode sym, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
        gbtest::pushKey(sym, code, mod);
    }
    static void window(SDL_WindowEventID what) { gbtest::pushWindowEvent(what); }

    // The delivered touches as "phase id x y", in design points.
    std::vector<std::string> touches() const {
        std::vector<std::string> out;
        for (const Json& e : eventsOf("touch"))
            out.push_back(e.find("phase")->asString() + " " + std::to_string(int(e.find("id")->asNumber())) +
                          " " + std::to_string(int(e.find("x")->asNumber())) + " " +
                          std::to_string(int(e.find("y")->asNumber())));
        return out;
    }

    App app;
    std::unique_ptr<gb::WindowPlatform> platform_;
    gb::Scene* scene_ = nullptr;
};

// On a 16:9 window the mouse is finger 0 and touch-screen fingers have their own ids; both
// arrive in design points.
TEST_F(WindowPlatformTest, MouseAndFingersBecomeTouchesInDesignPoints) {
    open(1280, 720);
    EXPECT_EQ(sm().getFrameSize().width, 1280);
    EXPECT_EQ(sm().getFrameSize().height, 720);

    mouse(SDL_MOUSEMOTION, 10, 10);  // hovering is not a touch
    mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    mouse(SDL_MOUSEMOTION, 1280, 0);
    mouse(SDL_MOUSEBUTTONUP, 0, 720);
    // What a touch screen also reports as a mouse must not count twice.
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 1002, 0.75f, 0.25f);
    finger(SDL_FINGERMOTION, 1001, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 1002, 0.75f, 0.25f);
    finger(SDL_FINGERUP, 1001, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);  // a mouse click as a finger
    platform_->runFrame();

    EXPECT_EQ(touches(), (std::vector<std::string>{"began 0 480 320", "moved 0 960 640", "ended 0 0 0",
                                                   "began 1 240 320", "began 2 720 480", "moved 1 480 320",
                                                   "ended 2 720 480", "ended 1 480 320"}));
    // A person's touches, which the demo player's queued ones never are: the mouse and two fingers.
    EXPECT_EQ(platform_->touchesBegun(), 3u);
}

TEST(WindowFit, LetterboxKeepsTheShapeOnWholePixelsAndExactFillsTheWindow) {
    using gb::Fit;
    const struct {
        Fit fit;
        float w, h;
        int x, y, vw, vh;
    } cases[] = {
        {Fit::Exact, 2100, 900, 0, 0, 2100, 900},      {Fit::Letterbox, 2100, 900, 375, 0, 1350, 900},
        {Fit::Letterbox, 960, 1000, 0, 180, 960, 640}, {Fit::Letterbox, 1920, 1280, 0, 0, 1920, 1280},
        {Fit::Letterbox, 1001, 640, 20, 0, 960, 640},  {Fit::Letterbox, 3, 1, 0, 0, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        const gb::GlRenderer::View v = gb::fitView(c.fit, {c.w, c.h}, {960, 640});
        EXPECT_EQ(v.x, c.x);
        EXPECT_EQ(v.y, c.y);
        EXPECT_EQ(v.width, c.vw);
        EXPECT_EQ(v.height, c.vh);
    }
}

// Letterboxed, the game is drawn as in a window of the view's own size, touches map into it,
// and the bars beside it repeat the colours along its edges, darkened.
TEST_F(WindowPlatformTest, LetterboxDrawsTheGameAtItsShapeWithBarsAndMapsTouchesIntoIt) {
    // A scene whose left edge is red above and green below, and whose right edge is blue.
    auto part = [&](gb::Rect r, gb::Color3B colour) {
        auto s = gb::Sprite::createEmpty({0, 0, r.size.width, r.size.height});
        s->setAnchorPoint({0, 0});
        s->setPosition(r.origin.x, r.origin.y);
        s->setColor(colour);
        scene_->addChild(std::move(s));
    };
    part({0, 320, 480, 320}, {220, 40, 40});
    part({0, 0, 480, 320}, {40, 200, 60});
    part({480, 0, 480, 640}, {40, 60, 220});
    const auto dir = gbtest::freshTestDir("letterbox");
    auto shot = [&](const char* name, int w, int h, gb::Fit fit) {
        open(w, h, {}, fit);
        platform_->runFrame();
        std::string error;
        const std::string path = (dir / name).string();
        EXPECT_TRUE(platform_->screenshot(path, &error)) << error;
        auto t = gb::decodeTexture(name, path, &error);
        EXPECT_NE(t, nullptr) << error;
        return t;
    };
    const auto exact = shot("exact.png", 1350, 900, gb::Fit::Exact);
    const auto boxed = shot("letterbox.png", 2100, 900, gb::Fit::Letterbox);
    ASSERT_TRUE(exact && boxed);
    ASSERT_EQ(boxed->width(), 2100);
    EXPECT_EQ(sm().getFrameSize().width, 1350);
    EXPECT_EQ(sm().getFrameSize().height, 900);
    auto px = [](const gb::Texture& t, int x, int y) {
        const std::uint8_t* p = &t.pixels()[(std::size_t(y) * std::size_t(t.width()) + std::size_t(x)) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    int differing = 0;
    for (int y = 0; y < 900; y += 7)
        for (int x = 0; x < 1350; x += 7) differing += px(*exact, x, y) != px(*boxed, x + 375, y);
    EXPECT_EQ(differing, 0);
    // Beside the view at its shade, darker out to the window's edge.
    auto near = [&](std::array<int, 3> got, std::array<int, 3> full, int shade) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(got[std::size_t(c)] - full[std::size_t(c)] * shade / 255) > 3) return false;
        return true;
    };
    const int in = gb::GlRenderer::kBarShade, out = gb::GlRenderer::kBarOuterShade;
    EXPECT_TRUE(near(px(*boxed, 374, 100), {220, 40, 40}, in));
    EXPECT_TRUE(near(px(*boxed, 0, 100), {220, 40, 40}, out));
    EXPECT_TRUE(near(px(*boxed, 374, 800), {40, 200, 60}, in));
    EXPECT_TRUE(near(px(*boxed, 1725, 450), {40, 60, 220}, in));
    EXPECT_TRUE(near(px(*boxed, 2099, 450), {40, 60, 220}, out));

    // The view's corners and middle, by mouse and by finger; a press in a bar lands outside.
    mouse(SDL_MOUSEBUTTONDOWN, 375, 0);
    mouse(SDL_MOUSEMOTION, 1050, 450);
    mouse(SDL_MOUSEBUTTONUP, 1725, 900);
    finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 9, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 450);
    platform_->runFrame();
    EXPECT_EQ(touches(),
              (std::vector<std::string>{"began 0 0 640", "moved 0 480 320", "ended 0 960 0",
                                        "began 1 480 320", "ended 1 480 320", "began 0 -195 320"}));
}

TEST_F(WindowPlatformTest, EscapeAndTheBackKeyAreTheBackKey) {
    open(960, 640);
    key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    key(SDLK_AC_BACK, SDL_SCANCODE_AC_BACK);
    key(SDLK_a, SDL_SCANCODE_A);
    key(SDLK_RETURN, SDL_SCANCODE_RETURN);  // without Alt: nothing
    platform_->runFrame();
    EXPECT_EQ(eventsOf("back").size(), 2u);
}

// M mutes and unmutes all sound for the run, answered by a badge that shows for a moment.
TEST_F(WindowPlatformTest, MMutesAndUnmutesWithABadgeForAMoment) {
    open(960, 640);
    gb::AudioEngine& audio = gb::AudioEngine::instance();
    key(SDLK_m, SDL_SCANCODE_M, KMOD_CTRL);  // not with Ctrl, Alt or the system key
    platform_->runFrame();
    EXPECT_FALSE(audio.isMuted());
    EXPECT_EQ(platform_->badge(), nullptr);

    key(SDLK_m, SDL_SCANCODE_M, KMOD_LSHIFT);
    platform_->runFrame();
    EXPECT_TRUE(audio.isMuted());
    ASSERT_NE(platform_->badge(), nullptr);
    EXPECT_EQ(static_cast<const gb::Sprite*>(platform_->badge())->texturePath(), "desktop/sound off.png");
    // On top of the view, in the middle.
    const gb::Rect box = platform_->badge()->getWorldBoundingBox();
    EXPECT_NEAR(box.origin.x + box.size.width / 2, 480, 1);
    EXPECT_GT(box.origin.y, 480);
    // The choice holds over a new sound output, as when the device comes back.
    audio.setBackend(std::make_unique<Audio>(app.calls));
    for (int i = 0; i < 90; ++i) platform_->runFrame();
    EXPECT_EQ(platform_->badge(), nullptr);
    EXPECT_TRUE(audio.isMuted());

    key(SDLK_m, SDL_SCANCODE_M);
    platform_->runFrame();
    EXPECT_FALSE(audio.isMuted());
    EXPECT_EQ(static_cast<const gb::Sprite*>(platform_->badge())->texturePath(), "desktop/sound on.png");
    EXPECT_EQ(app.calls, (std::vector<std::string>{"muted", "muted", "unmuted"}));
    EXPECT_EQ(eventsOf("mute").size(), 2u);
}

// Minimising stops the loop (no frame, action or timer advances), pauses the music through
// the application and all output through the platform; restoring undoes both in mirror order.
TEST_F(WindowPlatformTest, BackgroundStopsFramesAndSoundForegroundResumes) {
    open(960, 640);
    gb::AudioEngine::instance().playBackgroundMusic("bg.mp3");
    int ticks = 0;
    scene_->schedule([&](double) { ++ticks; }, 0.0, "tick");
    platform_->runFrame();
    const auto before = sm().frameCount();
    EXPECT_EQ(ticks, 1);

    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_FOCUS_LOST);  // often comes too: once is enough
    for (int i = 0; i < 5; ++i) platform_->runFrame();
    EXPECT_TRUE(platform_->inBackground());
    EXPECT_EQ(sm().frameCount(), before);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(gb::AudioEngine::instance().isMusicPaused());

    window(SDL_WINDOWEVENT_RESTORED);
    platform_->runFrame();
    EXPECT_FALSE(platform_->inBackground());
    EXPECT_EQ(sm().frameCount(), before + 1);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(gb::AudioEngine::instance().isMusicPaused());
    EXPECT_EQ(app.calls, (std::vector<std::string>{"app background", "music pause", "output pause",
                                                   "output resume", "app foreground", "music resume"}));
    EXPECT_EQ(eventsOf("music-pause").size(), 1u);
    EXPECT_EQ(eventsOf("music-resume").size(), 1u);
}

TEST_F(WindowPlatformTest, ClosingTheWindowAsksToQuit) {
    open(960, 640);
    EXPECT_FALSE(platform_->quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    gbtest::pushEvent(e);
    platform_->runFrame();
    EXPECT_TRUE(platform_->quitRequested());
}

// The engine has no name of its own to show: the window says what the program told it.
TEST_F(WindowPlatformTest, TheWindowIsTitledAsThePlatformWasTold) {
    open(960, 640, "Probe: the title");
    SDL_Window* w = SDL_GetWindowFromID(platform_->window()->windowId());
    ASSERT_NE(w, nullptr) << SDL_GetError();
    EXPECT_STREQ(SDL_GetWindowTitle(w), "Probe: the title");
}

}  // namespace
