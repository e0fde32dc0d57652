#include <memory>
#include <optional>
#include <string>

#include "engine/host/HostBridge.h"
#include "engine/host/ScriptedHost.h"
#include "tests/engine/TestSupport.h"

namespace {

using gb::HostBridge;
using gb::Json;
using gb::ScriptedHost;

constexpr const char* kClass = "com/quillfern/Gearbay/Gearbay";
constexpr const char* kVoid = "()V";
constexpr const char* kBool = "()Z";
constexpr const char* kUrl = "(Ljava/lang/String;)V";

class HostBridgeTest : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto h = std::make_unique<ScriptedHost>();
        host = h.get();
        HostBridge::setBackend(std::move(h));
    }
    void TearDown() override {
        HostBridge::setBackend(nullptr);
        EngineTest::TearDown();
    }

    std::vector<Json> hostEvents() const { return eventsOf("host"); }

    ScriptedHost* host = nullptr;
};

TEST_F(HostBridgeTest, ResolvesByClassNameAndSignature) {
    const struct {
        const char* cls;
        const char* method;
        const char* sig;
        bool resolves;
    } cases[] = {
        {kClass, "showAddBanner", kVoid, true},
        {kClass, "hideAddBanner", kVoid, true},
        {kClass, "showExitDialogue", kVoid, true},
        {kClass, "requestNewInterstitial", kVoid, true},
        {kClass, "showAdmobInterstitial", kVoid, true},
        {kClass, "openURL", kUrl, true},
        // wrong signature
        {kClass, "showAddBanner", kUrl, false},
        {kClass, "showAddBanner", "()Z", false},
        {kClass, "openURL", kVoid, false},
        {kClass, "openURL", "(Ljava/lang/String)V", false},
        // wrong class: dotted, another class, a prefix, empty
        {"com.quillfern.Gearbay.Gearbay", "showAddBanner", kVoid, false},
        {"com/quillfern/Gearbay/Other", "showAddBanner", kVoid, false},
        {"com/quillfern/Gearbay", "showAddBanner", kVoid, false},
        {"", "showAddBanner", kVoid, false},
        // unknown names, case included
        {kClass, "showaddbanner", kVoid, false},
        {kClass, "openUrl", kUrl, false},
        {kClass, "exit", kVoid, false},
    };
    for (const auto& c : cases) {
        events.clear();
        const std::size_t callsBefore = host->calls().size();
        const bool called = std::string(c.sig) == kUrl
                                ? HostBridge::callStaticVoid(c.cls, c.method, c.sig, "https://example.org")
                                : HostBridge::callStaticVoid(c.cls, c.method, c.sig);
        const std::string what = std::string(c.cls) + " " + c.method + " " + c.sig;
        EXPECT_EQ(called, c.resolves) << what;
        // A call that does not resolve never reaches the host.
        EXPECT_EQ(host->calls().size(), callsBefore + (c.resolves ? 1 : 0)) << what;

        const auto ev = hostEvents();
        ASSERT_EQ(ev.size(), 1u) << what;
        EXPECT_EQ(ev[0].find("method")->asString(), c.method) << what;
        EXPECT_EQ(ev[0].find("resolved")->asBool(), c.resolves) << what;
        EXPECT_TRUE(ev[0].find("result")->isNull()) << what;
        ASSERT_NE(ev[0].find("args"), nullptr) << what;
        EXPECT_TRUE(ev[0].find("args")->isArray()) << what;
    }
}

TEST_F(HostBridgeTest, OpenUrlPassesItsOneArgument) {
    const std::string url = "https://play.example.com/store/apps/details?id=com.quillfern&hl=en \"x\"";
    ASSERT_TRUE(HostBridge::callStaticVoid(kClass, "openURL", kUrl, url));
    ASSERT_EQ(host->calls().size(), 1u);
    EXPECT_EQ(host->calls()[0].method, "openURL");
    ASSERT_EQ(host->calls()[0].args.size(), 1u);
    EXPECT_EQ(host->calls()[0].args[0], url);

    const auto ev = hostEvents();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].find("args")->dump(), Json::array({Json(url)}).dump());
    EXPECT_TRUE(ev[0].find("resolved")->asBool());

    // Calls without an argument trace an empty list.
    HostBridge::callStaticVoid(kClass, "showAddBanner", kVoid);
    EXPECT_EQ(hostEvents()[1].find("args")->dump(), "[]");
    EXPECT_TRUE(host->calls()[1].args.empty());
}

