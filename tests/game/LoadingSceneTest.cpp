/*
 * Checks the loading screen's two ways out: the bar running full after 800 steps, and the host
 * reporting that its ad is closed. The handshake with the host repeats every 30 frames while the
 * bar fills, and whichever ends first asks for the next scene and stops the timers. Tests script
 * the host's answers, put stub scenes at the destinations and compare the frame numbers in the
 * trace. They go to LoadingScene without launching the app, so its creation falls on frame 0.
 */
#include <set>

#include "GameTest.h"

namespace {

using gbtest::GameTest;

class LoadingSceneTest : public GameTest {
protected:
    // Null as soon as another scene is running, which during a fade is already the case.
    LoadingScene* loading() { return runningLayer<LoadingScene>(); }
    // The screen being faded out, still alive until the fade ends; null when no fade runs.
    LoadingScene* outgoingLoading() {
        gb::Scene* s = sm().getOutgoingScene();
        return s ? dynamic_cast<LoadingScene*>(s->getChildren().front().get()) : nullptr;
    }
    // Frames of the scene requests so far, by destination.
    std::vector<std::pair<double, std::string>> requests() const {
        std::vector<std::pair<double, std::string>> out;
        for (const gb::Json& e : eventsOf("scene"))
            if (e.find("name")->asString() != "LoadingScene")
                out.emplace_back(e.find("frame")->asNumber(), e.find("name")->asString());
        return out;
    }
    // Host methods called in one frame, unresolved ones marked with '?'.
    std::vector<std::string> hostAt(double frame) const {
        std::vector<std::string> out;
        for (const gb::Json& e : eventsOf("host"))
            if (e.find("frame")->asNumber() == frame)
                out.push_back(e.find("method")->asString() + (e.find("resolved")->asBool() ? "" : "?"));
        return out;
    }
};

// 8 seconds over 800 steps is 0.01 a step, one step a frame. The first frame still shows 0 and
// each later one adds 1/800, so frame 800 shows 799/800. Frame 801 finds the time used up and
// leaves.
TEST_F(LoadingSceneTest, TheBarFillsIn800StepsAndTheNextOneLeaves) {
    struct Case {
        int sceneNum;
        const char* destination;  // nullptr: nowhere to go
    } cases[] = {{1, "SelectionScene"}, {2, "EndScene"}, {3, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sceneNum);
        // Frame numbers start from zero again after this, which is why each case can expect its
        // request at 801.
        sm().reset();
        events.clear();
        stubScene("SelectionScene");
        stubScene("EndScene");
        // Straight into the value: a script may not set one the game never sets itself.
        ASSERT_EQ(run("goto LoadingScene\n"), "");
        // Set after the goto, so the screen has to read the destination when it leaves and not
        // when it is created.
        LoadingScene::sceneNum = c.sceneNum;
        // SetUp put 3 here; creating the screen must bring it to 8.
        EXPECT_EQ(LoadingScene::currentTime, 8.0f);
        EXPECT_EQ(loading()->barFill->getScaleX(), 0.0f);

        std::vector<float> shown;
        for (int frame = 1; frame <= 800; ++frame) {
            platform.runFrame();
            ASSERT_NE(loading(), nullptr) << "frame " << frame;
            shown.push_back(loading()->barFill->getScaleX());
        }
        EXPECT_TRUE(requests().empty());
        EXPECT_EQ(shown.front(), 0.0f);
        // Strictly greater: a step that stalls or goes back fails.
        for (std::size_t i = 1; i < shown.size(); ++i) ASSERT_GT(shown[i], shown[i - 1]) << "step " << i + 1;
        // The last picture shows 799 steps of 1/800: just under full, never over.
        EXPECT_LT(shown.back(), 1.0f);
        EXPECT_NEAR(shown.back(), 799.0 / 800.0, 1e-4);
        // 800 steps have run; the next call finds the time used up.
        EXPECT_LT(LoadingScene::currentTime, 0.0f);
        // Kept because loading() gives null once the next scene runs. The screen lives on as the
        // outgoing scene, so the pointer can still be read after the next frame.
        LoadingScene* screen = loading();

        platform.runFrame();
        // Both timers must be gone, or the screen would ask for the next scene again during the
        // fade.
        EXPECT_FALSE(screen->isScheduled("increaseBar"));
        EXPECT_FALSE(screen->isScheduled("changeTime"));
        EXPECT_EQ(screen->barFill->getScaleX(), shown.back());
        if (c.destination) {
            ASSERT_EQ(requests().size(), 1u);
            EXPECT_EQ(requests()[0], std::make_pair(801.0, std::string(c.destination)));
            EXPECT_EQ(eventsOf("scene").back().find("duration")->asNumber(), 0.1);
            EXPECT_EQ(outgoingLoading(), screen);
        } else {
            EXPECT_TRUE(requests().empty());
            // With nowhere to go, the screen stays with its bar where it stopped.
            ASSERT_EQ(run("frames 30\nexpect-scene LoadingScene\n"), "");
            EXPECT_EQ(screen->barFill->getScaleX(), shown.back());
        }
    }
}

// The ad is shown only when the host can say it is not open yet: the answer true and a missing
// method both skip that call. A method missing further on does not end the pass; the rest is still
// asked.
TEST_F(LoadingSceneTest, TheHandshakeAsksEveryHalfSecond) {
    struct Case {
        const char* host;
        std::vector<std::string> pass;
    } cases[] = {
        {"", {"isInterstialOpen", "showAdmobInterstitial", "isInterstialClosed"}},
        {"host isInterstialOpen true\n", {"isInterstialOpen", "isInterstialClosed"}},
        {"host-missing isInterstialOpen\n", {"isInterstialOpen?", "isInterstialClosed"}},
        {"host-missing showAdmobInterstitial\n",
         {"isInterstialOpen", "showAdmobInterstitial?", "isInterstialClosed"}},
        {"host-missing isInterstialClosed\n",
         {"isInterstialOpen", "showAdmobInterstitial", "isInterstialClosed?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        sm().reset();
        events.clear();
        // A new host per case, since the answers and missing methods set by a script stay with the
        // host that got them.
        auto scripted = std::make_unique<gb::ScriptedHost>(GameHost::description());
        // Taken before the move, which empties the unique_ptr. run() hands this pointer to the
        // driver, so it must name the host now in use.
        host = scripted.get();
        gb::HostBridge::setBackend(std::move(scripted));
        ASSERT_EQ(run(std::string(c.host) + "goto LoadingScene\nframes 95\nexpect-scene LoadingScene\n"), "");
        // The ad is requested once, on creation, ahead of the first pass.
        EXPECT_EQ(hostAt(0), std::vector<std::string>{"requestNewInterstitial"});
        // 95 frames hold three passes, at 30, 60 and 90; on the other frames the host must not be
        // called.
        for (int frame = 1; frame <= 95; ++frame)
            EXPECT_EQ(hostAt(frame), frame % 30 == 0 ? c.pass : std::vector<std::string>{})
                << "frame " << frame;
    }
}

TEST_F(LoadingSceneTest, AClosedAdLeavesAfterTheFirstPassWithTheTitleShrunk) {
    stubScene("SelectionScene");
    // Stops one frame short of the first pass, to show that a closed ad is noticed at frame 30 and
    // not before.
    ASSERT_EQ(run("host isInterstialClosed true\ngoto LoadingScene\nframes 29\n"), "");
    EXPECT_TRUE(requests().empty());
    ASSERT_EQ(run("frames 1\nexpect-scene SelectionScene\n"), "");
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].first, 30);
    EXPECT_EQ(eventsOf("scene").back().find("duration")->asNumber(), 0.1);

    // Fetched right after the request, while the fade still keeps the old screen.
    LoadingScene* screen = outgoingLoading();
    ASSERT_NE(screen, nullptr);
    const float bar = screen->barFill->getScaleX();
    EXPECT_GT(bar, 0.0f);
    // The fade lasts 0.1 s, about 6 frames. The loop looks at the screen first, then runs a frame,
    // and breaks once the outgoing scene is gone, so it does not read a screen that has been
    // released.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(screen->loadingTitle->getScale(), 0.1f) << i;
        EXPECT_EQ(screen->barFill->getScaleX(), bar) << i;
        ASSERT_EQ(run("frames 1\n"), "");
        if (!sm().getOutgoingScene()) break;
    }
    ASSERT_EQ(run("frames 10\n"), "");
    EXPECT_EQ(sm().getOutgoingScene(), nullptr);
    // Still one request: the bar and the handshake must not ask a second time after the screen has
    // left.
    EXPECT_EQ(requests().size(), 1u);
}

