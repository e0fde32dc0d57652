/*
 * Checks how numbered picture paths are built and how a tray of choices is laid out and hit. The
 * tray tests hang a frame sprite in the launched game's running scene, build a tray on it from a
 * layout and a path pattern, and then ask choiceAt() which choice stands at a scene point. Choices
 * count from 1 while items counts from 0, and an answer of 0 means no choice.
 */
#include "GameTest.h"
#include "StationKit.h"
#include "Tray.h"
#include "engine/scene/ScrollView.h"

namespace {

using gbtest::GameTest;

// Numbers fill the %d marks from left to right; other marks such as %s are plain text.
TEST(Numbered, EachMarkTakesTheNextNumber) {
    struct Case {
        const char* pattern;
        std::initializer_list<int> numbers;
        const char* want;
    } const cases[] = {
        {"cars/car %d/tyres/%d.png", {3, 7}, "cars/car 3/tyres/7.png"},
        {"colors car/car%d/%d.png", {4, 10}, "colors car/car4/10.png"},
        {"grid stickers/%d.png", {1}, "grid stickers/1.png"},
        {"back-btn.png", {5}, "back-btn.png"},
        // Marks without a number stay as written, numbers without a mark are dropped.
        {"a %d b %d.png", {1}, "a 1 b %d.png"},
        {"a %d.png", {1, 2}, "a 1.png"},
        // A number that itself reads like a mark is never expanded again.
        {"%d%d", {-1, 20}, "-120"},
        {"%s %n %x/%d.png", {2}, "%s %n %x/2.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(kit::numbered(c.pattern, c.numbers), c.want) << c.pattern;
}

class TrayTest : public GameTest {
protected:
    // A frame in a bare scene, as the stations build theirs.
    gb::Sprite& frame() {
        launch();
        auto f = gb::Sprite::create("cars/car 1/front/roters/grid/grid.png");
        f->setPosition(894.36615f, 298);
        // The scene takes ownership of the sprite, so the reference lasts no longer than the scene
        // keeps it.
        return *sm().getRunningScene()->addChild(std::move(f), 3, "trayFrame");
    }
};

TEST_F(TrayTest, ChoicesStandInOneColumnSpacedByTheirHeightAndTheGap) {
    gb::Sprite& f = frame();
    const gb::Size p = f.getContentSize();
    // The corner flag changes the anchor; the expected positions are the same either way.
    for (bool corner : {false, true}) {
        SCOPED_TRACE(corner ? "by the corner" : "by the centre");
        const TrayLayout layout{
            {p.width + 50, p.height - 150}, {p.width - 100, p.height * 2.5f}, {-17.3f, 80.4f}, 30, corner};
        const Tray tray =
            Tray::build(f, layout, "cars/car 1/grid tyres/%d.png", corner ? "b" : "a", {38.4f, 64});
        ASSERT_EQ(tray.items.size(), 10u);
        EXPECT_FALSE(tray.isShown());
        EXPECT_EQ(tray.view->getViewSize(), gb::Size(p.width + 50, p.height - 150));
        EXPECT_EQ(tray.view->getContentSize(), gb::Size(p.width - 100, p.height * 2.5f));
        // Choice 3 stands at 64 + 126 * 2 = 316 and choice 10 at 1198.
        for (int i = 1; i <= 10; ++i) {
            const gb::Sprite* item = tray.items[std::size_t(i - 1)];
            EXPECT_EQ(item->getName(), std::string(corner ? "b" : "a") + "[" + std::to_string(i) + "]");
            EXPECT_EQ(item->texturePath(), "cars/car 1/grid tyres/" + std::to_string(i) + ".png");
            EXPECT_EQ(item->getTag(), i);
            // 96-point icons with a gap of 30.
            EXPECT_FLOAT_EQ(item->getPositionY(), 64.0f + 126.0f * float(i - 1));
            EXPECT_EQ(item->getAnchorPoint(), corner ? gb::Vec2(0, 0) : gb::Vec2(0.5f, 0.5f));
        }
    }
}

TEST_F(TrayTest, AChoiceIsFoundWhereItStandsAfterScrollingAndOutOfView) {
    gb::Sprite& f = frame();
    const gb::Size p = f.getContentSize();
    const TrayLayout layout{
        {p.width + 50, p.height - 150}, {p.width - 100, p.height * 2.5f}, {-17.3f, 80.4f}, 30};
    Tray tray = Tray::build(f, layout, "cars/car 1/grid tyres/%d.png", "tyreTray", {38.4f, 64});
    // Worked out anew at each call, so it follows the scrolling. The position is the centre
    // because this layout leaves the corner flag out.
    auto centre = [&](int i) {
        const gb::Sprite* s = tray.items[std::size_t(i - 1)];
        return s->getParent()->convertToWorldSpace(s->getPosition());
    };
    EXPECT_EQ(tray.choiceAt(centre(1)), 1);
    EXPECT_EQ(tray.choiceAt(centre(4)), 4);
    // Choice 10 stands far above the viewport and still answers there.
    EXPECT_FALSE(tray.view->viewportContains(centre(10)));
    EXPECT_EQ(tray.choiceAt(centre(10)), 10);
    // Between two choices, and beside the column, nothing.
    const gb::Vec2 between = centre(2) + gb::Vec2(0, 63);
    // 63 is half the spacing of 126. An icon ends 48 from its centre, so the point lies midway in
    // the gap of 30.
    EXPECT_EQ(tray.choiceAt(between), 0);
    const float halfWidth = tray.items[1]->getBoundingBox().size.width * 0.5f;
    EXPECT_EQ(tray.choiceAt(centre(2) + gb::Vec2(halfWidth + 2, 0)), 0);

    const gb::Vec2 before = centre(3);
    tray.view->setContentOffset(tray.view->getContentOffset() + gb::Vec2(0, -200));
    // Scrolling by -200 puts this point 200 further up the column: past choice 4, which ends at
    // 126 + 48 = 174, and short of choice 5, which begins at 252 - 48 = 204.
    EXPECT_EQ(tray.choiceAt(before), 0);
    EXPECT_EQ(tray.choiceAt(centre(3)), 3);
}

}  // namespace
