/*
 * Checks how HostBridge finds a host method by class path, name and signature, and what the
 * caller, the host and the trace see when it does or does not. A call goes from the static bridge
 * to the installed backend; a match reaches ScriptedHost, which records it and answers queries,
 * and a miss comes back as false or nullopt. Both leave a "host" event in the trace. The backend
 * is shared static state, so the fixture installs a fresh one for each test and removes it
 * afterwards. Method descriptions and running without a host are covered too.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"
#include "engine/host/ScriptedHost.h"
#include "tests/engine/TestSupport.h"

namespace {

using gb::HostBridge;
using gb::Json;
using gb::ScriptedHost;

const std::string kClass = gbtest::probeHost().classPath;
// JVM method descriptors: arguments in the brackets, then the return type. V is void, Z is
// boolean, and Ljava/lang/String; is a string, where the semicolon belongs to the type name.
constexpr const char* kVoid = "()V";
constexpr const char* kBool = "()Z";
constexpr const char* kUrl = "(Ljava/lang/String;)V";

class HostBridgeTest : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto h = std::make_unique<ScriptedHost>(gbtest::probeHost());
        // The raw pointer has to be taken before the move, which leaves h empty. The bridge owns
        // the host from then on.
        host = h.get();
        HostBridge::setBackend(std::move(h));
    }
    void TearDown() override {
        // The backend is static and would otherwise stay in place for the next test.
        HostBridge::setBackend(nullptr);
        EngineTest::TearDown();
    }

    std::vector<Json> hostEvents() const { return eventsOf("host"); }

    // Borrowed from the bridge: not to be used once a test has installed another backend.
    ScriptedHost* host = nullptr;
};

TEST_F(HostBridgeTest, ResolvesByClassNameAndSignature) {
    const struct {
        std::string cls;
        const char* method;
        const char* sig;
        bool resolves;
    } cases[] = {
        {kClass, "showBanner", kVoid, true},
        {kClass, "hideBanner", kVoid, true},
        {kClass, "askParent", kVoid, true},
        {kClass, "requestAd", kVoid, true},
        {kClass, "showAd", kVoid, true},
        {kClass, "openLink", kUrl, true},
        // wrong signature
        {kClass, "showBanner", kUrl, false},
        {kClass, "showBanner", "()Z", false},
        {kClass, "openLink", kVoid, false},
        {kClass, "openLink", "(Ljava/lang/String)V", false},
        // wrong class: dotted, another class, a prefix, empty
        {"org.example.probe.ProbeHost", "showBanner", kVoid, false},
        {"org/example/probe/Other", "showBanner", kVoid, false},
        {"org/example/probe", "showBanner", kVoid, false},
        {"", "showBanner", kVoid, false},
        // unknown names, case included
        {kClass, "showbanner", kVoid, false},
        {kClass, "openlink", kUrl, false},
        {kClass, "exit", kVoid, false},
    };
    // The host's call list grows over the whole table, so each case compares with the size before
    // it. The trace is emptied instead, so one event is expected per case.
    for (const auto& c : cases) {
        events.clear();
        const std::size_t callsBefore = host->calls().size();
        // The signature decides whether an argument is passed. Wrapping it in std::string compares
        // the text; two const char pointers would compare addresses.
        const bool called = std::string(c.sig) == kUrl
                                ? HostBridge::callStaticVoid(c.cls, c.method, c.sig, "https://example.org")
                                : HostBridge::callStaticVoid(c.cls, c.method, c.sig);
        const std::string what = c.cls + " " + c.method + " " + c.sig;
        EXPECT_EQ(called, c.resolves) << what;
        // A call that does not resolve never reaches the host.
        EXPECT_EQ(host->calls().size(), callsBefore + (c.resolves ? 1 : 0)) << what;

        const auto ev = hostEvents();
        ASSERT_EQ(ev.size(), 1u) << what;
        EXPECT_EQ(ev[0].find("method")->asString(), c.method) << what;
        EXPECT_EQ(ev[0].find("resolved")->asBool(), c.resolves) << what;
        // A void call has a null result even when it went through, so the resolved flag is what
        // tells success from failure.
        EXPECT_TRUE(ev[0].find("result")->isNull()) << what;
        ASSERT_NE(ev[0].find("args"), nullptr) << what;
        EXPECT_TRUE(ev[0].find("args")->isArray()) << what;
    }
}

TEST_F(HostBridgeTest, ATextArgumentGoesThroughAsItIs) {
    // The query characters and quotes would show up any escaping or trimming on the way to the
    // host.
    const std::string url = "https://play.example.com/store/apps/details?id=org.example&hl=en \"x\"";
    ASSERT_TRUE(HostBridge::callStaticVoid(kClass, "openLink", kUrl, url));
    ASSERT_EQ(host->calls().size(), 1u);
    EXPECT_EQ(host->calls()[0].method, "openLink");
    ASSERT_EQ(host->calls()[0].args.size(), 1u);
    EXPECT_EQ(host->calls()[0].args[0], url);

    const auto ev = hostEvents();
    ASSERT_EQ(ev.size(), 1u);
    // Both sides are dumped by the same code, so the quotes in the text are escaped alike and the
    // comparison is about content.
    EXPECT_EQ(ev[0].find("args")->dump(), Json::array({Json(url)}).dump());
    EXPECT_TRUE(ev[0].find("resolved")->asBool());

    // Calls without an argument trace an empty list.
    HostBridge::callStaticVoid(kClass, "showBanner", kVoid);
    // Index 1, because the openLink call above left the first event and the first recorded call.
    EXPECT_EQ(hostEvents()[1].find("args")->dump(), "[]");
    EXPECT_TRUE(host->calls()[1].args.empty());
}

TEST_F(HostBridgeTest, QueriesAnswerWhatWasSetFalseAtFirst) {
    // The optional keeps two cases apart: false means the host answered no, nullopt means there
    // was no such method to ask.
    for (const char* q : {"isReady", "isDone"})
        EXPECT_EQ(HostBridge::callStaticBool(kClass, q, kBool), std::optional<bool>(false)) << q;

    EXPECT_TRUE(host->setAnswer("isReady", true));
    EXPECT_EQ(HostBridge::callStaticBool(kClass, "isReady", kBool), std::optional<bool>(true));
    // The two answers are independent.
    EXPECT_EQ(HostBridge::callStaticBool(kClass, "isDone", kBool), std::optional<bool>(false));
    EXPECT_TRUE(host->setAnswer("isDone", true));
    EXPECT_TRUE(host->setAnswer("isReady", false));
    EXPECT_EQ(HostBridge::callStaticBool(kClass, "isReady", kBool), std::optional<bool>(false));
    EXPECT_EQ(HostBridge::callStaticBool(kClass, "isDone", kBool), std::optional<bool>(true));

    // Only the two queries take an answer.
    EXPECT_FALSE(host->setAnswer("showBanner", true));
    EXPECT_FALSE(host->setAnswer("isready", true));

    // The trace shows each answer.
    const auto ev = hostEvents();
    // Two queries in the loop, then one, one and two more make six; setAnswer leaves no event.
    // Index 2 is therefore isReady answering true, and index 3 is isDone still answering false.
    ASSERT_EQ(ev.size(), 6u);
    EXPECT_EQ(ev[2].find("method")->asString(), "isReady");
    EXPECT_TRUE(ev[2].find("resolved")->asBool());
    EXPECT_TRUE(ev[2].find("result")->isBool());
    EXPECT_TRUE(ev[2].find("result")->asBool());
    EXPECT_FALSE(ev[3].find("result")->asBool());
    EXPECT_EQ(ev[3].find("args")->dump(), "[]");
}

TEST_F(HostBridgeTest, QueryThatDoesNotResolveGivesNothing) {
    // With the answer set to true, a query that matched by mistake would return a value that
    // stands out from the default.
    ASSERT_TRUE(host->setAnswer("isReady", true));
    const struct {
        std::string cls;
        const char* method;
        const char* sig;
    } cases[] = {
        {kClass, "isReady", kVoid},
        {"org/example/probe/Other", "isReady", kBool},
        {kClass, "isready", kBool},
    };
    for (const auto& c : cases) {
        events.clear();
        EXPECT_EQ(HostBridge::callStaticBool(c.cls, c.method, c.sig), std::nullopt) << c.method << c.sig;
        const auto ev = hostEvents();
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_FALSE(ev[0].find("resolved")->asBool());
        EXPECT_TRUE(ev[0].find("result")->isNull());
    }
    // None of the three misses reached the host, and setting an answer does not count as a call.
    EXPECT_TRUE(host->calls().empty());
}

// Nothing is cached: each call resolves afresh and sees the host as it is now.
TEST_F(HostBridgeTest, RemovedMethodsNoLongerResolve) {
    // The same call has to work once first, so that its refusal below can be put down to the
    // removal.
    ASSERT_TRUE(HostBridge::callStaticVoid(kClass, "openLink", kUrl, "https://example.org"));
    EXPECT_TRUE(host->removeMethod("openLink"));
    EXPECT_FALSE(host->hasMethod("openLink"));
    EXPECT_FALSE(HostBridge::callStaticVoid(kClass, "openLink", kUrl, "https://example.org"));
    // Still 1: the refused call was not recorded, and removing a method keeps the record of its
    // earlier calls.
    EXPECT_EQ(host->countCalls("openLink"), 1u);
    // The others are still there.
    EXPECT_TRUE(HostBridge::callStaticVoid(kClass, "showBanner", kVoid));
    EXPECT_EQ(HostBridge::callStaticBool(kClass, "isReady", kBool), std::optional<bool>(false));
    // Only known methods can be removed.
    EXPECT_FALSE(host->removeMethod("noSuchMethod"));

    host->removeAll();
    // openLink is not in this list because it was removed above.
    for (const char* m : {"showBanner", "hideBanner", "askParent", "requestAd", "showAd"}) {
        EXPECT_FALSE(host->hasMethod(m)) << m;
        EXPECT_FALSE(HostBridge::callStaticVoid(kClass, m, kVoid)) << m;
    }
    // With its method gone a query gives nothing, not the false it gave a moment ago.
    EXPECT_EQ(HostBridge::callStaticBool(kClass, "isReady", kBool), std::nullopt);
    EXPECT_EQ(HostBridge::callStaticBool(kClass, "isDone", kBool), std::nullopt);

    const auto ev = hostEvents();
    ASSERT_FALSE(ev.empty());
    EXPECT_FALSE(ev.back().find("resolved")->asBool());
}

// A child pressing the same button again calls again; nothing swallows repeats.
TEST_F(HostBridgeTest, RepeatedCallsAllGoThrough) {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(HostBridge::callStaticVoid(kClass, "askParent", kVoid));
    EXPECT_EQ(host->countCalls("askParent"), 3u);
    EXPECT_EQ(hostEvents().size(), 3u);
}

// A query is told by what its signature returns, not by a Z anywhere in it.
TEST(HostDescription, FindsMethodsAndTellsQueriesByTheirSignature) {
    // Each entry tests a different place for the Z: returned, taken as an argument, returned after
    // a string argument, and returned as an array. Just the plain boolean return makes a query, so
    // flags with "()[Z" is none.
    const gb::HostDescription d{"org/example/Host",
                                {{"isOn", "()Z"},
                                 {"setOn", "(Z)V"},
                                 {"hasWord", "(Ljava/lang/String;)Z"},
                                 {"flags", "()[Z"},
                                 {"isOff", "()Z"}}};
    const struct {
        const char* name;
        const char* signature;  // empty: not a method
        bool query;
    } cases[] = {
        {"isOn", "()Z", true},    {"setOn", "(Z)V", false}, {"hasWord", "(Ljava/lang/String;)Z", true},
        {"flags", "()[Z", false}, {"isOff", "()Z", true},   {"ison", "", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        // The expected signature doubles as the expected presence: an unknown name, a wrong case
        // or an empty name gives an empty signature and has() is false.
        EXPECT_EQ(d.has(c.name), *c.signature != '\0') << c.name;
        EXPECT_EQ(d.signatureOf(c.name), c.signature) << c.name;
        EXPECT_EQ(d.isQuery(c.name), c.query) << c.name;
    }
    // Stops the test before the next line would read through a null pointer.
    ASSERT_NE(d.find("flags"), nullptr);
    EXPECT_EQ(d.find("flags")->name, "flags");
    // The queries come in the order of the description, with setOn and flags left out.
    EXPECT_EQ(d.queries(), (std::vector<std::string>{"isOn", "hasWord", "isOff"}));
}

// Whatever the game describes is what the scripted host offers: nothing more, every query
// false until set.
TEST_F(HostBridgeTest, TheScriptedHostOffersExactlyItsDescription) {
    const gb::HostDescription d{"org/example/Other", {{"ping", "()V"}, {"isA", "()Z"}, {"isB", "()Z"}}};
    auto h = std::make_unique<ScriptedHost>(d);
    ScriptedHost* other = h.get();
    // This replaces the fixture's host, so the rest of the test works through other and leaves
    // host alone.
    HostBridge::setBackend(std::move(h));
    EXPECT_EQ(other->description().classPath, d.classPath);
    EXPECT_TRUE(HostBridge::callStaticVoid(d.classPath, "ping", kVoid));
    for (const char* q : {"isA", "isB"})
        EXPECT_EQ(HostBridge::callStaticBool(d.classPath, q, kBool), std::optional<bool>(false)) << q;
    EXPECT_TRUE(other->setAnswer("isB", true));
    EXPECT_EQ(HostBridge::callStaticBool(d.classPath, "isB", kBool), std::optional<bool>(true));
    // The probe's methods and class are not this host's.
    EXPECT_FALSE(HostBridge::callStaticVoid(d.classPath, "showBanner", kVoid));
    EXPECT_FALSE(HostBridge::callStaticVoid(kClass, "ping", kVoid));
    // Names known to the probe are refused here too, so neither answers nor removals go by a fixed
    // list of methods.
    EXPECT_FALSE(other->setAnswer("isReady", true));
    EXPECT_FALSE(other->removeMethod("showBanner"));
    EXPECT_TRUE(other->removeMethod("ping"));
    EXPECT_FALSE(HostBridge::callStaticVoid(d.classPath, "ping", kVoid));
}

TEST_F(HostBridgeTest, NoHostResolvesNothing) {
    // Run once for each way of having no host. It clears the trace first, so the count of three
    // events and the index of openLink hold both times.
    const auto check = [&](const char* when) {
        events.clear();
        EXPECT_FALSE(HostBridge::callStaticVoid(kClass, "showBanner", kVoid)) << when;
        EXPECT_FALSE(HostBridge::callStaticVoid(kClass, "openLink", kUrl, "https://example.org")) << when;
        EXPECT_EQ(HostBridge::callStaticBool(kClass, "isReady", kBool), std::nullopt) << when;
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
    // backend() still gives an object to call after a null was set, and that object resolves to
    // nullptr.
    EXPECT_EQ(HostBridge::backend().resolve(kClass, "showBanner", kVoid), nullptr);
}

}  // namespace
