/*
 * Plays the four assembling scenes by scripted commands and checks what the robot, the trays and
 * the three bodies show after a touch. A round goes enter, then for a step waitForStep and
 * tapTarget, with pickWhenOpen after steps 10, 15, 17 and 19, where a tray opens. The picks land
 * in static ints of the scene classes, which outlive a scene, so the fixture puts them back to 1
 * before and after a test. Time is counted in frames, 60 to a second, and several expectations
 * hold for one exact frame.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Car2AssemblingScene.h"
#include "Car3AssemblingScene.h"
#include "Car4AssemblingScene.h"
#include "CarAssemblingScene.h"
#include "CarScratchRemover.h"
#include "GameTest.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ScrollView.h"

namespace {

using gbtest::GameTest;
using Kind = AssemblyStation::TrayKind;

// Counting this effect tells a touch that was taken from one that was ignored: a taken square and
// a picked tray choice add one, an ignored touch adds nothing.
constexpr const char* kClick = "Sounds/click.mp3";
// Indexed by the car number itself, 1 to 4. The empty entry 0 keeps the index free of a minus one,
// as in kSteps and valuesOf.
const char* const kScenes[] = {"", "CarAssemblingScene", "Car2AssemblingScene", "Car3AssemblingScene",
                               "Car4AssemblingScene"};

// Gives "x y" as the tap and drag commands read it. std::to_string writes six decimals, far finer
// than the 100-unit squares and the tray choices need.
std::string at(gb::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// The steps of each car in the order they are played.
const std::vector<int> kSteps[] = {
    {},
    {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23},
    {2, 3, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22},
    {2, 3, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23},
    {2, 3, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22},
};

// One choice for each of the four trays, counted from 1 as itemAt expects.
struct Picks {
    int tyres, backBumper, roofLight, frontBumper;
};

// Returns the address of the static int, so resetPicks can write through it and the tests can read
// it. The car must be 1 to 4: 0 yields a null pointer, and a larger number reads past the tables.
int* valuesOf(int car, Kind kind) {
    int* tyres[] = {nullptr, &CarAssemblingScene::TyresPlaced, &Car2AssemblingScene::TyresPlaced,
                    &Car3AssemblingScene::TyresPlaced, &Car4AssemblingScene::TyresPlaced};
    // BumperPlaced is the back bumper and Bumper1Placed, in the table below, the front one. Mixing
    // them up would still compile, since both are plain ints.
    int* back[] = {nullptr, &CarAssemblingScene::BumperPlaced, &Car2AssemblingScene::BumperPlaced,
                   &Car3AssemblingScene::BumperPlaced, &Car4AssemblingScene::BumperPlaced};
    // RoterPlaced is the roof light's pick.
    int* roof[] = {nullptr, &CarAssemblingScene::RoterPlaced, &Car2AssemblingScene::RoterPlaced,
                   &Car3AssemblingScene::RoterPlaced, &Car4AssemblingScene::RoterPlaced};
    int* front[] = {nullptr, &CarAssemblingScene::Bumper1Placed, &Car2AssemblingScene::Bumper1Placed,
                    &Car3AssemblingScene::Bumper1Placed, &Car4AssemblingScene::Bumper1Placed};
    switch (kind) {
        case Kind::Tyres:
            return tyres[car];
        case Kind::BackBumper:
            return back[car];
        case Kind::RoofLight:
            return roof[car];
        // Stands for FrontBumper, and gives the function a result on every path.
        default:
            return front[car];
    }
}

// The helpers work on the running station through its public members, so a change to targets,
// parts or trays shows up here first.
class AssemblyStationTest : public GameTest {
protected:
    // The picks are reset before the launch, so no scene started by the test can pick up a value
    // left by an earlier test in the same process.
    void SetUp() override {
        GameTest::SetUp();
        resetPicks();
        launch();
    }
    // Leaves the statics at 1 for whatever test runs next in this process.
    void TearDown() override {
        resetPicks();
        GameTest::TearDown();
    }
    // Writes all 16 values, four cars by four kinds. A new tray kind has to be added to this list
    // and to valuesOf.
    static void resetPicks() {
        for (int car = 1; car <= 4; ++car)
            for (Kind k : {Kind::Tyres, Kind::BackBumper, Kind::RoofLight, Kind::FrontBumper})
                *valuesOf(car, k) = 1;
    }

    // The frame after the goto is the station's first.
    void enter(int car) {
        // The selected car is set before the goto, so the number and the scene agree by the time
        // the station is built.
        ASSERT_EQ(
            run("set SelectionScene::carSelected " + std::to_string(car) + "\ngoto " + kScenes[car] + "\n"),
            "");
        ASSERT_NE(station(), nullptr);
    }
    // Looks the layer up on each call, because enter starts a new station. A pointer taken before
    // an enter belongs to the old one and must not be used after it.
    AssemblyStation* station() { return runningLayer<AssemblyStation>(); }

    // Touches arrive in the frame after the command.
    void tap(gb::Vec2 p) { ASSERT_EQ(run("tap " + at(p) + "\nframes 1\n"), ""); }
    // The step number is the index into targets. Steps the car does not have hold null there, so n
    // has to come from kSteps of the car being played.
    void tapTarget(int n) { tap(station()->targets[std::size_t(n)]->getPosition()); }
    // Choices count from 1 and items from 0, so choice 10 is items[9]. The item's position is
    // relative to its parent, and converting it through the parent gives the point where the item
    // stands now, scrolled or not.
    gb::Vec2 itemAt(Kind kind, int choice) {
        const gb::Sprite* s = station()->trays[std::size_t(kind)].items[std::size_t(choice - 1)];
        return s->getParent()->convertToWorldSpace(s->getPosition());
    }
    void pick(Kind kind, int choice) { tap(itemAt(kind, choice)); }

    // Plays every step of the car with these picks, each touch as soon as the station takes it.
    void playAll(int car, const Picks& p) {
        // Steps 10, 15, 17 and 19 are in the lists of all four cars, so every car uses all four
        // picks.
        for (int n : kSteps[car]) {
            waitForStep(n);
            tapTarget(n);
            // The robot stays busy while a tray is open. Without the pick, the next waitForStep
            // would use up its ten seconds and fail.
            if (n == 10) pickWhenOpen(Kind::Tyres, p.tyres);
            if (n == 15) pickWhenOpen(Kind::BackBumper, p.backBumper);
            if (n == 17) pickWhenOpen(Kind::RoofLight, p.roofLight);
            if (n == 19) pickWhenOpen(Kind::FrontBumper, p.frontBumper);
        }
        // The last part lands 2 s after its touch. Three seconds bring the station past that and
        // past the robot's flight off the screen.
        frames(3 * 60);
    }
    // Needs both conditions: after a fitting or a pick the next part shows while the robot is
    // still on its way back, and a touch in that time is dropped. The limit of 600 frames, ten
    // seconds, turns a stuck station into a failure instead of an endless loop.
    void waitForStep(int n) {
        for (int i = 0;
             i < 10 * 60 && (station()->robotBusy || !station()->parts[std::size_t(n)]->isVisible()); ++i)
            frames(1);
        ASSERT_FALSE(station()->robotBusy) << "step " << n;
    }
    void pickWhenOpen(Kind kind, int choice) {
        // A tray opens 3 s after the touch of its step, about 180 frames, so the limit of 600
        // leaves ample room.
        for (int i = 0; i < 10 * 60 && !station()->trays[std::size_t(kind)].isShown(); ++i) frames(1);
        // The frame around the trays is a node of its own and has to appear together with the
        // tray.
        ASSERT_TRUE(station()->trayFrame->isVisible());
        pick(kind, choice);
    }

    // The one part that hangs visible on the arm, 0 when none.
    int partOnArm() {
        int found = 0;
        // The arm has children that are not parts, so each visible child is matched by pointer
        // against the table. The search starts at 2, the first step of every car, and null entries
        // for absent steps match nothing.
        for (const auto& c : station()->robotArm->getChildren())
            if (c->isVisible())
                for (int n = 2; n < AssemblyStation::kSteps; ++n)
                    if (station()->parts[std::size_t(n)] == c.get()) {
                        // EXPECT and not ASSERT, because gtest's fatal assertions return without a
                        // value and so cannot stand in a function that returns int.
                        EXPECT_EQ(found, 0) << "two parts on the arm";
                        found = n;
                    }
        return found;
    }

    // Looks at direct children of the station only. Emitters that have burnt out stay in the list,
    // so the count tells how many fittings there have been, at five each.
    std::vector<const gb::ParticleSystem*> emitters() {
        std::vector<const gb::ParticleSystem*> out;
        for (const auto& c : station()->getChildren())
            if (auto* p = dynamic_cast<const gb::ParticleSystem*>(c.get())) out.push_back(p);
        return out;
    }
};

// Enters the four cars one after another without playing them, so the expectations describe the
// state before any touch: side view, part 2 on the arm, hand shown, trays and Next hidden.
TEST_F(AssemblyStationTest, AFreshStationWaitsForStepTwo) {
    struct Case {
        int car;
        const char* side;
        gb::Vec2 sideAt, hand;
    } const cases[] = {
        {1, "cars/car 1/1.png", {441.12662f, 300.00003f}, {491.8308f, 290}},
        {2, "cars/car 2/1.png", {458.02805f, 274.0001f}, {478.3096f, 250}},
        {3, "cars/car 3/1.png", {429.29556f, 272.00006f}, {468.1691f, 264.00003f}},
        {4, "cars/car 4/1.png", {446.19705f, 268.0001f}, {469.8592f, 243.99998f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        enter(c.car);
        AssemblyStation* s = station();
        EXPECT_EQ(s->sideBody->texturePath(), c.side);
        EXPECT_EQ(s->sideBody->getPosition(), c.sideAt);
        EXPECT_TRUE(s->sideBody->isVisible());
        EXPECT_FALSE(s->backBody->isVisible());
        EXPECT_FALSE(s->frontBody->isVisible());
        EXPECT_TRUE(s->sideLabel->isVisible());
        EXPECT_FALSE(s->backLabel->isVisible());
        EXPECT_FALSE(s->frontLabel->isVisible());
        EXPECT_EQ(partOnArm(), 2);
        EXPECT_EQ(s->hintHand->getPosition(), c.hand);
        EXPECT_TRUE(s->hintHand->isVisible());
        // The robot's home is the same point for the four cars; the body and the hand differ.
        EXPECT_EQ(s->robot->getPosition(), gb::Vec2(84.22531f, 461.99997f));
        EXPECT_FALSE(s->robotBusy);
        EXPECT_FALSE(s->trayFrame->isVisible());
        for (const Tray& t : s->trays) EXPECT_FALSE(t.isShown());
        EXPECT_FALSE(s->nextButton->isVisible());
        EXPECT_EQ(s->backButton->getRotation(), -180);
        // Every step of the car has its part and its 100 x 100 square; the others none.
        for (int n = 0; n < AssemblyStation::kSteps; ++n) {
            // The list of steps decides which slots must be filled. Steps 11 and 18 are absent
            // from every car, 8 from cars 2, 3 and 4, and 23 from cars 2 and 4.
            const bool has = std::count(kSteps[c.car].begin(), kSteps[c.car].end(), n) > 0;
            // Fatal, because the lines below use the target and would crash on a null one.
            ASSERT_EQ(s->parts[std::size_t(n)] != nullptr, has) << n;
            ASSERT_EQ(s->targets[std::size_t(n)] != nullptr, has) << n;
            if (!has) continue;
            const gb::Rect box = s->targets[std::size_t(n)]->getBoundingBox();
            EXPECT_NEAR(box.size.width, 100, 1e-3);
            EXPECT_NEAR(box.size.height, 100, 1e-3);
        }
    }
    EXPECT_EQ(hostCalls("showAddBanner").size(), 5u);
}

// The picks differ from tray to tray within a car and from car to car within a tray, so a choice
// stored under the wrong kind or the wrong car is noticed.
TEST_F(AssemblyStationTest, EveryCarPlaysItsStepsInOrderOntoTheRightBodies) {
    struct Case {
        int car;
        Picks picks;
    } const cases[] = {{1, {7, 3, 5, 9}}, {2, {4, 10, 2, 6}}, {3, {2, 8, 10, 1}}, {4, {10, 5, 7, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        // Drops the clicks of the car before, so that the count further down covers this car
        // alone.
        events.clear();
        enter(c.car);
        AssemblyStation* s = station();
        const std::vector<int>& steps = kSteps[c.car];
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const int n = steps[i];
            waitForStep(n);
            EXPECT_EQ(partOnArm(), n);
            EXPECT_EQ(s->hintHand->getPosition(), s->targets[std::size_t(n)]->getPosition());
            tapTarget(n);
            // At 2 s the part is on its view's body.
            frames(120);
            // Steps up to 10 go on the side view, 12 to 17 on the back, 19 and later on the front.
            // The roof light of step 17 is on the back body at this moment and moves to the front
            // after its pick.
            gb::Sprite* body = n <= 10 ? s->sideBody : n <= 17 ? s->backBody : s->frontBody;
            EXPECT_EQ(s->parts[std::size_t(n)]->getParent(), body) << n;
            // Next appears when the last part lands, 2 s after the touch, without waiting for the
            // rest of the cycle.
            EXPECT_EQ(s->nextButton->isVisible(), i + 1 == steps.size()) << n;
            // The picks come after the checks, because the tray opens a second later than the part
            // lands.
            if (n == 10) pickWhenOpen(Kind::Tyres, c.picks.tyres);
            if (n == 15) pickWhenOpen(Kind::BackBumper, c.picks.backBumper);
            if (n == 17) pickWhenOpen(Kind::RoofLight, c.picks.roofLight);
            if (n == 19) pickWhenOpen(Kind::FrontBumper, c.picks.frontBumper);
        }
        frames(3 * 60);
        EXPECT_TRUE(s->frontBody->isVisible());
        EXPECT_TRUE(s->frontLabel->isVisible());
        EXPECT_FALSE(s->hintHand->isVisible());
        // Still busy is the right end state: with no part left to fit, the robot does not come
        // home and the flag is not cleared.
        EXPECT_TRUE(s->robotBusy);
        EXPECT_EQ(partOnArm(), 0);
        // Five emitters a fitted part.
        EXPECT_EQ(emitters().size(), 5 * steps.size());
        // One click for a step and one for a pick: car 1 gives 20 + 4 = 24, car 2 gives 18 + 4 =
        // 22.
        EXPECT_EQ(effectsOf(kClick), steps.size() + 4);
        // The picks are this car's own.
        EXPECT_EQ(*valuesOf(c.car, Kind::Tyres), c.picks.tyres);
        EXPECT_EQ(*valuesOf(c.car, Kind::BackBumper), c.picks.backBumper);
        EXPECT_EQ(*valuesOf(c.car, Kind::RoofLight), c.picks.roofLight);
        EXPECT_EQ(*valuesOf(c.car, Kind::FrontBumper), c.picks.frontBumper);
        // Holds because the picks go back to 1 at the end of each round; otherwise the car played
        // before would still show its own choice.
        for (int other = 1; other <= 4; ++other) {
            if (other == c.car) continue;
            EXPECT_EQ(*valuesOf(other, Kind::Tyres), 1) << other;
        }
        resetPicks();
    }
}

// Uses one set of picks for all cars, so the number at the end of a picture's path shows which
// tray it came from: 7 tyres, 3 back bumper, 5 roof light, 9 front bumper.
TEST_F(AssemblyStationTest, PartsLandWhereTheLayoutPutsThem) {
    // Car, step: the body, the place and the z after the fitting, with picks (7, 3, 5, 9).
    struct Case {
        int car, step;
        const char* body;
        gb::Vec2 pos;
        // Draw order among the body's children: a negative value puts the part behind the body.
        int z;
        const char* picture;
    } const cases[] = {
        {1, 2, "sideBody", {466.47888f, 128}, 4, "cars/car 1/2.png"},
        {1, 8, "sideBody", {390.42245f, 120}, 5, "cars/car 1/8.png"},
        {1, 9, "sideBody", {606.7605f, 42}, 2, "cars/car 1/tyres/7.png"},
        {1, 10, "sideBody", {143.66193f, 42}, 3, "cars/car 1/tyres/7.png"},
        {1, 15, "backBody", {231.5492f, -1.999985f}, 3, "cars/car 1/back 1/back bumpers/3.png"},
        // The roof light went along to the front view.
        {1, 17, "frontBody", {243.38019f, 178}, 3, "cars/car 1/front/roters/5.png"},
        {1, 19, "frontBody", {243.38025f, -22}, 3, "bumpers/bumpers 1/9.png"},
        {1, 23, "frontBody", {243.38025f, 140}, 3, "cars/car 1/front/6.png"},
        {2, 7, "sideBody", {584.22546f, 156}, 5, "cars/car 2/7.png"},
        {2, 9, "sideBody", {188.73248f, 29.999985f}, 2, "cars/car 1/tyres/7.png"},
        // Car 2's bumper moves once its design is chosen.
        {2, 19, "frontBody", {236.61969f, -20.000015f}, 3, "bumpers/bumpers 2/9.png"},
        {2, 22, "frontBody", {236.61966f, 132}, 3, "cars/car 2/front/5.png"},
        {3, 13, "backBody", {371.83093f, 124.000015f}, 3, "cars/car 1/back 1/3.png"},
        // Car 3's bumper is behind the body.
        {3, 19, "frontBody", {245.07037f, -15.999985f}, -4, "bumpers/bumpers 3/9.png"},
        {3, 23, "frontBody", {243.38025f, 140}, 3, "cars/car 1/front/6.png"},
        {4, 7, "sideBody", {728.4507f, 32}, 5, "cars/car 4/7.png"},
        {4, 10, "sideBody", {121.690094f, 50}, 3, "cars/car 4/tyres/7.png"},
        {4, 20, "frontBody", {417.46478f, 39.999985f}, 3, "cars/car 4/front/3.png"},
    };
    // The car now standing finished. Cases are grouped by car, so a car is played once and its
    // later cases only look; a case out of its group would replay the whole car.
    int played = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.car) + "/" + std::to_string(c.step));
        if (played != c.car) {
            enter(c.car);
            playAll(c.car, {7, 3, 5, 9});
            played = c.car;
        }
        const gb::Sprite* part = station()->parts[std::size_t(c.step)];
        // Compared by name, because the table is written before any station and its nodes exist.
        EXPECT_EQ(part->getParent()->getName(), c.body);
        EXPECT_EQ(part->getPosition(), c.pos);
        EXPECT_EQ(part->getLocalZOrder(), c.z);
        EXPECT_EQ(part->texturePath(), c.picture);
        // A part leaves the arm while the arm is tilted by 30 degrees, so this shows that the tilt
        // did not come along.
        EXPECT_EQ(part->getRotation(), 0);
    }
    // Car 4 was played last, so this is the place of its front body.
    EXPECT_EQ(station()->frontBody->getPosition(), gb::Vec2(415.77444f, 328));
    resetPicks();
}

// The cycle takes 4 s: one to fly to the square, one to lower the arm, one to leave the screen and
// one to come home. The checks sit on the frames where one phase gives way to the next.
TEST_F(AssemblyStationTest, TheFittingCycleRunsOnTime) {
    enter(2);
    AssemblyStation* s = station();
    // Frame 0 is the touch's.
    tapTarget(2);
    EXPECT_TRUE(s->robotBusy);
    EXPECT_FALSE(s->hintHand->isVisible());
    EXPECT_EQ(effectsOf(kClick), 1u);
    frames(60);  // 1 s: over the square, the arm still level
    // The robot stops 200 left of the square, here at 478.3096 - 200 = 278.3096.
    EXPECT_NEAR(s->robot->getPositionX(), 478.3096f - 200, 1e-3);
    EXPECT_EQ(s->robotArm->getRotation(), 0);
    frames(59);  // 1.98 s: the arm is nearly down, the part still on it
    EXPECT_EQ(s->parts[2]->getParent(), s->robotArm);
    frames(1);  // 2 s: the part snaps on with fireworks
    EXPECT_NEAR(s->robotArm->getRotation(), 30, 1e-3);
    EXPECT_EQ(s->parts[2]->getParent(), s->sideBody);
    EXPECT_EQ(emitters().size(), 5u);
    EXPECT_EQ(effectsOf("Sounds/bigstars.mp3"), 1u);
    // The next part stays hidden until the robot is off screen, so the player does not see it
    // appear on the arm.
    EXPECT_FALSE(s->parts[3]->isVisible());
    frames(60);  // 3 s: the robot is off screen and the next part hangs on the arm
    EXPECT_NEAR(s->robot->getPositionX(), -284.2253f, 1e-3);
    EXPECT_TRUE(s->parts[3]->isVisible());
    EXPECT_TRUE(s->hintHand->isVisible());
    EXPECT_EQ(s->hintHand->getPosition(), gb::Vec2(816.33777f, 280));
    // The part and the hand are back a second before the robot takes touches, so a visible part
    // alone does not mean ready.
    EXPECT_TRUE(s->robotBusy);
    frames(60);  // 4 s: home, ready
    EXPECT_EQ(s->robot->getPosition(), gb::Vec2(84.22531f, 461.99997f));
    EXPECT_EQ(s->robotArm->getRotation(), 0);
    EXPECT_FALSE(s->robotBusy);
}

TEST_F(AssemblyStationTest, TouchesTheStationCannotTakeAreIgnored) {
    enter(1);
    AssemblyStation* s = station();
    // A later step's square, and a hidden tray's choice: nothing.
    tapTarget(3);
    pick(Kind::Tyres, 2);
    EXPECT_FALSE(s->robotBusy);
    // An ignored touch is silent as well as without effect.
    EXPECT_EQ(effectsOf(kClick), 0u);

    tapTarget(2);
    frames(30);
    tapTarget(2);  // the accepted square again, mid-cycle
    // Lands on 3 s after the first touch: 30 frames, one for the second tap, then 180 - 31 = 149
    // more.
    frames(3 * 60 - 31);
    EXPECT_TRUE(s->parts[3]->isVisible());
    tapTarget(3);  // at 3 s the robot is still coming back
    EXPECT_TRUE(s->robotBusy);
    // The early touch is not stored either; otherwise step 3 would start by itself when the robot
    // is home.
    EXPECT_FALSE(s->targetTapped[3]);
    EXPECT_EQ(effectsOf(kClick), 1u);
    // The early tap took frame 181, so this ends at frame 241, just past the robot's return at
    // 240.
    frames(60);
    tapTarget(3);  // home: taken
    EXPECT_TRUE(s->targetTapped[3]);
    EXPECT_EQ(effectsOf(kClick), 2u);
    EXPECT_EQ(eventsOf("missing-asset").size(), 0u);
}

TEST_F(AssemblyStationTest, TraysPickOnTheFirstTouchAndThePhasesFollow) {
    enter(1);
    AssemblyStation* s = station();
    for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        waitForStep(n);
        tapTarget(n);
    }
    // One frame short of 3 s after the touch of step 10, to pin the frame in which the tray opens.
    frames(3 * 60 - 1);
    EXPECT_FALSE(s->tyreTray->isVisible());
    frames(1);
    // 3 s after the touch the tyre tray is open; the robot waits off screen.
    EXPECT_TRUE(s->tyreTray->isVisible());
    EXPECT_TRUE(s->trayFrame->isVisible());
    EXPECT_TRUE(s->robotBusy);
    // A choice scrolled above the viewport still counts where it stands, and a drag that
    // starts on a choice picks it at once.
    const gb::Vec2 ten = itemAt(Kind::Tyres, 10);
    // Guards the test itself: if choice 10 were inside the viewport, the drag below would prove
    // nothing about scrolled choices.
    ASSERT_FALSE(s->tyreTray->viewportContains(ten));
    ASSERT_EQ(run("drag " + at(ten) + " " + at(ten - gb::Vec2(0, 300)) + " 0.5\nframes 1\n"), "");
    EXPECT_EQ(CarAssemblingScene::TyresPlaced, 10);
    // Picked in the frame the finger came down.
    double downFrame = -1;
    // Earlier touches are in the events too. The loop overwrites the value, so the last one, the
    // drag's, remains.
    for (const gb::Json& e : eventsOf("touch"))
        if (e.find("phase")->asString() == "began") downFrame = e.find("frame")->asNumber();
    // The same frame means that the pick was made on touch down, not on release after the drag.
    EXPECT_EQ(eventsOf("effect").back().find("frame")->asNumber(), downFrame);
    EXPECT_FALSE(s->tyreTray->isVisible());
    EXPECT_FALSE(s->trayFrame->isVisible());
    // One pick dresses both tyres, the parts of steps 9 and 10.
    EXPECT_EQ(s->parts[9]->texturePath(), "cars/car 1/tyres/10.png");
    EXPECT_EQ(s->parts[10]->texturePath(), "cars/car 1/tyres/10.png");
    // The back view a second after the pick; the drag took half of it.
    EXPECT_TRUE(s->sideBody->isVisible());
    frames(30);
    EXPECT_FALSE(s->sideBody->isVisible());
    EXPECT_TRUE(s->backBody->isVisible());
    EXPECT_TRUE(s->backLabel->isVisible());
    EXPECT_FALSE(s->sideLabel->isVisible());
    EXPECT_EQ(partOnArm(), 12);

    for (int n : {12, 13, 14, 15}) {
        waitForStep(n);
        tapTarget(n);
    }
    pickWhenOpen(Kind::BackBumper, 4);
    // The next part at once, the robot a second later.
    EXPECT_EQ(partOnArm(), 16);
    // Busy although part 16 already hangs there, so a touch right after the pick would still be
    // dropped.
    EXPECT_TRUE(s->robotBusy);
    EXPECT_EQ(CarAssemblingScene::BumperPlaced, 4);
    for (int n : {16, 17}) {
        waitForStep(n);
        tapTarget(n);
    }
    pickWhenOpen(Kind::RoofLight, 6);
    // The view changes a second after the roof light's pick, as it did after the tyres.
    frames(60);
    EXPECT_TRUE(s->frontBody->isVisible());
    EXPECT_FALSE(s->backBody->isVisible());
    EXPECT_TRUE(s->frontLabel->isVisible());
    EXPECT_FALSE(s->backLabel->isVisible());
    // The roof light is the one part seen from two sides: it changes its body and swaps its
    // picture for the front version of the same design.
    EXPECT_EQ(s->parts[17]->getParent(), s->frontBody);
    EXPECT_EQ(s->parts[17]->texturePath(), "cars/car 1/front/roters/6.png");
    EXPECT_EQ(partOnArm(), 19);
    EXPECT_EQ(CarAssemblingScene::RoterPlaced, 6);
    // The front bumper has not been picked yet. Its 1 next to the back bumper's 4 shows that the
    // two are kept apart.
    EXPECT_EQ(CarAssemblingScene::Bumper1Placed, 1);
}

TEST_F(AssemblyStationTest, ButtonsLeaveAtAnyTimeAndAComebackStartsAgain) {
    struct Case {
        bool next;
        // Zero means that no square is touched at all; 90 leaves the station 1.5 s into a fitting,
        // while the arm is coming down.
        int framesIntoStep2;
        const char* to;
    } const cases[] = {{false, 90, "SelectionScene"}, {false, 0, "SelectionScene"}, {true, 0, "EngineScene"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        enter(3);
        // Next is hidden until the last part is on. Showing it directly saves playing the whole
        // car.
        if (c.next) station()->nextButton->setVisible(true);
        if (c.framesIntoStep2) {
            tapTarget(2);
            frames(c.framesIntoStep2);
        }
        // Makes the first event left the one caused by the tap, which gives its frame number
        // below.
        events.clear();
        tap(c.next ? gb::Vec2(860.63995f, 570.3299f) : gb::Vec2(100.19997f, 570.3299f));
        std::vector<std::string> got = briefsAt(events.front().find("frame")->asNumber());
        // The scene being entered may add events in the same frame, so two are kept. The min stops
        // resize from padding a shorter list with empty strings.
        got.resize(std::min<std::size_t>(got.size(), 2));
        // The order matters: a click played before the stop would be silenced by it.
        EXPECT_EQ(got, (std::vector<std::string>{"stop-effects", "effect Sounds/click.mp3"}));
        const gb::Json scene = eventsOf("scene").back();
        EXPECT_EQ(scene.find("name")->asString(), c.to);
        EXPECT_EQ(scene.find("duration")->asNumber(), 0.5);
        // The fade lasts 0.5 s, 30 frames, so 40 are enough to see it finished.
        ASSERT_EQ(run("frames 40\nexpect-scene " + std::string(c.to) + "\n"), "");
    }
    enter(3);
    EXPECT_EQ(partOnArm(), 2);
    EXPECT_FALSE(station()->targetTapped[2]);
}

// The back key and the pause both fall between 1 s and 2 s of the fitting, while the arm is coming
// down with the part. waitForStep is used instead of a fixed frame count, so the test does not
// depend on how the pause is timed.
TEST_F(AssemblyStationTest, BackKeyAndBackgroundMidFittingLoseNothing) {
    enter(4);
    tapTarget(2);
    ASSERT_EQ(run("frames 60\nback\nframes 10\nbackground\nframes 5\nforeground\n"), "");
    EXPECT_EQ(hostCalls("showExitDialogue").size(), 1u);
    waitForStep(3);
    EXPECT_EQ(station()->parts[2]->getParent(), station()->sideBody);
    EXPECT_EQ(partOnArm(), 3);
}

TEST_F(AssemblyStationTest, AFinishedStationLeavesNothingRunningBehind) {
    enter(1);
    playAll(1, {2, 2, 2, 2});
    // Car 1 has 20 steps with five emitters each.
    EXPECT_EQ(emitters().size(), 100u);
    frames(10 * 60);
    for (const gb::ParticleSystem* p : emitters()) {
        EXPECT_FALSE(p->isActive()) << p->getName();
        // Inactive means that no more particles are born; a count of 0 means that the last ones
        // have died too. Both are needed for an emitter at rest.
        EXPECT_EQ(p->particleCount(), 0u) << p->getName();
    }
    // An action that repeats for good would still be counted here after ten seconds.
    EXPECT_EQ(station()->robot->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(station()->robotArm->getNumberOfRunningActions(), 0u);
}

TEST_F(AssemblyStationTest, TheFlowLeadsInFromTheScratchStationAndOnToTheEngine) {
    for (int car = 1; car <= 4; ++car) {
        SCOPED_TRACE(car);
        ASSERT_EQ(
            run("set SelectionScene::carSelected " + std::to_string(car) + "\ngoto CarScratchRemover\n"), "");
        // Shown directly, so the seven repairs need not be played for each car.
        runningLayer<CarScratchRemover>()->nextButton->setVisible(true);
        // One frame for the touch to arrive and 30 for the half-second fade.
        ASSERT_EQ(run("tap 890 580\nframes 31\nexpect-scene " + std::string(kScenes[car]) + "\n"), "");
        EXPECT_EQ(station()->sideBody->texturePath(), "cars/car " + std::to_string(car) + "/1.png");
    }
}

}  // namespace
