/*
 * Checks the scene where the player picks a car, from its first frame to the fade into the next
 * station. SetUp() enters the scene and runs one frame; the tests then tap points taken from the
 * layout table and read back nodes, sounds and scene changes. Timings count in frames from the
 * pick, at 60 frames a second, so 5 s is pick + 300. Entering the scene again with goto builds new
 * nodes, so pointers must be fetched after it.
 */
#include <string>

#include "GameTest.h"
#include "SelectionScene.h"
#include "engine/scene/Menu.h"

namespace {

using gbtest::GameTest;

class SelectionSceneTest : public GameTest {
protected:
    // The base class goes first, and the stub must be known before a pick can lead to it. The
    // frame that runs here already moves the drifting scenery.
    void SetUp() override {
        GameTest::SetUp();
        // The station after the crane stands in as a bare scene, so only this scene is tested.
        stubScene("CarScratchRemover");
        ASSERT_EQ(run("goto SelectionScene\nframes 1\n"), "");
    }
    SelectionScene* selection() { return runningLayer<SelectionScene>(); }
    static std::string tap(gb::Vec2 p) {
        return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    }
    double frameOf(const std::string& ev, std::size_t i = 0) const {
        return eventsOf(ev).at(i).find("frame")->asNumber();
    }
    // Comparing the whole list checks how often a sound was played as well as when; a sound not
    // played gives an empty list.
    std::vector<double> effectFrames(const std::string& path) const {
        std::vector<double> out;
        for (const gb::Json& e : eventsOf("effect"))
            if (e.find("path")->asString() == path) out.push_back(e.find("frame")->asNumber());
        return out;
    }
    // Car n stands at index n - 1. The pointers belong to the scene running at the time of the
    // call.
    std::vector<gb::ImageButton*> cars() {
        SelectionScene* s = selection();
        return {s->carButton1, s->carButton2, s->carButton3, s->carButton4};
    }
};

TEST_F(SelectionSceneTest, CreationShowsTheBannerLoopsTheBoatAndWaits) {
    const std::vector<std::string> want = {"host showAddBanner", "effect boat.mp3", "scene SelectionScene",
                                           "scene-entered SelectionScene"};
    // The order matters: banner and boat come before the scene event, so the layer has made these
    // calls by the time the change is recorded, all in frame 0.
    EXPECT_EQ(briefsAt(0), want);
    EXPECT_TRUE(eventsOf("effect").at(0).find("loop")->asBool());
    ASSERT_NE(selection(), nullptr);
    EXPECT_TRUE(selection()->isTouchEnabled());
    EXPECT_TRUE(selection()->isBackKeyEnabled());
    for (gb::ImageButton* b : cars()) EXPECT_TRUE(b->isEnabled()) << b->getName();
}

TEST_F(SelectionSceneTest, NodesSitWhereTheSceneryNeedsThem) {
    // Positions are relative to the parent, so the wheels and the hook are placed within the crane
    // and travel with it.
    struct Want {
        const char* name;
        const char* parent;
        int z;
        const char* texture;
        float x, y;
    } nodes[] = {
        {"background", "SelectionScene", 1, "seclection/bg.png", 480, 320},
        {"sky", "SelectionScene", 0, "seclection/sky.png", 480, 320},
        {"skyItem1", "SelectionScene", 0, "last scene 2/1.png", 782.53516f, 578},
        {"skyItem2", "SelectionScene", 0, "last scene 2/2.png", 100.53516f, 518},
        {"skyItem3", "SelectionScene", 0, "last scene 2/3.png", 480, 490},
        {"crane", "SelectionScene", 20, "seclection/crane/crane.png", -270.42255f, 264},
        {"craneWheel1", "crane", 21, "seclection/tire.png", 101.40851f, 18.00003f},
        {"craneWheel2", "crane", 21, "seclection/tire.png", 302.53525f, 18.00003f},
        {"craneHook", "crane", -19, "seclection/crane/1.png", 302.53534f, 288},
        {"train", "SelectionScene", 3, "seclection/train.png", 983.6621f, 416},
        {"boat", "SelectionScene", 4, "seclection/boat.png", 72.67627f, 366},
        {"selectTitle", "SelectionScene", 19, "Select-Your-Car-copy.png", 447.88736f, 482},
        {"arrowButtonRight", "arrowMenu", 0, "carwash/selection scene/button-right.png", 890.63995f,
         520.3299f},
        {"arrowButtonLeft", "arrowMenu", 0, "carwash/selection scene/button-right.png", 70.19997f, 520.3299f},
        {"carButton1", "carMenu", 0, "seclection/cars/1.png", 833.2394f, 236.00006f},
        {"carButton2", "carMenu", 0, "seclection/cars/2.png", 559.4365f, 252},
        {"carButton3", "carMenu", 0, "seclection/cars/3.png", 327.8872f, 223.99998f},
        {"carButton4", "carMenu", 0, "seclection/cars/4.png", 106.47879f, 234},
    };
    // Entered again without running a frame: the exact positions below would not hold for sky,
    // train and boat after the frame in SetUp().
    ASSERT_EQ(run("goto SelectionScene\n"), "");
    for (const Want& w : nodes) {
        gb::Node* n = gb::Driver::findNode(w.name);
        ASSERT_NE(n, nullptr) << w.name;
        EXPECT_EQ(n->getParent()->getName(), w.parent) << w.name;
        EXPECT_EQ(n->getLocalZOrder(), w.z) << w.name;
        EXPECT_EQ(n->texturePath(), w.texture) << w.name;
        EXPECT_EQ(n->getPosition(), gb::Vec2(w.x, w.y)) << w.name;
    }
    for (const char* menu : {"arrowMenu", "carMenu"}) {
        gb::Node* m = gb::Driver::findNode(menu);
        ASSERT_NE(dynamic_cast<gb::Menu*>(m), nullptr) << menu;
        EXPECT_EQ(m->getLocalZOrder(), 10) << menu;
        // With the menus at the origin, the button positions double as scene points, which lets
        // the other tests tap them directly.
        EXPECT_EQ(m->getPosition(), gb::Vec2(0, 0)) << menu;
    }
    EXPECT_TRUE(selection()->train->isFlippedX());
    EXPECT_TRUE(selection()->arrowButtonLeft->isFlippedX());
    EXPECT_FALSE(selection()->arrowButtonRight->isFlippedX());
    EXPECT_EQ(selection()->craneHook->getScale(), 0.9f);
    // The table finds nodes by name and cannot see their order among the children, so it is
    // checked here.
    std::vector<std::string> order;
    for (const auto& c : gb::Driver::findNode("carMenu")->getChildren()) order.push_back(c->getName());
    EXPECT_EQ(order, (std::vector<std::string>{"carButton1", "carButton2", "carButton3", "carButton4"}));
}

TEST_F(SelectionSceneTest, SceneryDriftsAndTheTitlePulses) {
    // After n frames: sky picture 1's x, the train's x, the boat's x, the title's x scale.
    struct At {
        // A row is the start plus the distance covered so far. The sky picture needs 35 s for
        // 882.53516 points, about 25.2 a second, so it stands near 757.3 at frame 60. The title is
        // at 0.8 after 1 s, 0.7 after 2 s and 0.8 again after 5 s, which a pulse that stopped
        // after one round would miss.
        int frame;
        float sky1, train, boat, titleX;
    } at[] = {
        {60, 782.53516f - 882.53516f / 35, 983.6621f - 148.36621f, 72.67627f + 1427.32373f / 30, 0.8f},
        {120, 782.53516f - 2 * 882.53516f / 35, 983.6621f - 2 * 148.36621f, 72.67627f + 2 * 1427.32373f / 30,
         0.7f},
        {300, 782.53516f - 5 * 882.53516f / 35, 983.6621f - 5 * 148.36621f, 72.67627f + 5 * 1427.32373f / 30,
         0.8f},
    };
    ASSERT_EQ(run("goto SelectionScene\n"), "");
    int done = 0;
    for (const At& a : at) {
        ASSERT_EQ(run("frames " + std::to_string(a.frame - done) + "\n"), "");
        done = a.frame;
        SelectionScene* s = selection();
        EXPECT_NEAR(s->skyItem1->getPosition().x, a.sky1, 0.05f) << "frame " << a.frame;
        EXPECT_NEAR(s->train->getPosition().x, a.train, 0.05f) << "frame " << a.frame;
        EXPECT_NEAR(s->boat->getPosition().x, a.boat, 0.05f) << "frame " << a.frame;
        EXPECT_NEAR(s->selectTitle->getScaleX(), a.titleX, 1e-3) << "frame " << a.frame;
    }
}

TEST_F(SelectionSceneTest, APickCarriesThatCarOffWithTheCraneAndLeaves) {
    struct Case {
        // at is the button's place and the point to tap; stop is where the crane must stand 5 s
        // after the pick.
        int car;
        gb::Vec2 at, carryOff, stop, end;
    } cases[] = {
        {1, {833.2394f, 236.00006f}, {1833.2394f, 236.00006f}, {708.1689f, 266}, {1708.1688f, 266}},
        {2, {559.4365f, 252}, {1559.4365f, 252}, {501.97174f, 266}, {1501.9718f, 266}},
        {3, {327.8872f, 223.99998f}, {1627.8872f, 223.99998f}, {239.99995f, 262}, {1540, 262}},
        {4, {106.47879f, 234}, {1606.4788f, 234}, {49.014053f, 262}, {1549.014f, 262}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        sm().reset();
        events.clear();
        // Starts from another car's number, so the check after the tap cannot pass on a value left
        // over.
        SelectionScene::carSelected = c.car == 1 ? 2 : 1;
        ASSERT_EQ(run("goto SelectionScene\nframes 10\n" + tap(c.at) + "frames 1\n"), "");
        SelectionScene* s = selection();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(SelectionScene::carSelected, c.car);
        gb::ImageButton* picked = cars()[std::size_t(c.car - 1)];
        for (gb::ImageButton* b : cars()) EXPECT_FALSE(b->isEnabled()) << b->getName();
        EXPECT_EQ(picked->getLocalZOrder(), 15);
        const std::vector<double> pops = effectFrames("Sounds/bubble_pop-03.mp3");
        ASSERT_EQ(pops.size(), 1u);
        const double pick = pops[0];

        // A second car touched during the sequence does nothing.
        const gb::Vec2 other = cases[c.car % 4].at;
        // c.car % 4 is the next car's index from 0: car 1 tries car 2, and car 4 tries car 1. The
        // one frame run here is also pick + 1, where the machine sound starts.
        ASSERT_EQ(run(tap(other) + "frames 1\n"), "");
        EXPECT_EQ(SelectionScene::carSelected, c.car);
        EXPECT_EQ(effectFrames("Sounds/bubble_pop-03.mp3").size(), 1u);
        // The sequence takes its first step in the frame after the touch.
        EXPECT_EQ(effectFrames("Sounds/machine.mp3"), std::vector<double>{pick + 1});

        // 5 s: the crane stands over the car, the sounds and wheels stop, the hook closes.
        ASSERT_EQ(run("frames " + std::to_string(int(pick) + 300 - int(sm().frameCount())) + "\n"), "");
        EXPECT_NEAR(s->crane->getPosition().x, c.stop.x, 1e-3);
        EXPECT_NEAR(s->crane->getPosition().y, c.stop.y, 1e-3);
        EXPECT_EQ(s->craneHook->texturePath(), "seclection/crane/2.png");
        ASSERT_EQ(eventsOf("stop-effects").size(), 1u);
        EXPECT_EQ(frameOf("stop-effects"), pick + 300);
        EXPECT_EQ(s->craneWheel1->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(s->craneWheel2->getNumberOfRunningActions(), 0u);
        // Up to here the crane alone has moved; the car must still be exactly where it was.
        EXPECT_EQ(picked->getPosition(), c.at);

        // 7 s: the machine again; halfway on, car and crane have moved the same way.
        ASSERT_EQ(run("wait 7\n"), "");
        // The clock now stands at 12 s, 300 + 420 = 720 frames after the pick. The move lasts from
        // 7 s to 17 s, so this is its middle.
        EXPECT_EQ(effectFrames("Sounds/machine.mp3"), (std::vector<double>{pick + 1, pick + 420}));
        // Compares distances, not places, since the two start from different points; a difference
        // would mean the car slips from the crane.
        EXPECT_NEAR(picked->getPosition().x - c.at.x, s->crane->getPosition().x - c.stop.x, 0.05f);
        EXPECT_GT(s->craneWheel1->getNumberOfRunningActions(), 0u);
        EXPECT_TRUE(eventsOf("scene").size() == 1u);

        // 17 s: the sounds stop and the scratch repair station is asked for.
        ASSERT_EQ(run("wait 5\n"), "");
        ASSERT_EQ(eventsOf("scene").size(), 2u);
        const gb::Json scene = eventsOf("scene").back();
        EXPECT_EQ(scene.find("name")->asString(), "CarScratchRemover");
        EXPECT_EQ(scene.find("frame")->asNumber(), pick + 1020);
        EXPECT_EQ(scene.find("transition")->asString(), "fade");
        EXPECT_EQ(scene.find("duration")->asNumber(), 0.5);
        EXPECT_EQ(frameOf("stop-effects", 1), pick + 1020);
        // One second outlasts the half-second fade, so the stub is the running scene by then.
        ASSERT_EQ(run("wait 1\nexpect-scene CarScratchRemover\n"), "");
        EXPECT_EQ(SelectionScene::carSelected, c.car);
    }
}

TEST_F(SelectionSceneTest, ArrowButtonsDoNothingBeforeOrAfterAPick) {
    const std::string arrows =
        tap({890.63995f, 520.3299f}) + "frames 1\n" + tap({70.19997f, 520.3299f}) + "frames 1\n";
    ASSERT_EQ(run(arrows), "");
    EXPECT_TRUE(eventsOf("effect").size() == 1u);  // the boat only
    EXPECT_EQ(SelectionScene::carSelected, 1);
    EXPECT_EQ(selection()->crane->getNumberOfRunningActions(), 0u);
    for (gb::ImageButton* b : cars()) EXPECT_TRUE(b->isEnabled()) << b->getName();

    // Two frames take the sequence past its machine sound at pick + 1, so that sound is already in
    // the count taken next.
    ASSERT_EQ(run(tap({559.4365f, 252}) + "frames 2\n"), "");
    const std::size_t effects = eventsOf("effect").size();
    // Two seconds end well before the stop at 5 s and the next sound at 7 s, so an extra effect
    // could come from the arrows alone.
    ASSERT_EQ(run(arrows + "wait 2\n"), "");
    EXPECT_EQ(eventsOf("effect").size(), effects);
    EXPECT_EQ(SelectionScene::carSelected, 2);
    EXPECT_EQ(eventsOf("scene").size(), 1u);
}

TEST_F(SelectionSceneTest, ComingBackRebuildsTheWaitingSceneAndKeepsThePick) {
    // After 8 s the hook has closed and car 3 is on its way, so the checks below would fail on
    // reused nodes. The pick survives because it is a static member.
    ASSERT_EQ(run(tap({327.8872f, 223.99998f}) + "wait 8\ngoto SelectionScene\nframes 1\n"), "");
    SelectionScene* s = selection();
    EXPECT_EQ(SelectionScene::carSelected, 3);
    for (gb::ImageButton* b : cars()) EXPECT_TRUE(b->isEnabled()) << b->getName();
    EXPECT_EQ(s->carButton3->getPosition(), gb::Vec2(327.8872f, 223.99998f));
    EXPECT_EQ(s->craneHook->texturePath(), "seclection/crane/1.png");
    EXPECT_EQ(s->crane->getPosition(), gb::Vec2(-270.42255f, 264));
}

}  // namespace
