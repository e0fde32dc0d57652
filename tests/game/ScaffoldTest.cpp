/*
 * Drives the launched game through short text scripts and checks what it recorded: host calls, log
 * lines, sounds, scene changes and node state. launch() comes before anything that needs a running
 * layer, and run() answers with an empty string when the script went through. Progress and car
 * picks are static members of the scene classes; they outlive a test, so a value left behind would
 * reach the tests after it.
 */
#include <set>

#include "Car2AssemblingScene.h"
#include "Car3AssemblingScene.h"
#include "CarPicks.h"
#include "GameTest.h"
#include "MainScene.h"
#include "SceneFlow.h"
#include "engine/scene/ParticleSystem.h"

namespace {

using gbtest::GameTest;

class ScaffoldTest : public GameTest {};

TEST_F(ScaffoldTest, BackKeyAsksForTheExitDialogueEveryTime) {
    for (bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "host without the method" : "host with the method");
        // Both passes count from zero: with the first pass's record still there, the second would
        // find six dialogue calls instead of three.
        sm().reset();
        events.clear();
        launch();
        // The presses fall after frames 3, 4 and 14, so neither a quick repeat nor a longer pause
        // may swallow one. The host-missing line stands first, ahead of the first press.
        const std::string script = std::string(missing ? "host-missing showExitDialogue\n" : "") +
                                   "frames 3\nback\nframes 1\nback\nframes 10\nback\nframes 1\n"
                                   "expect-scene MainScene\n";
        ASSERT_EQ(run(script), "");
        const std::vector<gb::Json> calls = hostCalls("showExitDialogue");
        ASSERT_EQ(calls.size(), 3u);
        // The call is recorded even when the host lacks the method; resolved then reads false, and
        // the log lines come out the same.
        for (const gb::Json& c : calls) EXPECT_EQ(c.find("resolved")->asBool(), !missing);
        EXPECT_EQ(logLines(), std::vector<std::string>(3, "You pressed back button"));
        // The scene carries on untouched: no change, no sound stopped.
        EXPECT_EQ(eventsOf("scene").size(), 1u);
        EXPECT_EQ(eventsOf("stop-effects").size(), 1u);
        EXPECT_TRUE(sm().isAnimating());
    }
}

TEST_F(ScaffoldTest, BackgroundPausesTheMusicAndForegroundResumesIt) {
    launch();
    ASSERT_EQ(run("frames 5\nbackground\n"), "");
    EXPECT_FALSE(sm().isAnimating());
    EXPECT_TRUE(gb::AudioEngine::instance().isMusicPaused());
    // Frames asked for in the background do not advance the counter. The 20 below are dropped, not
    // saved up, so two foreground frames give frozen + 2 and not frozen + 22.
    const std::int64_t frozen = sm().frameCount();
    ASSERT_EQ(run("frames 20\n"), "");
    EXPECT_EQ(sm().frameCount(), frozen);
    ASSERT_EQ(run("foreground\nframes 2\n"), "");
    EXPECT_TRUE(sm().isAnimating());
    EXPECT_FALSE(gb::AudioEngine::instance().isMusicPaused());
    EXPECT_EQ(sm().frameCount(), frozen + 2);
    EXPECT_EQ(eventsOf("music-pause").size(), 1u);
    EXPECT_EQ(eventsOf("music-resume").size(), 1u);
    // Looping effects are the audio engine's business here, not the game's.
    EXPECT_EQ(eventsOf("stop-effects").size(), 1u);
    EXPECT_EQ(eventsOf("effect").size(), 1u);
}

TEST_F(ScaffoldTest, FireworkBurstsPileUpAndTheMembersFollowTheNewest) {
    launch();
    MainScene* layer = runningLayer<MainScene>();
    ASSERT_NE(layer, nullptr);
    layer->showParitcles();
    // Kept before the second burst, because showParitcles() overwrites the member with the new
    // emitter.
    gb::ParticleSystem* first = layer->fireworkGreen;
    layer->showParitcles();
    EXPECT_EQ(effectsOf("Sounds/bigstars.mp3"), 2u);

    const char* files[] = {"Sounds/fW_Green.plist", "Sounds/fW_Red.plist", "Sounds/fW_Yellow.plist",
                           "Sounds/fW_Blue.plist", "Sounds/fW_Blue.plist"};
    const char* names[] = {"fireworkGreen", "fireworkRed", "fireworkYellow", "fireworkBlue", "fireworkBlue2"};
    gb::ParticleSystem* members[] = {layer->fireworkGreen, layer->fireworkRed, layer->fireworkYellow,
                                     layer->fireworkBlue, layer->fireworkBlue2};
    std::vector<gb::ParticleSystem*> emitters;
    // Picks the emitters out from the layer's other children, in child order. All share z order
    // 30, and the older burst comes first.
    for (const auto& c : layer->getChildren())
        if (auto* p = dynamic_cast<gb::ParticleSystem*>(c.get())) emitters.push_back(p);
    ASSERT_EQ(emitters.size(), 10u);
    // i / 5 is the burst and i % 5 the place within it: emitter 7 is the second burst's yellow one
    // and must equal members[2].
    for (std::size_t i = 0; i < emitters.size(); ++i) {
        gb::ParticleSystem* p = emitters[i];
        EXPECT_EQ(p->getName(), names[i % 5]);
        EXPECT_EQ(p->getLocalZOrder(), 30);
        EXPECT_EQ(p->getPosition(), gb::Vec2(480, 320));
        EXPECT_EQ(gb::Driver::dumpNode(*p).find("file")->asString(), files[i % 5]);
        if (i >= 5) {
            EXPECT_EQ(p, members[i - 5]);
        }
    }
    // The first burst's emitter is still a child of the layer, though fireworkGreen now points at
    // the newer one.
    EXPECT_EQ(first, emitters[0]);
}

