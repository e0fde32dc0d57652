/*
 * Plays the launched game frame by frame, through scripts and frames(), and compares the title
 * menu with fixed expectations. The fixture launches the game before each test, so a test starts
 * on a running menu with the launch already in the event log. Input goes in as script lines such
 * as "tap 805 338", and results are read from the node tree, the scene manager and that log. The
 * log keeps growing until events.clear(), so a count covers everything since the launch unless the
 * test clears it first.
 */
#include <cmath>

#include "GameTest.h"
#include "MainScene.h"
#include "engine/scene/ParticleSystem.h"

namespace {

using gbtest::GameTest;

// Gives each test a freshly launched game. Tests here rely on the launch having run: the first one
// reads its events as frame 0, and the animation test counts its frames from there.
class MainSceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();
    }
    // Looks the menu up on each call and keeps no pointer, because tests replace the scene: a tap
    // on play leaves it, and the hit area test launches the game again for every case.
    MainScene* menu() { return runningLayer<MainScene>(); }
};

TEST_F(MainSceneTest, LaunchStartsTheMusicTheSirenAndTheBannerBeforeTheScene) {
    // The frame counts in the other tests rest on this rate: 120 frames are the 2 s eye delay, and
    // 60 frames are the 1 s fade.
    EXPECT_EQ(sm().getFrameInterval(), 1.0 / 60.0);
    EXPECT_EQ(sm().getWinSize(), gb::Size(960, 640));
    const std::vector<std::string> want = {
        "host showAddBanner",      "stop-effects",    "music Sounds/bg.mp3",    "music-volume",
        "effect Sounds/siren.mp3", "scene MainScene", "scene-entered MainScene"};
    // The whole list is compared, so an extra, absent or reordered event fails. The order matters
    // for stop-effects and the siren: stopping effects after the siren had started would silence
    // it.
    EXPECT_EQ(briefsAt(0), want);
    EXPECT_EQ(eventsOf("music").at(0).find("loop")->asBool(), true);
    // Compared with a tolerance because 0.08 has no exact binary form; a float holding it differs
    // from the double by a few billionths.
    EXPECT_NEAR(eventsOf("music-volume").at(0).find("value")->asNumber(), 0.08, 1e-6);
    EXPECT_EQ(eventsOf("effect").at(0).find("loop")->asBool(), true);
    EXPECT_EQ(eventsOf("scene").at(0).find("transition")->asString(), "none");
    ASSERT_NE(menu(), nullptr);
    EXPECT_TRUE(menu()->isTouchEnabled());
    EXPECT_TRUE(menu()->isBackKeyEnabled());
}