// Without a host to answer, the bar alone decides, so the request comes at frame 801 as in the bar
// test.
TEST_F(LoadingSceneTest, AHostWithoutAnyMethodLeavesByTheBar) {
    stubScene("SelectionScene");
    ASSERT_EQ(run("host-missing all\ngoto LoadingScene\nframes 800\nexpect-scene LoadingScene\n"
                  "frames 1\nexpect-scene SelectionScene\n"),
              "");
    EXPECT_EQ(requests().at(0).first, 801);
    // The host itself saw no call, while the trace still lists each attempt as unresolved.
    EXPECT_EQ(host->calls().size(), 0u);
    for (const gb::Json& e : eventsOf("host")) EXPECT_FALSE(e.find("resolved")->asBool()) << e.dump();
    EXPECT_EQ(hostCalls("requestNewInterstitial").size(), 1u);
}

TEST_F(LoadingSceneTest, AnUnknownDestinationSaysSoOnceAndStays) {
    // A destination without a factory: no scene of that name in the game.
    gb::SceneRegistry::add("SelectionScene", {});
    // 120 frames would hold four passes. The first finds the ad closed, fails to leave and ends
    // the handshake, so the log line and the question appear once each.
    ASSERT_EQ(run("host isInterstialClosed true\ngoto LoadingScene\nframes 120\nexpect-scene LoadingScene\n"),
              "");
    EXPECT_EQ(logLines(), std::vector<std::string>{"unknown scene: SelectionScene"});
    EXPECT_FALSE(loading()->isScheduled("changeTime"));
    EXPECT_EQ(hostCalls("isInterstialClosed").size(), 1u);
}