TEST_F(ScaffoldTest, ChangetextureSwapsTheWholePictureAndKeepsTheRest) {
    launch();
    ASSERT_EQ(run("frames 10\n"), "");
    MainScene* layer = runningLayer<MainScene>();
    gb::Sprite* s = layer->characterPart3;
    // No frame runs between saving these values and comparing them, so a difference can come from
    // changetexture() alone.
    const gb::Vec2 pos = s->getPosition();
    const gb::Vec2 anchor = s->getAnchorPoint();
    const float rotation = s->getRotation();
    const std::size_t actions = s->getNumberOfRunningActions();

    layer->changetexture(s, "main page/character/4.png");
    EXPECT_EQ(s->texturePath(), "main page/character/4.png");
    EXPECT_EQ(s->getContentSize(), gb::Size(240, 240));
    EXPECT_EQ(s->getPosition(), pos);
    EXPECT_EQ(s->getAnchorPoint(), anchor);
    EXPECT_EQ(s->getScale(), 1.1f);
    EXPECT_EQ(s->getRotation(), rotation);
    // A picture of another size is shown whole, not through the old one's rectangle.
    EXPECT_EQ(s->getTextureRect(), gb::Rect(0, 0, 240, 240));
    EXPECT_EQ(s->getNumberOfRunningActions(), actions);

    // The picture it already shows changes nothing.
    const gb::Json before = gb::Driver::dumpNode(*layer->flashingLight);
    // Passing the sprite its own path must leave the whole dump the same, which covers more than
    // the getters checked above.
    layer->changetexture(layer->flashingLight, layer->flashingLight->texturePath());
    EXPECT_EQ(gb::Driver::dumpNode(*layer->flashingLight).dump(), before.dump());
}

TEST_F(ScaffoldTest, ProgressValuesAreKnownByTheirQualifiedNames) {
    // The comparison is on text, so the order of the names counts as well as the names and
    // starting values.
    const std::string want =
        R"({"SelectionScene::carSelected":1,"LoadingScene::sceneNum":1,"LoadingScene::currentTime":3,)"
        R"("ColorScene::paintColorSelected":1,"ColorScene::StikerSelected":1,"ColorScene::paintColorApplied":false,)"
        R"("CarAssemblingScene::TyresPlaced":1,"CarAssemblingScene::BumperPlaced":1,)"
        R"("CarAssemblingScene::Bumper1Placed":1,"CarAssemblingScene::RoterPlaced":1,)"
        R"("Car2AssemblingScene::TyresPlaced":1,"Car2AssemblingScene::BumperPlaced":1,)"
        R"("Car2AssemblingScene::Bumper1Placed":1,"Car2AssemblingScene::RoterPlaced":1,)"
        R"("Car3AssemblingScene::TyresPlaced":1,"Car3AssemblingScene::BumperPlaced":1,)"
        R"("Car3AssemblingScene::Bumper1Placed":1,"Car3AssemblingScene::RoterPlaced":1,)"
        R"("Car4AssemblingScene::TyresPlaced":1,"Car4AssemblingScene::BumperPlaced":1,)"
        R"("Car4AssemblingScene::Bumper1Placed":1,"Car4AssemblingScene::RoterPlaced":1})";
    EXPECT_EQ(gb::ProgressRegistry::values().dump(), want);

    ASSERT_EQ(run("set SelectionScene::carSelected 3\nset Car4AssemblingScene::TyresPlaced 5\n"
                  "set ColorScene::paintColorApplied true\nset LoadingScene::currentTime 1.5\n"),
              "");
    EXPECT_EQ(SelectionScene::carSelected, 3);
    EXPECT_EQ(Car4AssemblingScene::TyresPlaced, 5);
    // The cars share member names, so the class part must decide: setting Car4's tyres leaves the
    // first car's at 1.
    EXPECT_EQ(CarAssemblingScene::TyresPlaced, 1);
    EXPECT_TRUE(ColorScene::paintColorApplied);
    EXPECT_EQ(LoadingScene::currentTime, 1.5f);
    // Static members keep their values until the process ends; a 3 left in carSelected would show
    // up in later tests.
    SelectionScene::carSelected = 1;
    Car4AssemblingScene::TyresPlaced = 1;
    ColorScene::paintColorApplied = false;
}

