/*
 * Drives the running game through the painting station with scripted taps and frame counts, then
 * checks scene nodes, recorded events and pixels. The fixture resets the game's static picks,
 * launches the game and offers helpers to enter with a given car, pick a colour and measure how
 * much of the car is painted. Order matters on a visit: a colour pick creates the paint mask and
 * starts the spray run, and the sticker button works only once that run has ended. Scenes hand
 * their picks on through static members, so the tests read and set those statics as well as the
 * nodes. Pixel checks assume a window of 960 by 640.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Car2AssemblingScene.h"
#include "Car3AssemblingScene.h"
#include "ColorScene.h"
#include "EndScene.h"
#include "GameTest.h"
#include "MaskLayer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/ScrollView.h"

namespace {

using gbtest::GameTest;

constexpr const char* kPop = "Sounds/bubble_pop.mp3";
constexpr const char* kSparkle = "CarSounds/particles_sparkle.mp3";
// Points are written out instead of being read from the buttons, so a button that moves away from
// its place makes the tests that tap it fail.
const gb::Vec2 kColourButton{48.22818f, 166.32991f};
const gb::Vec2 kStickerButton{49.372375f, 56.32989f};
const gb::Vec2 kNext{890.63995f, 580.3299f};
const gb::Vec2 kArrow{70.19997f, 580.3299f};
// Frames from the colour pick until the sticker button is enabled: 55 seconds at 60 frames a
// second, 3300 frames.
constexpr int kRunFrames = 55 * 60;

std::string at(gb::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// Fixture shared by the tests here. The ASSERT checks in its void helpers leave just the helper
// when they fail, so the calling test carries on with its next statement.
class ColorSceneTest : public GameTest {
protected:
    // Of the window points where the recoloured car is opaque, the share the screen shows in
    // the recoloured car's own colour.
    double shownShare() {
        // A new name each time: the texture cache keeps what it has read.
        static int shots = 0;
        // The counter is static, so names stay distinct across the tests of one process, not just
        // within one test.
        const std::string path =
            (gbtest::freshTestDir("paint-station") / ("shown" + std::to_string(++shots) + ".png")).string();
        EXPECT_EQ(run("screenshot \"" + path + "\"\n"), "");
        gb::Texture* shot = gb::TextureCache::instance().get(path);
        const std::vector<std::uint8_t>& screen = shot->ensurePixels();
        return overCar(
            [&](int x, int y, const std::uint8_t* want) {
                // Screenshot rows run from the top while y counts from the bottom, so y = 0 reads
                // row 639 and y = 639 reads row 0. Four bytes make a texel; the loop below
                // compares the first three and leaves alpha out.
                const std::uint8_t* got = &screen[(std::size_t(639 - y) * 960 + std::size_t(x)) * 4];
                for (int k = 0; k < 3; ++k)
                    if (std::abs(int(got[k]) - int(want[k])) > 12) return false;
                return true;
            },
            true);
    }
    // True when the texel differs by at most 12 in each channel from its left, right, upper and
    // lower neighbours. Alpha counts too, so an opaque texel beside a transparent one is not flat.
    // Texels on the border are refused first, since a neighbour of theirs would lie outside the
    // buffer.
    static bool flat(const std::vector<std::uint8_t>& px, int w, int h, int i, int j) {
        if (i == 0 || j == 0 || i == w - 1 || j == h - 1) return false;
        const std::uint8_t* p = &px[(std::size_t(j) * std::size_t(w) + std::size_t(i)) * 4];
        for (int d : {-1, 1})
            for (const std::uint8_t* q : {p + d * 4, p + d * w * 4})
                for (int k = 0; k < 4; ++k)
                    if (std::abs(int(p[k]) - int(q[k])) > 12) return false;
        return true;
    }
    // The share of the recoloured car's opaque points, in window coordinates, that pass. With
    // `flatOnly` only points inside a patch of one colour count: the car stands at a fraction
    // of a point, so its sharp edges are drawn blurred.
    template <class Test>
    double overCar(Test pass, bool flatOnly = false) {
        // Needs a colour pick beforehand, because the recoloured car belongs to the paint job. The
        // car's box is used directly as window coordinates, and the callers index 960 by 640
        // buffers with the results, so the car has to stand wholly inside the window.
        const gb::Sprite* car = station()->recolouredCar;
        const std::vector<std::uint8_t>& picture = car->getTexture()->ensurePixels();
        const int w = car->getTexture()->width();
        const int h = car->getTexture()->height();
        const gb::Rect box = car->getBoundingBox();
        int opaque = 0, passed = 0;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const std::uint8_t* p = &picture[(std::size_t(j) * std::size_t(w) + std::size_t(i)) * 4];
                // Half-transparent edge texels are left out: they blend with what lies behind, so
                // neither their colour nor their coverage can be judged exactly.
                if (p[3] != 255) continue;
                if (flatOnly && !flat(picture, w, h, i, j)) continue;
                ++opaque;
                // Picture rows go down while window rows go up: in a picture 200 high, j = 0 maps
                // to 199 above the box's lower edge and j = 199 to the edge itself. The int casts
                // drop the fraction of the box's origin, so a point can be off by less than one.
                // The bool result adds 0 or 1.
                passed += pass(int(box.origin.x) + i, int(box.origin.y) + h - 1 - j, p);
            }
        // With no opaque texel this is 0/0, not a number, and the comparisons made on the shares
        // then fail instead of passing by accident.
        return double(passed) / double(opaque);
    }
    void SetUp() override {
        GameTest::SetUp();
        // These picks are static and outlive a scene and a test, so they are put back before
        // launch; otherwise a result would depend on which test ran earlier in the process.
        ColorScene::paintColorSelected = 1;
        ColorScene::StikerSelected = 1;
        ColorScene::paintColorApplied = false;
        for (int* tyres : {&CarAssemblingScene::TyresPlaced, &Car2AssemblingScene::TyresPlaced,
                           &Car3AssemblingScene::TyresPlaced, &Car4AssemblingScene::TyresPlaced})
            *tyres = 1;
        launch();
    }
    void enter(int car = 1) {
        // The car has to be chosen before the scene is entered, because the scene builds its body,
        // tyres and sticker for that car on entry. Entering again replaces the scene, so pointers
        // taken from station() earlier must be fetched anew.
        SelectionScene::carSelected = car;
        ASSERT_EQ(run("goto ColorScene\nframes 1\n"), "");
        ASSERT_NE(station(), nullptr);
    }
    ColorScene* station() { return runningLayer<ColorScene>(); }

    // Runs frames until the frame count reaches `frame`.
    void runTo(double frame) {
        // Turns an absolute frame into the number still to run: at frame 100, runTo(190) runs 90.
        // The target must not lie behind the current count, or the number turns negative. Event
        // frames arrive as doubles, hence the parameter type.
        ASSERT_EQ(run("frames " + std::to_string(std::int64_t(frame) - sm().frameCount()) + "\n"), "");
    }
    // The extra frame lets the game act on the touch before the caller looks at the result.
    void tap(gb::Vec2 p) { ASSERT_EQ(run("tap " + at(p) + "\nframes 1\n"), ""); }
    // The centre of a node in scene coordinates, where a finger would touch it.
    static gb::Vec2 centreOf(const gb::Node* n) {
        // Works from the box rather than the position, since the position is the anchor, and
        // bottles and stickers are anchored at their lower left corner. It also gives a point for
        // hidden nodes, which lets tests tap where nothing is shown.
        const gb::Rect r = n->getWorldBoundingBox();
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
    void pickColour(int n) {
        // The list has to be opened first, as a bottle behind a hidden panel does not answer. This
        // works once per visit, because the colour button is disabled after its first tap. Colours
        // count from 1 and the vector from 0, so colour 7 is at index 6.
        tap(kColourButton);
        tap(centreOf(station()->colourBottles[std::size_t(n - 1)]));
        ASSERT_TRUE(station()->paintStarted);
    }
    int emitters() const {
        int n = 0;
        // Counts direct children of the layer alone; emitters placed deeper in the tree would be
        // missed. The layer is fetched by runningLayer because station() is not const and this
        // method is.
        for (const auto& c : runningLayer<ColorScene>()->getChildren())
            n += dynamic_cast<const gb::ParticleSystem*>(c.get()) != nullptr;
        return n;
    }
    // The alpha of the paint mask's texels, rows from the bottom like the window.
    std::vector<std::uint8_t> maskAlpha() {
        // Copies the texels back from the render target, so it needs a colour pick to have created
        // the mask. In the result 255 means untouched and 0 means fully erased, with the
        // recoloured car showing through.
        const std::vector<std::uint8_t> px = station()->carPaintMask->target()->readPixels();
        std::vector<std::uint8_t> alpha(960 * 640);
        // The target's rows come from the top, so they are turned over here once and callers can
        // index by y * 960 + x. The + 3 picks the alpha byte of the four.
        for (int y = 0; y < 640; ++y)
            for (int x = 0; x < 960; ++x)
                alpha[std::size_t(y * 960 + x)] = px[(std::size_t(639 - y) * 960 + std::size_t(x)) * 4 + 3];
        return alpha;
    }
    // Of the window points where the recoloured car is opaque, the share fully revealed.
    double paintedShare() {
        const std::vector<std::uint8_t> alpha = maskAlpha();
        // Demands exactly 0, so a texel that the dot has merely thinned still counts as unpainted.
        return overCar(
            [&](int x, int y, const std::uint8_t*) { return alpha[std::size_t(y * 960 + x)] == 0; });
    }
};

// Enters the station once per car with a different tyre each, checks the parts that depend on the
// car, then checks the shared machines and buttons on the scene left by the last case, car 4.
TEST_F(ColorSceneTest, EachCarStandsAsBuiltWithTheMachinesWaitingOffScreen) {
    struct Case {
        int car;
        // Points at the tyre choice that belongs to this car's own assembling scene, so a station
        // that read another car's choice would show the wrong number: car 2 must use 3, not the 5
        // set for car 1.
        int* tyres;
        int tyre;
        gb::Vec2 body, tyreLeft, tyreRight, roofLight, sticker;
        float leftScale, rightScale;
    } const cases[] = {
        {1,
         &CarAssemblingScene::TyresPlaced,
         5,
         {439.43677f, 307.99997f},
         {144.3523f, 59.99997f},
         {607.4508f, 59.99997f},
         {376.0563f, 256.00006f},
         {442.1267f, 306},
         1,
         1},
        {2,
         &Car2AssemblingScene::TyresPlaced,
         3,
         {439.43677f, 307.99997f},
         {112.23959f, 41.99994f},
         {571.9579f, 31.99997f},
         {313.5211f, 206.00006f},
         {437.05624f, 308},
         1,
         1},
        {3,
         &Car3AssemblingScene::TyresPlaced,
         10,
         {429.2959f, 351.99997f},
         {117.31f, 37.999954f},
         {587.1691f, 35.999954f},
         {338.87326f, 190.00006f},
         {433.67593f, 285.99997f},
         1,
         1},
        {4,
         &Car4AssemblingScene::TyresPlaced,
         7,
         {417.4649f, 293.99997f},
         {123.38028f, 46},
         {589.85913f, 39.999985f},
         {350.70413f, 180.00006f},
         {420.15488f, 284},
         1.1f,
         1.05f},
    };
    ColorScene::paintColorSelected = 4;  // kept from an earlier visit
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        *c.tyres = c.tyre;
        // Cleared for each car so that the single hideAddBanner call expected below belongs to
        // this entry and not to an earlier one.
        events.clear();
        enter(c.car);
        ColorScene* s = station();
        const std::string car = std::to_string(c.car);
        EXPECT_EQ(s->carBody->texturePath(), "carr/" + car + ".png");
        EXPECT_EQ(s->carBody->getPosition(), c.body);
        EXPECT_EQ(s->carBody->getParent(), s->paintBase);
        const std::string tyre = "cars/car " + car + "/tyres/" + std::to_string(c.tyre) + ".png";
        EXPECT_EQ(s->tyreLeft->texturePath(), tyre);
        EXPECT_EQ(s->tyreRight->texturePath(), tyre);
        EXPECT_EQ(s->tyreLeft->getPosition(), c.tyreLeft);
        EXPECT_EQ(s->tyreRight->getPosition(), c.tyreRight);
        EXPECT_EQ(s->tyreLeft->getScale(), c.leftScale);
        EXPECT_EQ(s->tyreRight->getScale(), c.rightScale);
        EXPECT_EQ(s->tyreLeft->getLocalZOrder(), -6);
        EXPECT_EQ(s->roofLight->getPosition(), c.roofLight);
        EXPECT_EQ(s->roofLight->texturePath(), "roter-2/roter-1.png");
        EXPECT_EQ(s->carSticker->texturePath(), "stickers/car " + car + "/1.png");
        EXPECT_EQ(s->carSticker->getPosition(), c.sticker);
        EXPECT_FALSE(s->carSticker->isVisible());
        EXPECT_EQ(hostCalls("hideAddBanner").size(), 1u);
    }

    ColorScene* s = station();
    // From here on the pointer is the scene built for car 4; those of the earlier cases have been
    // replaced.
    EXPECT_EQ(s->getTag(), 2);
    EXPECT_EQ(s->paintBase->getPosition(), gb::Vec2(0, 0));
    EXPECT_EQ(s->paintBase->getLocalZOrder(), 2);
    EXPECT_EQ(s->background->getParent(), s->paintBase);
    EXPECT_EQ(s->standPart3->getParent(), s->stand);
    EXPECT_EQ(s->standPart3->getLocalZOrder(), -2);
    EXPECT_FALSE(s->paintStarted);
    EXPECT_EQ(s->carPaintMask, nullptr);
    // The machines, hidden off screen, the right one mirrored part by part.
    struct Part {
        // Positions are relative to the node's parent. The machines themselves lie outside the 960
        // wide window, at x -300 and 1235, while a part such as the cloud at 428 is placed within
        // its arm.
        gb::Sprite* node;
        gb::Vec2 pos;
        int z;
        bool flipped;
        const char* picture;
    } const parts[] = {
        {s->sprayMachineLeft, {-300.76035f, 494}, 15, false, "colors car/spray machine/1.png"},
        {s->sprayArmLeft, {127.49274f, 17.999985f}, 6, false, "colors car/spray machine/2.png"},
        {s->sprayGunLeft, {-22.92978f, 96.000015f}, -6, false, "colors car/spray machine/3.png"},
        {s->wobbleLeft, {266.08432f, 164.00002f}, 6, false, "colors car/spray machine/4.png"},
        {s->detailLeft, {208.61954f, 54.000015f}, 6, false, "colors car/spray machine/5.png"},
        {s->sliderLeft, {226.76064f, 210}, 9, false, "colors car/saliders/4.png"},
        {s->cloudLeft, {428.29596f, 112.000015f}, 8, false, "colors car/color spary/4.png"},
        {s->sprayMachineRight, {1235.7604f, 494}, 15, true, "colors car/spray machine/1.png"},
        {s->sprayArmRight, {9.182861f, 16}, 6, true, "colors car/spray machine/2.png"},
        {s->sprayGunRight, {196.78845f, 98.000015f}, -6, true, "colors car/spray machine/3.png"},
        {s->wobbleRight, {-92.225525f, 166.00002f}, 6, true, "colors car/spray machine/4.png"},
        {s->detailRight, {-34.760773f, 56.000015f}, 6, true, "colors car/spray machine/5.png"},
        {s->sliderRight, {-53.80275f, 212}, 9, true, "colors car/saliders/4.png"},
        {s->cloudRight, {-252.83084f, 111.999985f}, 8, true, "colors car/color spary/4.png"},
    };
    // The lamp and cloud pictures end in 4 because paintColorSelected was set to 4 before the
    // loop; change that value and these four rows of the table have to follow.
    for (const Part& p : parts) {
        SCOPED_TRACE(p.node->getName());
        EXPECT_EQ(p.node->getPosition(), p.pos);
        EXPECT_EQ(p.node->getLocalZOrder(), p.z);
        EXPECT_EQ(p.node->isFlippedX(), p.flipped);
        EXPECT_EQ(p.node->texturePath(), p.picture);
    }
    EXPECT_FALSE(s->sprayMachineLeft->isVisible());
    EXPECT_FALSE(s->sprayMachineRight->isVisible());
    EXPECT_EQ(s->sprayArmRight->getAnchorPoint(), gb::Vec2(0.85f, 0.15f));
    EXPECT_EQ(s->wobbleLeft->getAnchorPoint(), gb::Vec2(0.1f, 0.9f));
    EXPECT_EQ(s->sliderRight->getScale(), 0.5f);
    EXPECT_EQ(s->wobbleRight->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(s->grill->getPosition(), gb::Vec2(395.49295f, 576));

    // The buttons in one menu, in this order.
    std::vector<std::string> order;
    // One parent holds all four buttons, so the children of the next button's parent give the
    // complete menu.
    for (const auto& c : s->nextButton->getParent()->getChildren()) order.push_back(c->getName());
    EXPECT_EQ(order,
              (std::vector<std::string>{"nextButton", "arrowButton", "colourButton", "stickerButton"}));
    EXPECT_EQ(s->nextButton->getParent()->getLocalZOrder(), 20);
    EXPECT_FALSE(s->nextButton->isVisible());
    EXPECT_EQ(s->arrowButton->getRotation(), -180);
    EXPECT_EQ(s->colourButton->getNumberOfRunningActions(), 1u);
    // Stays disabled until the spray run has finished, which keeps stickers off an unpainted car.
    EXPECT_FALSE(s->stickerButton->isEnabled());
    EXPECT_TRUE(s->isTouchEnabled());
    EXPECT_TRUE(s->isBackKeyEnabled());
}

// Bottles stand by their corner from (38.4, 64) of the list, 64 apart; stickers 56 apart.
TEST_F(ColorSceneTest, TheListsHoldTenBottlesAndTenStickersInColumns) {
    enter();
    ColorScene* s = station();
    EXPECT_FALSE(s->pickerPanel->isVisible());
    EXPECT_EQ(s->pickerPanel->getPosition(), gb::Vec2(894.36615f, 298));
    const gb::Size p = s->pickerPanel->getContentSize();
    struct List {
        gb::ScrollView* view;
        // A reference to the scene's own vector, so the table must not outlive the scene.
        const std::vector<gb::Sprite*>& items;
        const char* name;
        const char* picture;
        gb::Vec2 at;
        gb::Size viewport, content;
        // Distance between the corners of two neighbours: 128 + 64 = 192 for bottles and 86 + 56 =
        // 142 for stickers.
        float step;  // item height + gap
    } const lists[] = {
        {s->colourList,
         s->colourBottles,
         "colourBottles",
         "color bottle/",
         {10.446701f, 80.38031f},
         {p.width + 50, p.height - 150},
         {p.width, p.height * 2.6f},
         128 + 64},
        {s->stickerList,
         s->stickerThumbs,
         "stickerThumbs",
         "grid stickers/",
         {-17.306015f, 82.380325f},
         {p.width + 50, p.height - 130},
         {p.width - 100, p.height * 1.95f},
         86 + 56},
    };
    for (const List& l : lists) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(l.view->getParent(), s->pickerPanel);
        EXPECT_EQ(l.view->getPosition(), l.at);
        EXPECT_EQ(l.view->getViewSize(), l.viewport);
        EXPECT_EQ(l.view->getContentSize(), l.content);
        EXPECT_FALSE(l.view->isVisible());
        ASSERT_EQ(l.items.size(), 10u);
        for (int i = 1; i <= 10; ++i) {
            const gb::Sprite* item = l.items[std::size_t(i - 1)];
            // Names count from 1 like the tags and pictures, so "colourBottles[1]" is the item at
            // index 0.
            const std::string name = std::string(l.name) + "[" + std::to_string(i) + "]";
            EXPECT_EQ(s->findByName(name), item) << name;
            EXPECT_EQ(item->texturePath(), l.picture + std::to_string(i) + ".png");
            EXPECT_EQ(item->getAnchorPoint(), gb::Vec2(0, 0));
            EXPECT_EQ(item->getTag(), i);
            EXPECT_FLOAT_EQ(item->getPositionX(), 38.4f);
            // Items climb from the bottom: bottle 1 stands at 64, bottle 7 at 64 + 6 * 192 = 1216
            // and bottle 10 at 1792. Its top edge at 1920 must still fit the content height
            // checked below.
            EXPECT_FLOAT_EQ(item->getPositionY(), 64.0f + l.step * float(i - 1));
        }
        // The last item can be scrolled into view.
        const gb::Sprite* last = l.items.back();
        EXPECT_LE(last->getPositionY() + last->getContentSize().height, l.content.height);
    }
}

// Taps a bottle in three states: before the list opens, while it shows, and after a colour has
// been taken. Just the second may start the paint job.
TEST_F(ColorSceneTest, ABottlePicksOnlyWhileTheListShowsAndOnlyOnceAVisit) {
    enter();
    ColorScene* s = station();
    const gb::Vec2 bottle3 = centreOf(s->colourBottles[2]);
    tap(bottle3);  // the panel is still hidden
    EXPECT_FALSE(s->paintStarted);
    EXPECT_EQ(s->carPaintMask, nullptr);

    events.clear();
    tap(kColourButton);
    EXPECT_EQ(effectsOf(kPop), 1u);
    EXPECT_TRUE(s->pickerPanel->isVisible());
    EXPECT_TRUE(s->colourList->isVisible());
    EXPECT_FALSE(s->stickerList->isVisible());
    EXPECT_FALSE(s->colourButton->isEnabled());
    // The idle animation is stopped by the tap, and the scale has to return to 1 or the button
    // would stay at whatever size the animation had reached.
    EXPECT_EQ(s->colourButton->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(s->colourButton->getScale(), 1);

    // Bottle 7 stands above the viewport and still answers where it lies.
    events.clear();
    tap(centreOf(s->colourBottles[6]));
    EXPECT_TRUE(s->paintStarted);
    EXPECT_TRUE(ColorScene::paintColorApplied);
    EXPECT_EQ(ColorScene::paintColorSelected, 7);
    EXPECT_FALSE(s->pickerPanel->isVisible());
    EXPECT_TRUE(s->sprayMachineLeft->isVisible());
    EXPECT_TRUE(s->sprayMachineRight->isVisible());
    const std::vector<std::string> logs = logLines();
    EXPECT_EQ(logs, (std::vector<std::string>{"car color 7", "ColorScene::paintColorSelected 7"}));
    // The events were cleared just before the tap, so the first one marks the frame of the pick.
    // The list is compared in order: both sounds come ahead of the log lines, all within that one
    // frame.
    EXPECT_EQ(briefsAt(events.front().find("frame")->asNumber()),
              (std::vector<std::string>{"effect " + std::string(kSparkle), "effect Sounds/bigstars.mp3",
                                        "log car color 7", "log ColorScene::paintColorSelected 7"}));
    EXPECT_EQ(emitters(), 5);
    // The new lamps and clouds of colour 7, the clouds puffing at the nozzles.
    ASSERT_EQ(run("frames 1\n"), "");
    EXPECT_EQ(s->sliderLeft->texturePath(), "colors car/saliders/7.png");
    EXPECT_EQ(s->sliderRight->texturePath(), "colors car/saliders/7.png");
    EXPECT_TRUE(s->sliderRight->isFlippedX());
    EXPECT_EQ(s->sliderLeft->getScale(), 0.5f);
    EXPECT_EQ(s->cloudLeft->texturePath(), "colors car/color spary/7.png");
    EXPECT_EQ(s->cloudLeft->getPosition(), gb::Vec2(392.803f, 124.000015f));
    EXPECT_EQ(s->cloudRight->getPosition(), gb::Vec2(-220.71817f, 123.999985f));
    EXPECT_TRUE(s->cloudRight->isFlippedX());
    EXPECT_EQ(s->cloudLeft->getNumberOfRunningActions(), 1u);
    for (gb::Sprite* arm : {s->sprayArmLeft, s->sprayArmRight}) {
        int sliders = 0, clouds = 0;
        for (const auto& c : arm->getChildren()) {
            // rfind with position 0 matches at the start of the name alone, a prefix test that
            // takes sliderLeft and sliderRight alike. Counting children shows that the lamp of the
            // former colour was removed and not merely covered.
            sliders += c->getName().rfind("slider", 0) == 0;
            clouds += c->getName().rfind("cloud", 0) == 0;
        }
        EXPECT_EQ(sliders, 1) << "the old lamp is gone";
        EXPECT_EQ(clouds, 1);
    }
    // The paint job: the dot outside the tree, the recoloured car where the body stands.
    ASSERT_NE(s->carPaintMask, nullptr);
    EXPECT_EQ(s->carPaintMask->getLocalZOrder(), 3);
    EXPECT_EQ(s->recolouredCar->texturePath(), "colors car/car1/7.png");
    EXPECT_EQ(s->recolouredCar->getPosition(), s->carBody->getPosition());
    EXPECT_EQ(s->paintDot->texturePath(), "dot.png");
    EXPECT_EQ(s->paintDot->getParent(), nullptr);

    // Neither the lists nor the colour come back.
    MaskLayer* mask = s->carPaintMask;
    tap(kColourButton);
    EXPECT_FALSE(s->pickerPanel->isVisible());
    // With the panel forced open, its being hidden can no longer be why the next bottle is
    // refused.
    s->pickerPanel->setVisible(true);
    tap(centreOf(s->colourBottles[1]));
    EXPECT_EQ(ColorScene::paintColorSelected, 7);
    EXPECT_EQ(s->carPaintMask, mask);
}

// Samples the spray run at fixed frames counted from the pick: arm angles early on, machine
// positions at 50 and 55 seconds, and the frame on either side of the sticker button's release.
TEST_F(ColorSceneTest, TheSprayRunTakesFiftySecondsAndOpensTheStickersAtFiftyFive) {
    enter();
    pickColour(2);
    ColorScene* s = station();
    // The last log event comes from the pick itself, so its frame is the zero point of the
    // timetable, unaffected by the frames that the helpers ran afterwards.
    const double picked = eventsOf("log").back().find("frame")->asNumber();
    // Arms swing down and up about their anchors; the machines crawl in.
    runTo(picked + 90);
    // Left and right turn by opposite angles because the machines are mirrored: -5 and 5 after 1.5
    // seconds, 60 and -60 after 4.5.
    EXPECT_NEAR(s->sprayArmLeft->getRotation(), -5, 1e-3);
    EXPECT_NEAR(s->sprayArmRight->getRotation(), 5, 1e-3);
    runTo(picked + 270);
    EXPECT_NEAR(s->sprayArmLeft->getRotation(), 60, 1e-3);
    EXPECT_NEAR(s->sprayArmRight->getRotation(), -60, 1e-3);
    runTo(picked + 50 * 60);
    EXPECT_EQ(s->sprayMachineLeft->getPosition(), gb::Vec2(80, 494));
    EXPECT_EQ(s->sprayMachineRight->getPosition(), gb::Vec2(780, 494));
    runTo(picked + kRunFrames - 1);
    // One frame early, at 3299, the button must still be off; at 3300 it must be on. Together the
    // two checks fix the release to a single frame.
    EXPECT_FALSE(s->stickerButton->isEnabled());
    runTo(picked + kRunFrames);
    EXPECT_EQ(s->sprayMachineLeft->getPosition(), gb::Vec2(-700, 494));
    EXPECT_EQ(s->sprayMachineRight->getPosition(), gb::Vec2(1600, 494));
    EXPECT_TRUE(s->stickerButton->isEnabled());
    EXPECT_EQ(s->stickerButton->getNumberOfRunningActions(), 1u);
    // Twice the five seen right after the pick: the end of the run has its own burst.
    EXPECT_EQ(emitters(), 10);
    // The arms go on swinging off screen.
    EXPECT_EQ(s->sprayArmLeft->getNumberOfRunningActions(), 1u);
}

// The dot follows the spray points every frame and is stamped only over the car's box; over
// the whole run the car ends painted where it is opaque.
TEST_F(ColorSceneTest, PaintBuildsUpOnlyOverTheCarUntilItIsFullyPainted) {
    struct Case {
        int car, colour;
    } const cases[] = {{1, 5}, {3, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        enter(c.car);
        pickColour(c.colour);
        const double picked = eventsOf("log").back().find("frame")->asNumber();
        ColorScene* s = station();
        const gb::Rect box = s->carBody->getBoundingBox();
        // Both arms start level and swing up first: their points stay above the car.
        ASSERT_EQ(run("frames 20\n"), "");
        const std::vector<std::uint8_t> early = maskAlpha();
        EXPECT_TRUE(std::all_of(early.begin(), early.end(), [](std::uint8_t a) { return a == 255; }))
            << "nothing painted while the spray points are off the car";
        EXPECT_FALSE(box.containsPoint(s->paintDot->getPosition()));
        // After a frame the dot rests at the right arm's spray point, 400 to the left of the gun
        // in the arm's own space, so it turns with the arm.
        EXPECT_EQ(s->paintDot->getPosition(),
                  s->sprayArmRight->convertToWorldSpace(s->sprayGunRight->getPosition() + gb::Vec2(-400, 0)));

        std::vector<double> shares;
        // Shares are taken at about 10, 25, 40 and 50 seconds. The first three must rise strictly,
        // while the last is held to a floor, so a car already full at 40 seconds still passes.
        for (int seconds : {10, 15, 15, 10}) {
            ASSERT_EQ(run("wait " + std::to_string(seconds) + "\n"), "");
            shares.push_back(paintedShare());
        }
        EXPECT_GT(shares[0], 0.05) << "painting shows by 10 s";
        EXPECT_LT(shares[0], shares[1]);
        EXPECT_LT(shares[1], shares[2]);
        EXPECT_GE(shares[3], 0.995) << "fully painted at 50 s";
        // On screen, with the machines gone: the car in its new colour.
        runTo(picked + kRunFrames - 1);
        // Compares the real screen with the recoloured picture, which the mask's alpha alone
        // cannot show: the mask could be erased correctly and the car still be covered or drawn in
        // the wrong place.
        EXPECT_GE(shownShare(), 0.99);

        // Erased texels lie within a dot's radius of the car's box, nowhere else.
        const std::vector<std::uint8_t> alpha = maskAlpha();
        // A dot centred on the box's edge reaches half its width beyond it; the extra 1 allows for
        // rounding to whole texels.
        const float r = s->paintDot->getContentSize().width / 2 + 1;
        int outside = 0;
        for (int y = 0; y < 640; ++y)
            for (int x = 0; x < 960; ++x) {
                const bool near = x >= box.origin.x - r && x <= box.origin.x + box.size.width + r &&
                                  y >= box.origin.y - r && y <= box.origin.y + box.size.height + r;
                outside += !near && alpha[std::size_t(y * 960 + x)] != 255;
            }
        EXPECT_EQ(outside, 0);
    }
}

// Tries the sticker button before the run has ended and a thumbnail before its list opens, both
// without effect, then picks three stickers in a row from the open list.
TEST_F(ColorSceneTest, StickerAfterStickerTheValueFollowsAndNextShows) {
    enter(2);
    ColorScene* s = station();
    const gb::Vec2 thumb4 = centreOf(s->stickerThumbs[3]);
    tap(kStickerButton);  // disabled until the painting ends
    EXPECT_FALSE(s->pickerPanel->isVisible());
    pickColour(3);
    ASSERT_EQ(run("frames " + std::to_string(kRunFrames) + "\n"), "");
    tap(thumb4);  // the sticker list is still hidden
    EXPECT_FALSE(s->carSticker->isVisible());

    tap(kStickerButton);
    EXPECT_TRUE(s->pickerPanel->isVisible());
    EXPECT_TRUE(s->stickerList->isVisible());
    EXPECT_FALSE(s->colourList->isVisible());
    EXPECT_EQ(s->stickerButton->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(s->stickerButton->getScale(), 1);
    // Ends on 1, the value SetUp left behind and the picture the hidden sticker began with, so
    // going back to the first sticker is covered as well.
    for (int n : {4, 9, 1}) {
        SCOPED_TRACE(n);
        // Emitters from earlier bursts can still be among the children, so the count is compared
        // with the one before the tap and not with a fixed number.
        const int before = emitters();
        events.clear();
        tap(centreOf(s->stickerThumbs[std::size_t(n - 1)]));
        EXPECT_EQ(ColorScene::StikerSelected, n);
        EXPECT_TRUE(s->carSticker->isVisible());
        EXPECT_EQ(s->carSticker->texturePath(), "stickers/car 2/" + std::to_string(n) + ".png");
        EXPECT_EQ(effectsOf("Sounds/click.mp3"), 1u);
        EXPECT_EQ(emitters(), before + 5);
        EXPECT_TRUE(s->nextButton->isVisible());
        EXPECT_TRUE(s->pickerPanel->isVisible()) << "the list stays for another pick";
    }
    // A colour bottle under the finger now does nothing.
    s->colourList->setVisible(true);
    tap(centreOf(s->colourBottles[0]));
    EXPECT_EQ(ColorScene::paintColorSelected, 3);
}

// Checks that the arrow gives sound alone, that the back key asks the host for its exit dialogue,
// and that a drag across the car leaves no paint. The unchanged pointer shows that the scene was
// not rebuilt.
TEST_F(ColorSceneTest, ArrowBackKeyAndDragsLeaveTheStationAsItIs) {
    enter();
    ColorScene* s = station();
    events.clear();
    tap(kArrow);
    EXPECT_EQ(briefsAt(events.back().find("frame")->asNumber()),
              (std::vector<std::string>{"effect " + std::string(kPop), "effect " + std::string(kSparkle)}));
    ASSERT_EQ(run("back\nframes 1\ndrag 200 300 700 300 1\nframes 1\n"), "");
    EXPECT_EQ(hostCalls("showExitDialogue").size(), 1u);
    EXPECT_TRUE(eventsOf("scene").empty());
    EXPECT_EQ(station(), s);
    EXPECT_EQ(s->carPaintMask, nullptr) << "a finger on the car paints nothing";
}

// A later visit starts unpainted, its machines in the colour picked last; the finale shows
// the picks of this visit.
TEST_F(ColorSceneTest, NextLeadsThroughTheLoadingScreenToTheFinaleInThePickedColour) {
    enter(3);
    pickColour(6);
    ASSERT_EQ(run("frames " + std::to_string(kRunFrames) + "\n"), "");
    tap(kStickerButton);
    // Index 4 is sticker 5, the number expected in the finale's sticker picture.
    tap(centreOf(station()->stickerThumbs[4]));

    events.clear();
    tap(kNext);
    EXPECT_EQ(LoadingScene::sceneNum, 2);
    EXPECT_TRUE(eventsOf("stop-effects").empty());
    ASSERT_EQ(eventsOf("scene").size(), 1u);
    EXPECT_EQ(eventsOf("scene").front().find("name")->asString(), "LoadingScene");
    EXPECT_EQ(eventsOf("scene").front().find("transition")->asString(), "none");
    // The first event of the frame that changes the scene must be the button's sound, so the sound
    // starts before the scene is replaced.
    EXPECT_EQ(briefsAt(eventsOf("scene").front().find("frame")->asNumber()).front(),
              "effect " + std::string(kPop));
    EXPECT_EQ(effectsOf(kSparkle), 1u);
    // The loading screen moves on by itself; 15 seconds are allowed for it, after which the scene
    // chosen by sceneNum 2 has to be running.
    ASSERT_EQ(run("expect-scene LoadingScene\nwait 15\nexpect-scene EndScene\n"), "");
    const EndScene* end = runningLayer<EndScene>();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->paintedCar->texturePath(), "colors car/car3/6.png");
    EXPECT_EQ(end->sticker->texturePath(), "stickers/car 3/5.png");

    enter(3);
    ColorScene* again = station();
    // Separates the two kinds of state: paintStarted and the mask belong to the scene and start
    // over, while the picked colour is static and still reads 6, which the lamp and cloud pictures
    // below show.
    EXPECT_FALSE(again->paintStarted);
    EXPECT_EQ(again->carPaintMask, nullptr);
    EXPECT_TRUE(again->colourButton->isEnabled());
    EXPECT_EQ(again->sliderLeft->texturePath(), "colors car/saliders/6.png");
    EXPECT_EQ(again->cloudRight->texturePath(), "colors car/color spary/6.png");
    EXPECT_FALSE(again->nextButton->isVisible());
}

}  // namespace
