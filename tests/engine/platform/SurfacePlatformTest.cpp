#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/GlWindow.h"
#include "engine/platform/SurfacePlatform.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/TestSupport.h"

namespace {

class CountingApp final : public gb::Application {
public:
    explicit CountingApp(bool starts) : starts_(starts) {}
    bool onLaunched() override {
        ++launches;
        return starts_;
    }
    void onEnteredBackground() override {}
    void onWillEnterForeground() override {}
    int launches = 0;

private:
    bool starts_;
};

// The surface's owner: an offscreen window whose context the platform only draws into.
class SurfacePlatformTest : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        gb::GlWindowOptions o;
        o.width = 480;
        o.height = 320;
        o.offscreen = true;
        std::string error;
        owner_ = gb::GlWindow::create(o, &error);
        ASSERT_TRUE(owner_) << error;
    }
    void TearDown() override {
        owner_.reset();
        EngineTest::TearDown();
    }
    // As a phone does to a view in the background: the context goes, a new one comes.
    void loseContext() {
        std::string error;
        ASSERT_TRUE(owner_->recreateContext(&error)) << error;
    }

    std::unique_ptr<gb::GlWindow> owner_;
};

TEST_F(SurfacePlatformTest, LaunchesOnTheFirstSurfaceOnlyAndTakesItsSize) {
    CountingApp app(true);
    gb::SurfacePlatform platform(app);
    std::string error;
    ASSERT_TRUE(platform.surfaceCreated(&error)) << error;
    EXPECT_EQ(app.launches, 1);
    // Before the owner tells the size, the context's own viewport gives it.
    EXPECT_EQ(sm().getFrameSize(), gb::Size(480, 320));
    platform.surfaceChanged(300, 200);
    EXPECT_EQ(sm().getFrameSize(), gb::Size(300, 200));

    loseContext();
    ASSERT_TRUE(platform.surfaceCreated(&error)) << error;
    EXPECT_EQ(app.launches, 1);
    // The owner's size stands; the new context's viewport does not replace it.
    EXPECT_EQ(sm().getFrameSize(), gb::Size(300, 200));
}

TEST_F(SurfacePlatformTest, AGameThatCouldNotStartIsNotStartedAgain) {
    CountingApp app(false);
    gb::SurfacePlatform platform(app);
    std::string error;
    EXPECT_FALSE(platform.surfaceCreated(&error));
    EXPECT_EQ(error, "the game could not start");
    loseContext();
    (void)platform.surfaceCreated(&error);
    EXPECT_EQ(app.launches, 1);
}

}  // namespace