TEST_F(LoadingSceneTest, TheBackKeyDoesNothingHere) {
    ASSERT_EQ(
        run("goto LoadingScene\nframes 5\nback\nframes 1\nback\nframes 40\nexpect-scene LoadingScene\n"), "");
    // The key presses did arrive; the checks below show that nothing followed from them.
    EXPECT_EQ(eventsOf("back").size(), 2u);
    EXPECT_TRUE(hostCalls("showExitDialogue").empty());
    EXPECT_TRUE(logLines().empty());
    EXPECT_FALSE(loading()->isBackKeyEnabled());
    EXPECT_TRUE(loading()->isTouchEnabled());
    // It makes no banner call either, and starts or stops no sound.
    EXPECT_TRUE(hostCalls("showAddBanner").empty());
    EXPECT_TRUE(hostCalls("hideAddBanner").empty());
    EXPECT_TRUE(eventsOf("effect").empty());
    EXPECT_TRUE(eventsOf("stop-effects").empty());
}

// A screen takes two numbers from the random source, first for the background, then for the bar.
// Two screens after one seeding therefore use draws 0 and 1, then 2 and 3.
TEST_F(LoadingSceneTest, EachScreenDrawsItsOwnPicturesFromTheSeededSource) {
    // Maps a draw to pictures 1 to 5: 12 % 5 + 1 gives "3.png".
    auto picture = [](const char* folder, int r) {
        return std::string("loading scene/") + folder + "/" + std::to_string(r % 5 + 1) + ".png";
    };
    bool backgroundDiffersFromBar = false;
    bool screensDiffer = false;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        gb::Random::seed(seed);
        const int draws[4] = {gb::Random::next(), gb::Random::next(), gb::Random::next(), gb::Random::next()};
        // Seeded again, so the screens get the same four numbers that were just read ahead.
        gb::Random::seed(seed);
        std::string shown[2][2];
        for (int screen = 0; screen < 2; ++screen) {
            ASSERT_EQ(run("goto LoadingScene\nframes 2\n"), "");
            shown[screen][0] = loading()->background->texturePath();
            shown[screen][1] = loading()->barFill->texturePath();
            EXPECT_EQ(shown[screen][0], picture("bg", draws[2 * screen]));
            EXPECT_EQ(shown[screen][1], picture("bar", draws[2 * screen + 1]));
            // Frame 1 shows 0 and frame 2 the first step, for the second screen as well: the bar
            // starts over.
            EXPECT_EQ(loading()->barFill->getScaleX(), 1.0f / 800.0f);
        }
        // The digit before ".png".
        auto index = [](const std::string& path) { return path[path.size() - 5]; };
        // Two draws may agree by chance for one seed. Over 12 seeds at least one must differ,
        // which a single draw shared by both pictures could not give.
        backgroundDiffersFromBar |= index(shown[0][0]) != index(shown[0][1]);
        screensDiffer |= shown[0][0] != shown[1][0] || shown[0][1] != shown[1][1];
    }
    EXPECT_TRUE(backgroundDiffersFromBar);
    EXPECT_TRUE(screensDiffer);
}