TEST_F(MainSceneTest, NodesSitWhereTheTitlePictureNeedsThem) {
    struct Want {
        const char* name;
        const char* parent;
        int z;
        const char* texture;
        float x, y;
    } nodes[] = {
        {"background", "MainScene", 0, "main page/bg.png", 480, 320},
        {"carPicture", "MainScene", 1, "main page/car.png", 556.0563f, 174},
        {"flashingLight", "MainScene", 2, "main page/1.png", 439.43652f, 376},
        {"gamesButton", "MainScene", 3, "main page/Games.png", 767.6916f, 246.14684f},
        {"rateButton", "MainScene", 3, "main page/rate-us.png", 858.9589f, 246.14684f},
        {"playButton", "MainScene", 3, "main page/play.png", 805.5873f, 338.8261f},
        {"titleText", "MainScene", 5, "main page/text.png", 720.7235f, 464.67163f},
        {"characterBody", "MainScene", 3, "main page/character/1.png", 116.61975f, 205.99998f},
        {"characterPart4", "characterBody", -3, "main page/character/4.png", 153.80286f, 506},
        {"characterPart5", "characterBody", -3, "main page/character/5.png", 155.49298f, 506},
        {"characterEyesClosed", "characterBody", 4, "main page/character/close-eyes 3.png", 153.80283f, 506},
        {"characterPart3", "characterBody", 2, "main page/character/3.png", 278.8732f, 360},
        {"characterPart2", "characterBody", 2, "main page/character/2.png", 32.11264f, 288},
    };
    // The parent is checked by name along with the z order, since a local z order only ranks a
    // node among the children of the same parent: the -3 of characterPart4 counts within
    // characterBody, not against the background's 0.
    for (const Want& w : nodes) {
        gb::Node* n = gb::Driver::findNode(w.name);
        ASSERT_NE(n, nullptr) << w.name;
        EXPECT_EQ(n->getParent()->getName(), w.parent) << w.name;
        EXPECT_EQ(n->getLocalZOrder(), w.z) << w.name;
        EXPECT_EQ(n->texturePath(), w.texture) << w.name;
        EXPECT_EQ(n->getPosition(), gb::Vec2(w.x, w.y)) << w.name;
    }
    EXPECT_EQ(menu()->titleText->getScale(), 0.7f);
    for (gb::Sprite* arm : {menu()->characterPart3, menu()->characterPart2}) {
        EXPECT_EQ(arm->getAnchorPoint(), gb::Vec2(0.2f, 0.05f));
        EXPECT_EQ(arm->getScale(), 1.1f);
    }
    // Drawn in this order under the body: the still parts behind it, the arms, then the eyes.
    std::vector<std::string> order;
    // Equal z orders leave the order open, so the list also pins the ties: characterPart4 before
    // characterPart5 at -3, and characterPart3 before characterPart2 at 2.
    for (const auto& c : menu()->characterBody->getChildren()) order.push_back(c->getName());
    EXPECT_EQ(order, (std::vector<std::string>{"characterPart4", "characterPart5", "characterPart3",
                                               "characterPart2", "characterEyesClosed"}));
    // There is no sparkle until play is tapped; the play test finds it afterwards.
    EXPECT_EQ(menu()->playSparkle, nullptr);
}

TEST_F(MainSceneTest, AnimationsFollowTheirTimelines) {
    // After n frames: the pulse, the rocking title, the arms, the closed eyes, the light.
    struct At {
        int frame;
        float pulse, title, armA, armB;
        int eyes;
        // The rows are points on straight ramps. The pulse goes from 1.0 to 1.1 in 30 frames and
        // back in 30, so frame 48 is 18 frames down: 1.1 - 0.1 * 18 / 30 = 1.04. The title and the
        // arms turn 0.1 degrees a frame: from -3 at frame 60, characterPart3 reaches -1.8 at frame
        // 72.
        const char* light;
    } at[] = {
        {30, 1.1f, 1, -1.5f, 1.5f, 0, "main page/1.png"},
        {48, 1.04f, -0.8f, -2.4f, 2.4f, 0, "main page/2.png"},
        {60, 1.0f, -2, -3, 3, 0, "main page/2.png"},
        {72, 1.04f, -0.8f, -1.8f, 1.8f, 0, "main page/1.png"},
        {119, 1.00333f, -1.9f, 2.9f, -2.9f, 0, "main page/2.png"},
        // The eyes shut when the 2 s delay ends and open again about 0.3 s later.
        {120, 1.0f, -2, 3, -3, 255, "main page/1.png"},
        {137, 1.05667f, -0.3f, 1.3f, -1.3f, 255, "main page/1.png"},
        {140, 1.06667f, 0.0f, 1.0f, -1.0f, 0, "main page/1.png"},
    };
    int done = 0;
    for (const At& a : at) {
        // Advances by the difference from the previous row, for example 48 - 30 = 18 frames, so
        // the rows must stay in ascending order of frame.
        frames(a.frame - done);
        done = a.frame;
        MainScene* m = menu();
        for (gb::Sprite* b : {m->playButton, m->gamesButton, m->rateButton})
            EXPECT_NEAR(b->getScale(), a.pulse, 1e-3) << "frame " << a.frame << " " << b->getName();
        EXPECT_NEAR(m->titleText->getRotation(), a.title, 1e-3) << "frame " << a.frame;
        EXPECT_NEAR(m->characterPart3->getRotation(), a.armA, 1e-3) << "frame " << a.frame;
        EXPECT_NEAR(m->characterPart2->getRotation(), a.armB, 1e-3) << "frame " << a.frame;
        EXPECT_EQ(m->characterEyesClosed->getOpacity(), a.eyes) << "frame " << a.frame;
        EXPECT_EQ(m->flashingLight->texturePath(), a.light) << "frame " << a.frame;
    }
}

