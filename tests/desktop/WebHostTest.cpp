/*
 * Runs the browser host over a scene and keeps the addresses it would open in a vector, so no
 * browser is needed. Requests go through the host bridge by class path, method name and signature.
 * The tests tell apart the outcomes of a call: a link waits for the gate's answer before its tab
 * opens, some calls are accepted without visible effect, and others are turned down with false.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameHost.h"
#include "GateKeys.h"
#include "TestSupport.h"
#include "engine/host/HostBridge.h"
#include "engine/render/Texture.h"
#include "platform/common/ParentalGate.h"
#include "platform/web/WebHost.h"

namespace {

constexpr const char* kClass = GameHost::kClassPath;
// A JNI method signature: one string argument and no result. The "()V" used further down takes no
// argument.
constexpr const char* kText = "(Ljava/lang/String;)V";

// The browser's host over a running scene, with tabs that are only remembered.
class WebHostTest : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        oldRoot_ = gb::Assets::root();
        gb::Assets::setRoot(GEARBAY_ASSET_DIR);
        gb::TextureCache::instance().clear();
        // The callback holds this fixture's pointer and writes to tabs, so TearDown replaces the
        // backend while the fixture is still alive.
        gb::HostBridge::setBackend(std::make_unique<WebHost>(
            GameHost::description(), [this](const std::string& url) { tabs.push_back(url); }));
        runScene("Game");
    }
    void TearDown() override {
        gb::HostBridge::setBackend(std::make_unique<gb::NoHostBackend>());
        EngineTest::TearDown();
        gb::TextureCache::instance().clear();
        gb::Assets::setRoot(oldRoot_);
    }

    std::vector<std::string> tabs;

private:
    std::string oldRoot_;
};

TEST_F(WebHostTest, ALinkOpensInATabOnlyOnceAGrownUpHasAnswered) {
    const std::string url = "https://store.example/store/apps/developer?id=Quillfern";
    // True means only that the host took the call; the tab list is still empty while the gate
    // waits.
    EXPECT_TRUE(gb::HostBridge::callStaticVoid(kClass, "openURL", kText, url));
    frames(20);
    ASSERT_TRUE(ParentalGate::isShown());
    EXPECT_TRUE(tabs.empty());
    const ParentalGate::Question q = ParentalGate::shownQuestion();
    gbtest::pressGateKey((q.a + q.b) / 10);
    EXPECT_TRUE(tabs.empty());
    gbtest::pressGateKey((q.a + q.b) % 10);
    EXPECT_FALSE(ParentalGate::isShown());
    // No waiting is needed here, unlike with an opener process: the callback has run by the end of
    // the second key's frame.
    EXPECT_EQ(tabs, std::vector<std::string>{url});
}

TEST_F(WebHostTest, AddressesThatAreNotWebPagesNeitherAskNorOpen) {
    const char* refused[] = {
        "",
        "javascript:alert(1)",
        "file:///assets/main.png",
        "data:text/html,<b>x</b>",
        "//store.example/",
        "https:///no-host",
        "https://store.example/a\nb",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        // A refusal is silent: the call still returns true, so the gate staying away and the empty
        // tab list are what show it.
        EXPECT_TRUE(gb::HostBridge::callStaticVoid(kClass, "openURL", kText, url));
        frames(1);
        EXPECT_FALSE(ParentalGate::isShown());
    }
    EXPECT_TRUE(tabs.empty());
}

TEST_F(WebHostTest, BannersAndTheExitDialogueDoNothingAndTheAdsAreAbsent) {
    for (const char* method : {"showAddBanner", "hideAddBanner", "showExitDialogue"}) {
        SCOPED_TRACE(method);
        EXPECT_TRUE(gb::HostBridge::callStaticVoid(kClass, method, "()V"));
        frames(1);
        EXPECT_EQ(sm().getOverlay(), nullptr);
    }
    // As on the desktop, so the loading screen's own bar decides.
    for (const char* query : {"isInterstialOpen", "isInterstialClosed"}) {
        SCOPED_TRACE(query);
        // An empty optional means that the host gives no answer at all, which is not the same as
        // answering false.
        EXPECT_FALSE(GameHost::ask(query).has_value());
    }
    for (const char* method : {"requestNewInterstitial", "showAdmobInterstitial"}) {
        SCOPED_TRACE(method);
        // Unlike the banner calls above, which are accepted and do nothing, these are reported as
        // not handled.
        EXPECT_FALSE(gb::HostBridge::callStaticVoid(kClass, method, "()V"));
    }
    // Calls must match the game's signatures, as on the device.
    EXPECT_FALSE(gb::HostBridge::callStaticVoid(kClass, "openURL", "()V"));
    // The method and signature are the ones accepted above; only the class path differs, and that
    // alone is enough for a refusal.
    EXPECT_FALSE(gb::HostBridge::callStaticVoid("com/quillfern/Gearbay/Other", "showAddBanner", "()V"));
    EXPECT_TRUE(tabs.empty());
    EXPECT_TRUE(eventsOf("missing-asset").empty());
}

}  // namespace