TEST_F(HostBridgeTest, QueriesAnswerWhatWasSetFalseAtFirst) {
    for (const char* q : {"isInterstialOpen", "isInterstialClosed"})
        EXPECT_EQ(HostBridge::callStaticBool(kClass, q, kBool), std::optional<bool>(false)) << q;

    EXPECT_TRUE(host->setAnswer("isInterstialOpen", true));
    EXPECT_EQ(HostBridge::callStaticBool(kClass, "isInterstialOpen", kBool), std::optional<bool>(true));
    // The two answers are independent.
    EXPECT_EQ(HostBridge::callStaticBool(kClass, "isInterstialClosed", kBool), std::optional<bool>(false));
    EXPECT_TRUE(host->setAnswer("isInterstialClosed", true));
    EXPECT_TRUE(host->setAnswer("isInterstialOpen", false));
    EXPECT_EQ(HostBridge::callStaticBool(kClass, "isInterstialOpen", kBool), std::optional<bool>(false));
    EXPECT_EQ(HostBridge::callStaticBool(kClass, "isInterstialClosed", kBool), std::optional<bool>(true));

    // Only the two queries take an answer.
    EXPECT_FALSE(host->setAnswer("showAddBanner", true));
    EXPECT_FALSE(host->setAnswer("isInterstitialOpen", true));

    // The trace shows each answer.
    const auto ev = hostEvents();
    ASSERT_EQ(ev.size(), 6u);
    EXPECT_EQ(ev[2].find("method")->asString(), "isInterstialOpen");
    EXPECT_TRUE(ev[2].find("resolved")->asBool());
    EXPECT_TRUE(ev[2].find("result")->isBool());
    EXPECT_TRUE(ev[2].find("result")->asBool());
    EXPECT_FALSE(ev[3].find("result")->asBool());
    EXPECT_EQ(ev[3].find("args")->dump(), "[]");
}

TEST_F(HostBridgeTest, QueryThatDoesNotResolveGivesNothing) {
    host->setAnswer("isInterstialOpen", true);
    const struct {
        const char* cls;
        const char* method;
        const char* sig;
    } cases[] = {
        {kClass, "isInterstialOpen", kVoid},
        {"com/quillfern/Gearbay/Other", "isInterstialOpen", kBool},
        {kClass, "isInterstitialOpen", kBool},
    };
    for (const auto& c : cases) {
        events.clear();
        EXPECT_EQ(HostBridge::callStaticBool(c.cls, c.method, c.sig), std::nullopt) << c.method << c.sig;
        const auto ev = hostEvents();
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_FALSE(ev[0].find("resolved")->asBool());
        EXPECT_TRUE(ev[0].find("result")->isNull());
    }
    EXPECT_TRUE(host->calls().empty());
}

// Nothing is cached: each call resolves afresh and sees the host as it is now.
TEST_F(HostBridgeTest, RemovedMethodsNoLongerResolve) {
    ASSERT_TRUE(HostBridge::callStaticVoid(kClass, "openURL", kUrl, "https://example.org"));
    EXPECT_TRUE(host->removeMethod("openURL"));
    EXPECT_FALSE(host->hasMethod("openURL"));
    EXPECT_FALSE(HostBridge::callStaticVoid(kClass, "openURL", kUrl, "https://example.org"));
    EXPECT_EQ(host->countCalls("openURL"), 1u);
    // The others are still there.
    EXPECT_TRUE(HostBridge::callStaticVoid(kClass, "showAddBanner", kVoid));
    EXPECT_EQ(HostBridge::callStaticBool(kClass, "isInterstialOpen", kBool), std::optional<bool>(false));
    // Only known methods can be removed.
    EXPECT_FALSE(host->removeMethod("noSuchMethod"));

    host->removeAll();
    for (const char* m : {"showAddBanner", "hideAddBanner", "showExitDialogue", "requestNewInterstitial",
                          "showAdmobInterstitial"}) {
        EXPECT_FALSE(host->hasMethod(m)) << m;
        EXPECT_FALSE(HostBridge::callStaticVoid(kClass, m, kVoid)) << m;
    }
    EXPECT_EQ(HostBridge::callStaticBool(kClass, "isInterstialOpen", kBool), std::nullopt);
    EXPECT_EQ(HostBridge::callStaticBool(kClass, "isInterstialClosed", kBool), std::nullopt);

    const auto ev = hostEvents();
    ASSERT_FALSE(ev.empty());
    EXPECT_FALSE(ev.back().find("resolved")->asBool());
}

// The back key asks for the exit dialogue each time it is pressed; nothing swallows repeats.
TEST_F(HostBridgeTest, RepeatedCallsAllGoThrough) {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(HostBridge::callStaticVoid(kClass, "showExitDialogue", kVoid));
    EXPECT_EQ(host->countCalls("showExitDialogue"), 3u);
    EXPECT_EQ(hostEvents().size(), 3u);
}

TEST_F(HostBridgeTest, NoHostResolvesNothing) {
    const auto check = [&](const char* when) {
        events.clear();
        EXPECT_FALSE(HostBridge::callStaticVoid(kClass, "showAddBanner", kVoid)) << when;
        EXPECT_FALSE(HostBridge::callStaticVoid(kClass, "openURL", kUrl, "https://example.org")) << when;
        EXPECT_EQ(HostBridge::callStaticBool(kClass, "isInterstialOpen", kBool), std::nullopt) << when;
        const auto ev = hostEvents();
        ASSERT_EQ(ev.size(), 3u) << when;
        for (const auto& e : ev) EXPECT_FALSE(e.find("resolved")->asBool()) << when;
        // The argument is still traced, so a log shows what the game tried to open.
        EXPECT_EQ(ev[1].find("args")->dump(), R"(["https://example.org"])") << when;
    };
    HostBridge::setBackend(std::make_unique<gb::NoHostBackend>());
    check("NoHostBackend");
    // Setting no backend at all means the same.
    HostBridge::setBackend(nullptr);
    check("null backend");
    EXPECT_EQ(HostBridge::backend().resolve(kClass, "showAddBanner", kVoid), nullptr);
}

}  // namespace
