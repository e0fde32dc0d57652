/*
 * Takes a link request on the desktop host through the parental gate to the opener process, and
 * checks the sums the gate can ask. The fixture runs a scene with a touch counter under the gate
 * and installs a host whose opener is a small shell script that writes its argument to a file. A
 * fixture test requests the link, queues touches or the back key, runs frames, and then compares
 * the gate's state, the lines in that file and the counter. The sum test calls the question
 * generator directly and needs no scene or host.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "GameHost.h"
#include "GateKeys.h"
#include "TestSupport.h"
#include "engine/host/HostBridge.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "platform/common/ParentalGate.h"
#include "platform/linux/DesktopHost.h"

namespace {

namespace fs = std::filesystem;
using gb::TouchPhase;

constexpr const char* kUrl = "https://store.example/store/apps/developer?id=Quillfern";

class CountingLayer : public gb::Layer {
public:
    CountingLayer() {
        // EXPECT and not ASSERT, because a failed ASSERT returns from its function in a way a
        // constructor does not allow.
        EXPECT_TRUE(init());
        setTouchEnabled(true);
    }
    void onTouchesBegan(const gb::TouchSet&) override { ++touches; }
    int touches = 0;
};

// The desktop host over a running scene, with an opener that counts the addresses it is given.
class Gate : public gbtest::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        // Kept before the root is changed, since TearDown has to put it back for whatever runs
        // next in this process.
        oldRoot_ = gb::Assets::root();
        gb::Assets::setRoot(GEARBAY_ASSET_DIR);
        gb::TextureCache::instance().clear();
        dir_ = gbtest::freshTestDir("parental-gate");
        opened_ = dir_ / "opened";
        const fs::path script = dir_ / "opener";
        // The unnamed stream closes at the end of this statement, so the script is complete before
        // anything runs it. It appends one line a run, so a link opened twice shows as two lines.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened_.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        auto host = std::make_unique<DesktopHost>(GameHost::description(), script.string());
        // The bridge takes ownership on the next line, so host_ only borrows and must not be used
        // once TearDown has set another backend.
        host_ = host.get();
        gb::HostBridge::setBackend(std::move(host));
        game = runScene("Game")->addChild(std::make_unique<CountingLayer>());
    }
    void TearDown() override {
        EngineTest::TearDown();
        gb::HostBridge::setBackend(std::make_unique<gb::NoHostBackend>());
        gb::TextureCache::instance().clear();
        gb::Assets::setRoot(oldRoot_);
    }

    void openUrl() {
        GameHost::call("openURL", kUrl);
        frames(20);  // past the pop
    }
    void tap(gb::Vec2 at) {
        // Both phases are queued before the one frame runs, so a tap costs a test a single frame.
        sm().input().queueTouch(TouchPhase::Began, 0, at);
        sm().input().queueTouch(TouchPhase::Ended, 0, at);
        frames(1);
    }
    gb::Vec2 middleOf(const std::string& name) const {
        const gb::Rect r = sm().getOverlay()->findByName(name)->getWorldBoundingBox();
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
    static void key(int digit) { gbtest::pressGateKey(digit); }
    int rightAnswer() const {
        const ParentalGate::Question q = ParentalGate::shownQuestion();
        return q.a + q.b;
    }
    // Every address the opener was given, once all openers have ended.
    std::vector<std::string> opened() {
        // Openers are processes of their own, so the file can be trusted only when none is
        // running. Reaping inside the loop lets the count fall; after ten seconds the wait gives
        // up, and a stuck opener shows as a failed comparison and not as a hung test.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (host_->urlOpener().running() > 0 && std::chrono::steady_clock::now() < until) {
            host_->urlOpener().reap();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::vector<std::string> out;
        // Before the first opening there is no such file; the read then fails at once and the list
        // stays empty, which is what the tests expect when nothing was opened.
        std::ifstream in(opened_);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    CountingLayer* game = nullptr;
    DesktopHost* host_ = nullptr;

private:
    std::string oldRoot_;
    fs::path dir_, opened_;
};

TEST_F(Gate, ALinkAsksAGrownUpOverTheRunningGameAndOnlyTheRightAnswerOpensIt) {
    openUrl();
    ASSERT_TRUE(ParentalGate::isShown());
    // Asked again while it is up: the same question, nothing more.
    const ParentalGate::Question q = ParentalGate::shownQuestion();
    GameHost::call("openURL", kUrl);
    EXPECT_EQ(ParentalGate::shownQuestion().a, q.a);
    EXPECT_EQ(ParentalGate::shownQuestion().b, q.b);
    EXPECT_TRUE(opened().empty());

    // The sum lies between 10 and 18, so dividing by ten gives the first key and the remainder the
    // second: 7 and 8 make 15, keyed as 1 and then 5.
    key(rightAnswer() / 10);
    EXPECT_TRUE(ParentalGate::isShown());
    EXPECT_TRUE(opened().empty());
    key(rightAnswer() % 10);
    EXPECT_FALSE(ParentalGate::isShown());
    EXPECT_EQ(opened(), std::vector<std::string>{kUrl});

    // Closed, the game has its input back and nothing opens again.
    tap({480, 320});
    // Counted since SetUp, so exactly one also shows that the two key taps on the gate never
    // reached the game below.
    EXPECT_EQ(game->touches, 1);
    EXPECT_EQ(opened(), std::vector<std::string>{kUrl});
}

TEST_F(Gate, WrongAnswersAndAChildsTapsShutItWithoutOpening) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // fixture as its argument.
        void (*answer)(Gate& t);
        bool shuts;
    };
    const Case cases[] = {
        {"the answer's digits turned round",
         [](Gate& t) {
             t.key(t.rightAnswer() % 10);
             t.key(t.rightAnswer() / 10);
         },
         true},
        {"one more than the answer",
         [](Gate& t) {
             // With 15 asked for, this keys 1 and 6. The largest sum, 18, gives 19, so the wrong
             // answer still has two digits.
             t.key((t.rightAnswer() + 1) / 10);
             t.key((t.rightAnswer() + 1) % 10);
         },
         true},
        {"0 twice", [](Gate& t) { t.key(0), t.key(0); }, true},
        {"the close button", [](Gate& t) { t.tap(t.middleOf("close")); }, true},
        {"the back key",
         [](Gate& t) {
             t.sm().input().queueBack();
             t.frames(1);
         },
         true},
        {"a tap beside the panel",
         [](Gate& t) {
             t.tap({40, 40});
         },
         true},
        {"a tap on the question", [](Gate& t) { t.tap(t.middleOf("question")); }, false},
        {"one key only", [](Gate& t) { t.key(t.rightAnswer() / 10); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last two cases leave the gate up. Without this, the next request would meet the old
        // question, perhaps with a digit already entered, and not a fresh one.
        ParentalGate::close();
        openUrl();
        ASSERT_TRUE(ParentalGate::isShown());
        c.answer(*this);
        EXPECT_EQ(ParentalGate::isShown(), !c.shuts);
        EXPECT_TRUE(opened().empty());
        // The counter is not reset between cases, so a tap that shuts the gate must not fall
        // through to the game either.
        EXPECT_EQ(game->touches, 0);
    }
}

TEST(GateQuestion, EverySumIsTwoNumbersInWordsWithATwoDigitAnswer) {
    // Pairs are ordered, so 4 and 6 counts apart from 6 and 4. Of the 64 pairs from 2 to 9, the
    // sums 4 to 9 take 1+2+3+4+5+6 = 21, which leaves 43.
    std::set<std::pair<int, int>> seen;
    for (std::uint64_t seed = 0; seed < 2000; ++seed) {
        const ParentalGate::Question q = ParentalGate::questionFor(seed);
        // ASSERT ends the test at the first bad seed, where EXPECT could repeat the same failure
        // up to 2000 times.
        ASSERT_GE(q.a, 2);
        ASSERT_LE(q.a, 9);
        ASSERT_GE(q.b, 2);
        ASSERT_LE(q.b, 9);
        ASSERT_GE(q.a + q.b, 10);
        seen.insert({q.a, q.b});
        // The same seed, the same question: a replayed session is asked the same.
        ASSERT_EQ(ParentalGate::questionFor(seed).a, q.a);
    }
    // Every pair from 2 to 9 whose sum has two digits comes up: 43 of them.
    EXPECT_EQ(seen.size(), 43u);
}

}  // namespace