// The scenes build picture paths and pick table rows from these values: a script may set only
// what the game itself could.
TEST_F(ScaffoldTest, ProgressValuesKeepToTheGamesRanges) {
    const struct {
        const char* name;
        int min, max;
    } ranges[] = {
        {"SelectionScene::carSelected", 1, 4},         {"LoadingScene::sceneNum", 1, 2},
        {"ColorScene::paintColorSelected", 1, 10},     {"ColorScene::StikerSelected", 1, 10},
        {"CarAssemblingScene::TyresPlaced", 1, 10},    {"Car2AssemblingScene::BumperPlaced", 1, 10},
        {"Car3AssemblingScene::Bumper1Placed", 1, 10}, {"Car4AssemblingScene::RoterPlaced", 1, 10},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.name);
        const std::string before = gb::ProgressRegistry::values().find(r.name)->dump();
        // Just below, just above and far outside: for carSelected that is 0, 5 and 99. A refused
        // value must name the script line and the range, and leave the old value standing.
        for (const int bad : {r.min - 1, r.max + 1, 99}) {
            EXPECT_EQ(run(std::string("set ") + r.name + " " + std::to_string(bad) + "\n"),
                      "run: line 1: " + std::string(r.name) + " is from " + std::to_string(r.min) + " to " +
                          std::to_string(r.max) + "; '" + std::to_string(bad) + "' is not");
            EXPECT_EQ(gb::ProgressRegistry::values().find(r.name)->dump(), before);
        }
        // Both ends are allowed. The minimum goes last because it is 1, the starting value, for
        // all eight rows, so nothing has to be put back.
        for (const int good : {r.max, r.min})
            EXPECT_EQ(run(std::string("set ") + r.name + " " + std::to_string(good) + "\n"), "");
    }
}

TEST_F(ScaffoldTest, ThePicksOfACarAreReadByItsNumber) {
    struct Case {
        int car;
        int* tyres;
        int* backBumper;
        int* roofLight;
        int* frontBumper;
    } const cases[] = {
        {1, &CarAssemblingScene::TyresPlaced, &CarAssemblingScene::BumperPlaced,
         &CarAssemblingScene::RoterPlaced, &CarAssemblingScene::Bumper1Placed},
        {2, &Car2AssemblingScene::TyresPlaced, &Car2AssemblingScene::BumperPlaced,
         &Car2AssemblingScene::RoterPlaced, &Car2AssemblingScene::Bumper1Placed},
        {3, &Car3AssemblingScene::TyresPlaced, &Car3AssemblingScene::BumperPlaced,
         &Car3AssemblingScene::RoterPlaced, &Car3AssemblingScene::Bumper1Placed},
        {4, &Car4AssemblingScene::TyresPlaced, &Car4AssemblingScene::BumperPlaced,
         &Car4AssemblingScene::RoterPlaced, &Car4AssemblingScene::Bumper1Placed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        *c.tyres = 2 + c.car;
        *c.backBumper = 3 + c.car;
        *c.roofLight = 4 + c.car;
        *c.frontBumper = 5 + c.car;
        // The four fields hold different numbers, 5, 6, 7 and 8 for car 3, so two swapped fields
        // would show. The neighbour compared below is c.car % 4 + 1, which takes car 4 round to
        // car 1.
        const CarPicks p = CarPicks::of(c.car);
        EXPECT_EQ(p.tyres, 2 + c.car);
        EXPECT_EQ(p.backBumper, 3 + c.car);
        EXPECT_EQ(p.roofLight, 4 + c.car);
        EXPECT_EQ(p.frontBumper, 5 + c.car);
        // Another car's picks are its own.
        EXPECT_NE(CarPicks::of(c.car % 4 + 1).tyres, p.tyres);
    }
    for (const Case& c : cases) *c.tyres = *c.backBumper = *c.roofLight = *c.frontBumper = 1;
    // Numbers outside 1 to 4 give ones. Car 1's tyres are set to 9 first, so falling back to car
    // 1's picks would fail here.
    for (int outside : {0, 5, -1}) {
        *cases[0].tyres = 9;
        const CarPicks p = CarPicks::of(outside);
        EXPECT_EQ(p.tyres, 1);
        EXPECT_EQ(p.frontBumper, 1);
    }
    *cases[0].tyres = 1;
}

TEST_F(ScaffoldTest, EverySceneChangeHasOneRow) {
    // The key leaves out the target: two rows with the same scene, trigger and when value are a
    // clash even if they lead to different scenes.
    std::set<std::tuple<std::string, SceneFlow::Trigger, int>> seen;
    for (const SceneFlow::Change& c : SceneFlow::table())
        EXPECT_TRUE(seen.emplace(c.from, c.trigger, c.when).second) << c.from << " -> " << c.to;
    // A trigger the table does not know changes nothing.
    launch();
    // go() answers false when no row fits, and the scene count stays at the one from launch.
    EXPECT_FALSE(SceneFlow::go("MainScene", SceneFlow::Trigger::HomeButton));
    EXPECT_EQ(eventsOf("scene").size(), 1u);
}

}  // namespace