TEST_F(MainSceneTest, PlayCutsTheSirenSparklesAndFadesToTheLoadingScreen) {
    // sceneNum is set to 2 first so that the 1 expected below can only come from the tap. Five
    // frames, the tap and one more frame put its events at frame 6.
    ASSERT_EQ(run("set LoadingScene::sceneNum 2\nframes 5\ntap 805 338\nframes 1\n"), "");
    const std::vector<std::string> want = {"stop-effects", "effect Sounds/bubble_pop-01.mp3",
                                           "host requestNewInterstitial", "scene LoadingScene",
                                           "scene-entered LoadingScene"};
    EXPECT_EQ(briefsAt(6), want);
    EXPECT_EQ(LoadingScene::sceneNum, 1);
    // The launch logged a scene event too, so the last one is the change made by the tap.
    const gb::Json scene = eventsOf("scene").back();
    EXPECT_EQ(scene.find("transition")->asString(), "fade");
    EXPECT_EQ(scene.find("duration")->asNumber(), 1.0);

    // The menu stays under the darkening half with its sparkle.
    gb::Scene* outgoing = sm().getOutgoingScene();
    ASSERT_NE(outgoing, nullptr);
    // Searched for in the outgoing scene, because LoadingScene has already been entered and menu()
    // looks in the running one.
    auto* sparkle = dynamic_cast<gb::ParticleSystem*>(outgoing->findByName("playSparkle"));
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getPosition(), gb::Vec2(805.5873f, 338.8261f));
    EXPECT_EQ(sparkle->getLocalZOrder(), 20);
    EXPECT_EQ(sparkle->getScale(), 0.5f);
    EXPECT_EQ(sparkle->getParent()->getName(), "MainScene");
    EXPECT_EQ(sparkle->texturePath(), "particals/sparkle_star.png");

    // One frame of the fade ran with the tap. After 59 more, 60 in all, the old scene is still
    // held; the next frame releases it and ends the transition.
    ASSERT_EQ(run("frames 59\n"), "");
    EXPECT_NE(sm().getOutgoingScene(), nullptr);
    ASSERT_EQ(run("frames 1\nexpect-scene LoadingScene\n"), "");
    EXPECT_EQ(sm().getOutgoingScene(), nullptr);
    EXPECT_FALSE(sm().isTransitionRunning());
}