TEST_F(LoadingSceneTest, LayoutOfTheScreen) {
    ASSERT_EQ(run("goto LoadingScene\n"), "");
    LoadingScene* l = loading();
    struct Want {
        gb::Sprite* sprite;
        const char* name;
        gb::Vec2 pos, anchor;
    } nodes[] = {
        {l->background, "background", {480, 320}, {0.5f, 0.5f}},
        {l->loadingTitle, "loadingTitle", {477.46893f, 347.9541f}, {0.5f, 0.5f}},
        {l->barFrame, "barFrame", {480, 131.3103f}, {0.5f, 0.5f}},
        {l->barFill, "barFill", {274.14133f, 131.3103f}, {0, 0.5f}},
    };
    std::size_t i = 0;
    for (const Want& w : nodes) {
        // All four have z order 0, so the child order decides what is drawn on top; the bar's fill
        // must come after its frame.
        ASSERT_EQ(l->getChildren().at(i++).get(), w.sprite) << w.name;
        EXPECT_EQ(w.sprite->getName(), w.name);
        EXPECT_EQ(w.sprite->getLocalZOrder(), 0) << w.name;
        EXPECT_EQ(w.sprite->getPosition(), w.pos) << w.name;
        EXPECT_EQ(w.sprite->getAnchorPoint(), w.anchor) << w.name;
    }
    EXPECT_EQ(l->loadingTitle->texturePath(), "main page/text.png");
    EXPECT_EQ(l->barFrame->texturePath(), "loading scene/bar/bgBar.png");
    // The title breathes between 1.0 and 0.95.
    ASSERT_EQ(run("frames 30\n"), "");
    // Half a second each way: back at 1.0 after 30 frames, down to 0.95 after 60.
    EXPECT_NEAR(l->loadingTitle->getScale(), 1.0f, 1e-5);
    ASSERT_EQ(run("frames 30\n"), "");
    EXPECT_NEAR(l->loadingTitle->getScale(), 0.95f, 1e-5);
}

}  // namespace
