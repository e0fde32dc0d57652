/*
 * Drives the finale scene with scripts and checks its nodes and the recorded trace events from
 * creation to exit. The fixture puts the paint, sticker and tyre choices back to 1, because they
 * are statics that outlive a test. A test then sets what it needs before it goes to EndScene,
 * whose pictures are checked right after creation. Time moves in whole frames, through "frames" in
 * a script or platform.runFrame(), so positions and pictures can be expected at exact frame
 * numbers.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Car2AssemblingScene.h"
#include "Car3AssemblingScene.h"
#include "EndScene.h"
#include "GameTest.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Menu.h"

namespace {

using gbtest::GameTest;

// Where the street strip starts and where it jumps back to. It is a float, like the value the node
// keeps, so positions can be compared exactly.
constexpr float kStartX = 1437.4645f;

// Does not launch the app: the tests go straight to EndScene, so the trace holds no events of a
// start-up scene.
class EndSceneTest : public GameTest {
protected:
    // The base SetUp registers the scenes and selects car 1, but it leaves these choices alone.
    // Without the lines below, a test would see whatever the test before it had chosen.
    void SetUp() override {
        GameTest::SetUp();
        ColorScene::paintColorSelected = 1;
        ColorScene::StikerSelected = 1;
        CarAssemblingScene::TyresPlaced = 1;
        Car2AssemblingScene::TyresPlaced = 1;
        Car3AssemblingScene::TyresPlaced = 1;
        Car4AssemblingScene::TyresPlaced = 1;
    }
    // Null when the running scene's first child is not an EndScene, so a goto that landed
    // elsewhere shows up as a null pointer.
    EndScene* end() { return runningLayer<EndScene>(); }
    // A null node gives "(none)", so a sprite that was not created fails the comparison with a
    // readable text instead of crashing the test.
    static std::string path(gb::Node* n) { return n ? n->texturePath() : "(none)"; }
};

TEST_F(EndSceneTest, CreationShowsTheBannerAndLoopsTheSiren) {
    ASSERT_EQ(run("goto EndScene\n"), "");
    ASSERT_NE(end(), nullptr);
    const std::vector<gb::Json> banner = hostCalls("showAddBanner");
    ASSERT_FALSE(banner.empty());
    // Takes the latest effect, so the siren has to be the last sound started on creation.
    const gb::Json siren = eventsOf("effect").back();
    EXPECT_EQ(siren.find("path")->asString(), "Sounds/siren.mp3");
    EXPECT_TRUE(siren.find("loop")->asBool());
    EXPECT_TRUE(end()->isTouchEnabled());
    EXPECT_TRUE(end()->isBackKeyEnabled());
    std::vector<std::string> order;
    for (const auto& c : end()->homeButton->getParent()->getChildren()) order.push_back(c->getName());
    // Compares names in child order, which catches a missing or extra button as well as a swapped
    // one.
    EXPECT_EQ(order, (std::vector<std::string>{"upButton", "downButton", "homeButton"}));
    EXPECT_EQ(end()->homeButton->getParent()->getLocalZOrder(), 21);
    EXPECT_EQ(end()->homeButton->getScale(), 1.2f);
    EXPECT_EQ(end()->upButton->getScale(), 0.7f);
}

// The street strips are wider than older GPUs take (2048 a side): drawn from tiles there, the
// finale looks as it does on a GPU that takes them whole. By frame 300 the seam of the first
// tiles, 2046 texels in, is in the window.
TEST_F(EndSceneTest, LooksTheSameOnAGpuThatStopsAt2048) {
    const std::filesystem::path dir = gbtest::freshTestDir("end-scene-tiles");
    const std::string whole = (dir / "whole.png").string();
    const std::string tiled = (dir / "tiled.png").string();
    ASSERT_EQ(run("goto EndScene\nframes 300\nscreenshot \"" + whole + "\"\n"), "");
    // The comparison means something only if the first shot was drawn from whole textures. On a
    // GPU with a lower limit both shots would be tiled.
    ASSERT_GT(gb::TextureCache::maxTextureSide(), 2048) << "this GPU would tile them already";
    const int oldMaxSide = gb::TextureCache::maxTextureSide();
    // Every picture goes up again, now under the lower limit.
    platform.renderer()->releaseUnused({});
    gb::TextureCache::setMaxTextureSide(2048);
    // No "frames" step here: both shots must show the same moment, or the scrolling street would
    // differ between them.
    const std::string error = run("screenshot \"" + tiled + "\"\n");
    // Put back before the check below. ASSERT_EQ leaves the test at once, and the limit is shared
    // by the whole process, so a failure would otherwise carry 2048 into later tests.
    gb::TextureCache::setMaxTextureSide(oldMaxSide);
    ASSERT_EQ(error, "");
    // TearDown looks for missing assets but not for broken ones, so this is checked here.
    EXPECT_TRUE(eventsOf("broken-asset").empty());

    std::string why;
    const auto a = gb::decodeTexture(whole, whole, &why);
    ASSERT_NE(a, nullptr) << why;
    const auto b = gb::decodeTexture(tiled, tiled, &why);
    ASSERT_NE(b, nullptr) << why;
    // The loop below indexes both pictures by the size of the first, so the sizes must agree
    // before it runs.
    ASSERT_EQ(a->pixels().size(), b->pixels().size());
    int worst = 0;
    for (std::size_t i = 0; i < a->pixels().size(); ++i)
        worst = std::max(worst, std::abs(int(a->pixels()[i]) - int(b->pixels()[i])));
    // The largest difference of a single colour channel, not an average: one channel off by 3 is
    // enough to fail.
    EXPECT_LE(worst, 2);
}

// Within a row, paint, sticker and tyres have different numbers, so mixing up two choices gives a
// wrong path. Car 2 with paint 5, sticker 6 and tyres 7 must show "colors car/car2/5.png",
// "stickers/car 2/6.png" and "cars/car 2/tyres/7.png".
TEST_F(EndSceneTest, EachCarGetsItsSceneryPaintTyresAndSticker) {
    struct Case {
        int car, paint, sticker, tyres;
        // The static that holds this car's tyre choice; each car has its own.
        int* tyresOfCar;
        const char* scenery;
        const char* car_;
        const char* wheel;
        const char* stickerPicture;
        gb::Vec2 wheelLeft, roofLight;
        float leftScale, rightScale;
        // True for cars 2 and 4, which drive through "last scene/bg.png". It decides which set of
        // decorations must exist.
        bool cafe;
    } cases[] = {
        {1,
         3,
         2,
         4,
         &CarAssemblingScene::TyresPlaced,
         "last scene 2/bg.png",
         "colors car/car1/3.png",
         "cars/car 1/tyres/4.png",
         "stickers/car 1/2.png",
         {144.3523f, 59.99997f},
         {376.0563f, 256.00006f},
         1,
         1,
         false},
        {2,
         5,
         6,
         7,
         &Car2AssemblingScene::TyresPlaced,
         "last scene/bg.png",
         "colors car/car2/5.png",
         "cars/car 2/tyres/7.png",
         "stickers/car 2/6.png",
         {112.23959f, 41.99994f},
         {313.5211f, 206.00006f},
         1,
         1,
         true},
        {3,
         10,
         1,
         2,
         &Car3AssemblingScene::TyresPlaced,
         "last scene 2/bg.png",
         "colors car/car3/10.png",
         "cars/car 3/tyres/2.png",
         "stickers/car 3/1.png",
         {117.31f, 37.999954f},
         {338.87326f, 190.00006f},
         1,
         1,
         false},
        {4,
         1,
         4,
         10,
         &Car4AssemblingScene::TyresPlaced,
         "last scene/bg.png",
         "colors car/car4/1.png",
         "cars/car 4/tyres/10.png",
         "stickers/car 4/4.png",
         {123.38028f, 46},
         {350.70413f, 180.00006f},
         1.1f,
         1.05f,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        // Another car's tyre choice must not leak into this one's wheels.
        for (int* t : {&CarAssemblingScene::TyresPlaced, &Car2AssemblingScene::TyresPlaced,
                       &Car3AssemblingScene::TyresPlaced, &Car4AssemblingScene::TyresPlaced})
            *t = 9;
        *c.tyresOfCar = c.tyres;
        // The choices are set before the goto, in the same script, so the scene is built from
        // them.
        ASSERT_EQ(run("set SelectionScene::carSelected " + std::to_string(c.car) +
                      "\nset ColorScene::paintColorSelected " + std::to_string(c.paint) +
                      "\nset ColorScene::StikerSelected " + std::to_string(c.sticker) + "\ngoto EndScene\n"),
                  "");
        EndScene* e = end();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(path(e->scenery), c.scenery);
        EXPECT_EQ(e->scenery->getPosition(), gb::Vec2(kStartX, 320.00006f));
        EXPECT_EQ(path(e->sceneryCopy), c.scenery);
        EXPECT_EQ(e->sceneryCopy->getParent(), e->scenery);
        // Relative to the first strip, its parent: the copy needs no scrolling of its own and
        // keeps this distance while the parent moves.
        EXPECT_EQ(e->sceneryCopy->getPosition(), gb::Vec2(4310.0015f, 320));
        EXPECT_EQ(path(e->paintedCar), c.car_);
        EXPECT_EQ(e->paintedCar->getScale(), 0.8f);
        EXPECT_EQ(path(e->wheelLeft), c.wheel);
        EXPECT_EQ(path(e->wheelRight), c.wheel);
        EXPECT_EQ(e->wheelLeft->getParent(), e->paintedCar);
        EXPECT_EQ(e->wheelLeft->getPosition(), c.wheelLeft);
        EXPECT_EQ(e->wheelLeft->getScale(), c.leftScale);
        EXPECT_EQ(e->wheelRight->getScale(), c.rightScale);
        EXPECT_EQ(path(e->sticker), c.stickerPicture);
        EXPECT_EQ(e->sticker->getLocalZOrder(), 15);
        EXPECT_EQ(e->roofLight->getPosition(), c.roofLight);
        // The decorations of the other strip stay empty.
        EXPECT_EQ(e->cafeArrow != nullptr, c.cafe);
        EXPECT_EQ(e->cafeArrowCopy != nullptr, c.cafe);
        EXPECT_EQ(e->star != nullptr, c.cafe);
        // The comparison is turned round here: with the cafe street these pointers must be null,
        // with the other street they must be set.
        EXPECT_EQ(e->sceneryItem1 == nullptr, c.cafe);
        EXPECT_EQ(e->sceneryItem4Copy == nullptr, c.cafe);
        if (c.cafe) {
            EXPECT_EQ(e->cafeArrowCopy->getParent(), e->sceneryCopy);
            // The same local position on both strips, so the copy looks like the original when the
            // street jumps back.
            EXPECT_EQ(e->cafeArrowCopy->getPosition(), e->cafeArrow->getPosition());
        } else {
            EXPECT_EQ(e->sceneryItem4Copy->getParent(), e->sceneryCopy);
            EXPECT_EQ(e->sceneryItem4Copy->getPosition(), e->sceneryItem4->getPosition());
        }
    }
}

// set refuses such numbers, so they are put straight into the value, as a path that skipped
// the selection would leave it.
TEST_F(EndSceneTest, ACarOutsideOneToFourShowsTheNearestCarAndSaysSo) {
    const struct {
        int car, shown;
        const char* scenery;
    } cases[] = {{0, 1, "last scene 2/bg.png"},
                 {-7, 1, "last scene 2/bg.png"},
                 {5, 4, "last scene/bg.png"},
                 {99, 4, "last scene/bg.png"},
                 {2147483647, 4, "last scene/bg.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.car);
        // Ends the previous case's scene before the events are cleared, so the log lines counted
        // below belong to this car alone.
        sm().reset();
        events.clear();
        SelectionScene::carSelected = c.car;
        // Two seconds of frames, enough to show a message that is repeated while the scene runs,
        // and to let the street move.
        ASSERT_EQ(run("goto EndScene\nframes 120\n"), "");
        EndScene* e = end();
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->scenery, nullptr);
        const std::string car = std::to_string(c.shown);
        EXPECT_EQ(path(e->scenery), c.scenery);
        EXPECT_EQ(path(e->paintedCar), "colors car/car" + car + "/1.png");
        EXPECT_EQ(path(e->wheelLeft), "cars/car " + car + "/tyres/1.png");
        EXPECT_EQ(path(e->sticker), "stickers/car " + car + "/1.png");
        EXPECT_LT(e->scenery->getPositionX(), kStartX);  // the street scrolls
        EXPECT_TRUE(eventsOf("missing-asset").empty());
        const std::string said =
            "EndScene: there is no car " + std::to_string(c.car) + "; showing car " + car;
        int lines = 0;
        // Adds 1 for each matching line. The total must be exactly 1: the scene reports the bad
        // number once, not on each frame.
        for (const gb::Json& l : eventsOf("log")) lines += l.find("text")->asString() == said;
        EXPECT_EQ(lines, 1);
    }
    SelectionScene::carSelected = 1;
}

// 957 steps reach 1437.4645 - 4785 = -3347.5355, still above the limit of -3351.155029. Step 958
// reaches -3352.5355, below it. The jump comes on the next frame, which also takes its step, so
// frame 959 shows 1432.4645 and not the start itself.
TEST_F(EndSceneTest, TheStripScrollsFivePointsAFrameAndJumpsBackAfter958Frames) {
    ASSERT_EQ(run("set SelectionScene::carSelected 3\ngoto EndScene\n"), "");
    gb::Sprite* strip = end()->scenery;
    const float carX = end()->paintedCar->getPositionX();
    float x = kStartX;
    // 1919 frames take in both the jump at frame 959 and the one at frame 1917, and two frames
    // more.
    for (int frame = 1; frame <= 958 * 2 + 3; ++frame) {
        platform.runFrame();
        // The reference is the rule itself, stepped in the same float the node keeps.
        if (static_cast<double>(x) < -3351.155029) x = kStartX;
        // The limit is tested before the step. The other order would jump one frame early and
        // never show the position below the limit.
        x -= 5;
        ASSERT_EQ(strip->getPositionX(), x) << "frame " << frame;
        ASSERT_EQ(strip->getPositionY(), 320.00006f) << "frame " << frame;
    }
    // Spot checks of the cycle's ends, independent of the stepping above.
    sm().reset();
    ASSERT_EQ(run("goto EndScene\nframes 958\n"), "");
    EXPECT_LT(end()->scenery->getPositionX(), -3351.155029);
    // A small tolerance, because 958 float subtractions round differently from one multiplication.
    EXPECT_NEAR(end()->scenery->getPositionX(), kStartX - 958 * 5, 0.01);
    ASSERT_EQ(run("frames 1\n"), "");
    EXPECT_EQ(end()->scenery->getPositionX(), kStartX - 5);
    // Frame 959 was the first step of the new cycle, so 956 more make 957, the last position above
    // the limit.
    ASSERT_EQ(run("frames 956\n"), "");
    EXPECT_GE(end()->scenery->getPositionX(), -3351.155029);
    ASSERT_EQ(run("frames 1\n"), "");
    EXPECT_LT(end()->scenery->getPositionX(), -3351.155029);
    // The car stands still; the street moving past it makes it seem to drive.
    EXPECT_EQ(end()->paintedCar->getPositionX(), carX);
}

TEST_F(EndSceneTest, LightsAndTheCafeArrowSwapPictures) {
    ASSERT_EQ(run("set SelectionScene::carSelected 4\ngoto EndScene\n"), "");
    // Frames mid-way through each half: roof 6 + 6, helicopter 12 + 12, arrow 30 + 30.
    struct Case {
        int frame;
        const char *roof, *heliBody, *heliLight, *arrow;
    } cases[] = {
        {3, "roter-2/roter-1.png", "hali/1.png", "hali/light-1.png", "last scene/cafe/1.png"},
        {9, "roter-2/roter-2.png", "hali/1.png", "hali/light-1.png", "last scene/cafe/1.png"},
        {15, "roter-2/roter-1.png", "hali/2.png", "hali/light-2.png", "last scene/cafe/1.png"},
        {45, "roter-2/roter-2.png", "hali/2.png", "hali/light-2.png", "last scene/cafe/2.png"},
        {63, "roter-2/roter-1.png", "hali/2.png", "hali/light-2.png", "last scene/cafe/1.png"},
        {75, "roter-2/roter-1.png", "hali/1.png", "hali/light-1.png", "last scene/cafe/1.png"},
    };
    // Frames already run. The table holds frame numbers counted from the goto, so each pass runs
    // just the difference: 3, then 6 to reach 9.
    int at = 0;
    for (const Case& c : cases) {
        ASSERT_EQ(run("frames " + std::to_string(c.frame - at) + "\n"), "");
        at = c.frame;
        SCOPED_TRACE(at);
        EXPECT_EQ(path(end()->roofLight), c.roof);
        EXPECT_EQ(path(end()->helicopterBody), c.heliBody);
        EXPECT_EQ(path(end()->helicopterLight), c.heliLight);
        EXPECT_EQ(path(end()->cafeArrow), c.arrow);
        EXPECT_EQ(path(end()->cafeArrowCopy), c.arrow);
    }
    for (gb::Sprite* s :
         {end()->helicopter, end()->helicopterRotor, end()->helicopterLight, end()->helicopterBody})
        EXPECT_TRUE(s->isFlippedX()) << s->getName();
}

// The order matters: stopping the effects after the pop would cut off the pop too.
TEST_F(EndSceneTest, HomeStopsTheSirenPopsAndFadesToTheMainMenuInOneSecond) {
    ASSERT_EQ(run("goto EndScene\nframes 5\ntap 61.69 412.76\nframes 1\n"), "");
    const std::vector<std::string> got = briefsAt(6);
    // Guards the indexing below; a failed tap would leave the list too short.
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0], "stop-effects");
    EXPECT_EQ(got[1], "effect Sounds/bubble_pop.mp3");
    const gb::Json scene = eventsOf("scene").back();
    EXPECT_EQ(scene.find("name")->asString(), "MainScene");
    EXPECT_EQ(scene.find("transition")->asString(), "fade");
    EXPECT_EQ(scene.find("duration")->asNumber(), 1.0);
    // The fade began on the tap's frame. At 60 frames a second it still runs after 59 more and is
    // over after one further.
    ASSERT_EQ(run("frames 59\n"), "");
    EXPECT_NE(sm().getOutgoingScene(), nullptr);
    ASSERT_EQ(run("frames 1\nexpect-scene MainScene\n"), "");
    EXPECT_EQ(sm().getOutgoingScene(), nullptr);
}

TEST_F(EndSceneTest, UpDownAndTheBackKeyChangeNothing) {
    ASSERT_EQ(run("goto EndScene\nframes 2\n"), "");
    events.clear();
    ASSERT_EQ(
        run("tap 823.94 54.76\nframes 1\ntap 196.9 54.76\nframes 1\nback\nframes 1\nexpect-scene EndScene\n"),
        "");
    EXPECT_TRUE(eventsOf("effect").empty());
    EXPECT_TRUE(eventsOf("stop-effects").empty());
    EXPECT_TRUE(eventsOf("scene").empty());
    // The back key does reach the host, which is asked once for the exit dialogue, but the scene
    // itself stays.
    EXPECT_EQ(hostCalls("showExitDialogue").size(), 1u);
}

}  // namespace