TEST_F(MainSceneTest, StoreButtonsOpenTheirPagesAndLeaveTheSoundsRunning) {
    struct Case {
        const char* button;
        float x, y;
        const char* url;
    } cases[] = {
        {"gamesButton", 767, 246, GEARBAY_DEVELOPER_URL},
        {"rateButton", 859, 246, GEARBAY_APP_URL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        events.clear();
        host = nullptr;
        // A new host for each button starts its call count at zero and has openURL again, which
        // the end of the previous round took away.
        auto scripted = std::make_unique<gb::ScriptedHost>(GameHost::description());
        // The raw pointer is taken before the move, which leaves scripted empty. The bridge owns
        // the host from then on, and the test only reads through host.
        host = scripted.get();
        gb::HostBridge::setBackend(std::move(scripted));
        const std::string tap = "tap " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
        // The second tap, 20 frames after the first, shows that the button still works once used
        // and that the menu stayed.
        ASSERT_EQ(run(tap + "frames 20\n" + tap + "frames 20\nexpect-scene MainScene\n"), "");
        const std::vector<gb::Json> opened = hostCalls("openURL");
        ASSERT_EQ(opened.size(), 2u);
        for (const gb::Json& o : opened) {
            EXPECT_TRUE(o.find("resolved")->asBool());
            // The arguments are compared as JSON text: an array holding the quoted URL and nothing
            // else.
            EXPECT_EQ(o.find("args")->dump(), "[" + gb::Json::quote(c.url) + "]");
        }
        EXPECT_EQ(effectsOf("Sounds/bubble_pop-01.mp3"), 2u);
        EXPECT_TRUE(eventsOf("stop-effects").empty());
        EXPECT_TRUE(eventsOf("music-pause").empty());
        EXPECT_TRUE(eventsOf("scene").empty());

        // Without the host method only the pop is left.
        events.clear();
        ASSERT_EQ(run("host-missing openURL\n" + tap + "frames 1\n"), "");
        EXPECT_EQ(effectsOf("Sounds/bubble_pop-01.mp3"), 1u);
        ASSERT_EQ(hostCalls("openURL").size(), 1u);
        EXPECT_FALSE(hostCalls("openURL")[0].find("resolved")->asBool());
        // Still 2 after three taps: the call that found no method is logged with resolved false
        // but is not counted by the host.
        EXPECT_EQ(host->countCalls("openURL"), 2u);
    }
}

TEST_F(MainSceneTest, HitAreasGrowAndShrinkWithThePulse) {
    // Just past the unscaled pictures' edges, inside them at scale 1.1.
    struct Case {
        const char* what;
        // Rate-us is centred at x 858.96, so 903 lies 44.04 to its right. That hits at scale 1.1
        // only if the unscaled half width is at least 44.04 / 1.1 = 40.04, and misses at 1.0 if it
        // is below 44.04.
        int framesBefore;  // 30: the pulse at 1.1; 60: back at 1.0
        float x, y;
        const char* method;  // what the hit calls on the host
        bool hit;
    } cases[] = {
        {"rate-us right edge at 1.1", 30, 903, 246, "openURL", true},
        {"rate-us right edge at 1.0", 60, 903, 246, "openURL", false},
        {"games bottom edge at 1.1", 30, 767, 202, "openURL", true},
        {"games bottom edge at 1.0", 60, 767, 202, "openURL", false},
        {"play top edge at 1.1", 30, 805, 408, "requestNewInterstitial", true},
        {"play top edge at 1.0", 60, 805, 408, "requestNewInterstitial", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs its own launch: the pulse has to start from frame 0, and a hit on play
        // leaves the menu.
        sm().reset();
        events.clear();
        launch();
        ASSERT_EQ(run("frames " + std::to_string(c.framesBefore) + "\ntap " + std::to_string(c.x) + " " +
                      std::to_string(c.y) + "\nframes 1\n"),
                  "");
        EXPECT_EQ(hostCalls(c.method).size(), c.hit ? 1u : 0u);
    }
}

TEST_F(MainSceneTest, TouchesThatDoNotBeginOnAButtonDoNothing) {
    // The first two are taps on empty places. The others press on an empty place and let go over
    // play, games and rate-us in turn, so a button that reacted to the release alone would fail.
    const char* scripts[] = {
        "tap 300 500\nframes 2\n",
        "tap 960 0\nframes 2\n",
        "down 600 600\nframes 1\nmove 805 338\nframes 1\nup 805 338\nframes 1\n",
        "drag 100 600 767 246 0.5\nframes 1\n",
        "drag 500 500 859 246 0.2\nframes 1\n",
    };
    for (const char* s : scripts) {
        SCOPED_TRACE(s);
        // Drops the launch events, which include an effect, a host call and a scene change. The
        // menu itself is not relaunched, so the scripts run one after another on the same one.
        events.clear();
        ASSERT_EQ(run(std::string(s) + "expect-scene MainScene\n"), "");
        EXPECT_TRUE(eventsOf("effect").empty());
        EXPECT_TRUE(eventsOf("stop-effects").empty());
        EXPECT_TRUE(eventsOf("host").empty());
        EXPECT_TRUE(eventsOf("scene").empty());
        EXPECT_EQ(menu()->playSparkle, nullptr);
    }
}

TEST_F(MainSceneTest, ComingBackStartsTheSirenAndAsksForTheMusicAgain) {
    ASSERT_EQ(run("frames 10\ngoto MainScene\nframes 1\n"), "");
    // The log is not cleared here, so each 2 is one from the launch and one from the return.
    EXPECT_EQ(eventsOf("music").size(), 2u);
    EXPECT_EQ(effectsOf("Sounds/siren.mp3"), 2u);
    EXPECT_EQ(hostCalls("showAddBanner").size(), 2u);
}

}  // namespace
