/*
 * Sends calls through HostBridge and a JniHostBackend into a live Java VM and compares what the
 * Java host class recorded with what was asked of it. The fixture installs the backend and a trace
 * listener, the tests call through the bridge, and raw JNI helpers read and set the host's static
 * state. That state outlives a test, so tests drain the recorded calls and reset the flags they
 * set. Both suites share one fixture and one class name but expect different Java classes behind
 * it: one with the methods, one without them. A run therefore has to select the suite that fits
 * its class path.
 */
#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Trace.h"
#include "engine/host/HostBridge.h"
#include "engine/host/JniHostBackend.h"
#include "tests/jni/JniTestVm.h"

namespace {

using gb::HostBridge;
using gb::Json;

constexpr const char* kClass = "com/quillfern/Gearbay/Gearbay";
constexpr const char* kVoid = "()V";
constexpr const char* kBool = "()Z";
constexpr const char* kUrl = "(Ljava/lang/String;)V";

// The array sizes are built into the tests: ManyCallsLeaveNoLocalReferences indexes with i % 5 and
// i % 2, and EveryCallIsSkipped counts eight events a round. Adding a name means changing those
// numbers too.
const char* const kVoidMethods[] = {"showAddBanner", "hideAddBanner", "showExitDialogue",
                                    "requestNewInterstitial", "showAdmobInterstitial"};
const char* const kQueries[] = {"isInterstialOpen", "isInterstialClosed"};

// Raw JNI on the test's own thread, each in a local frame of its own so that it leaves no
// references behind to blur the backend's.
class LocalFrame {
public:
    LocalFrame() { jnitest::env()->PushLocalFrame(8); }
    // Popping with null carries no reference out of the frame, so a helper may return only C++
    // values, never a jobject made inside it.
    ~LocalFrame() { jnitest::env()->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
};

// The returned reference is local and belongs to the LocalFrame the caller has already opened; it
// dies with that frame.
jclass hostClass() {
    jclass c = jnitest::env()->FindClass(kClass);
    EXPECT_NE(c, nullptr);
    return c;
}

// The calls the full host recorded since the last take, one a line.
std::string takeCalls() {
    LocalFrame frame;
    JNIEnv* e = jnitest::env();
    jclass c = hostClass();
    auto s = static_cast<jstring>(
        e->CallStaticObjectMethod(c, e->GetStaticMethodID(c, "takeCalls", "()Ljava/lang/String;")));
    EXPECT_FALSE(e->ExceptionCheck());
    const char* chars = e->GetStringUTFChars(s, nullptr);
    std::string out(chars);
    e->ReleaseStringUTFChars(s, chars);
    return out;
}

void setStaticBool(const char* field, bool value) {
    LocalFrame frame;
    JNIEnv* e = jnitest::env();
    jclass c = hostClass();
    e->SetStaticBooleanField(c, e->GetStaticFieldID(c, field, "Z"), value ? JNI_TRUE : JNI_FALSE);
}

// The setting stays in the Java class until it is overwritten, so a test that uses it has to call
// this again before it expects normal calls.
void throwFrom(const char* method) {
    LocalFrame frame;
    JNIEnv* e = jnitest::env();
    jclass c = hostClass();
    e->SetStaticObjectField(c, e->GetStaticFieldID(c, "throwFrom", "Ljava/lang/String;"),
                            e->NewStringUTF(method));
}

int staticInt(const char* field) {
    LocalFrame frame;
    JNIEnv* e = jnitest::env();
    jclass c = hostClass();
    return e->GetStaticIntField(c, e->GetStaticFieldID(c, field, "I"));
}

// Thread.activeCount covers the current thread's group and its subgroups, so a native thread that
// stayed attached there would raise the number.
int javaThreads() {
    LocalFrame frame;
    JNIEnv* e = jnitest::env();
    jclass c = e->FindClass("java/lang/Thread");
    const int n = e->CallStaticIntMethod(c, e->GetStaticMethodID(c, "activeCount", "()I"));
    EXPECT_FALSE(e->ExceptionCheck());
    return n;
}

// The JNI backend on the test VM, host events collected, and after each test: no exception
// left pending and not a word from -Xcheck:jni.
class JniTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Called by hand because no Java code loads this binary as a library. It records the VM
        // that the backend needs to resolve anything, as NothingResolvesWithoutARecordedVm shows.
        ASSERT_EQ(JNI_OnLoad(jnitest::vm(), nullptr), JNI_VERSION_1_4);
        HostBridge::setBackend(std::make_unique<gb::JniHostBackend>());
        // The lambda captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        gb::Trace::setListener([this](const Json& ev) {
            if (ev.find("ev")->asString() == "host") events.push_back(ev);
        });
        // Drops what was printed earlier, so that the check in TearDown speaks for this test
        // alone.
        jnitest::takeVmOutput();
    }
    void TearDown() override {
        gb::Trace::setListener({});
        HostBridge::setBackend(nullptr);
        EXPECT_FALSE(jnitest::env()->ExceptionCheck());
        // Cleared even after a failed expectation, so that one test's exception does not disturb
        // the JNI calls of the next.
        jnitest::env()->ExceptionClear();
        EXPECT_EQ(jnitest::takeVmOutput(), "");
    }

    std::vector<Json> events;
};

using JniFullHost = JniTest;
using JniEmptyHost = JniTest;

TEST_F(JniFullHost, VoidMethodsArriveByNameWithTheAddressIntact) {
    const struct {
        const char* method;
        // Without a value the case is called with kVoid and no argument, with one it is called
        // with kUrl.
        std::optional<std::string> url;
        const char* received;  // as the Java side recorded it
    } cases[] = {
        {"showAddBanner", {}, "showAddBanner"},
        {"hideAddBanner", {}, "hideAddBanner"},
        {"showExitDialogue", {}, "showExitDialogue"},
        {"requestNewInterstitial", {}, "requestNewInterstitial"},
        {"showAdmobInterstitial", {}, "showAdmobInterstitial"},
        {"openURL", "https://example.org/store/apps/details?id=a.b",
         "openURL https://example.org/store/apps/details?id=a.b"},
        {"openURL", "", "openURL "},
        {"openURL",
         "https://example.org/m\xC3\xBC"
         "ller",
         "openURL https://example.org/m\\u00fcller"},
        {"openURL", "https://example.org/\xE2\x82\xAC", "openURL https://example.org/\\u20ac"},
        // Beyond U+FFFF: a surrogate pair on the Java side.
        {"openURL", "https://example.org/\xF0\x9F\x9A\x97", "openURL https://example.org/\\ud83d\\ude97"},
        {"openURL", std::string("a\0b", 3), "openURL a\\u0000b"},
        // Malformed bytes: a lone continuation, a truncated sequence, an encoded surrogate.
        {"openURL",
         "a\x80"
         "b\xC3",
         "openURL a\\ufffdb\\ufffd"},
        {"openURL", "\xED\xA0\x80", "openURL \\ufffd\\ufffd\\ufffd"},
    };
    for (const auto& c : cases) {
        events.clear();
        const bool called = c.url ? HostBridge::callStaticVoid(kClass, c.method, kUrl, *c.url)
                                  : HostBridge::callStaticVoid(kClass, c.method, kVoid);
        EXPECT_TRUE(called) << c.received;
        EXPECT_EQ(takeCalls(), c.received);
        // An assertion rather than an expectation, because the next line indexes events[0].
        ASSERT_EQ(events.size(), 1u) << c.received;
        EXPECT_TRUE(events[0].find("resolved")->asBool()) << c.received;
    }
}

TEST_F(JniFullHost, QueriesAnswerWhatTheHostSays) {
    const struct {
        const char* method;
        const char* field;
    } queries[] = {{"isInterstialOpen", "interstitialOpen"}, {"isInterstialClosed", "interstitialClosed"}};
    for (const auto& q : queries) {
        // The answer changes in both directions, so a result kept from an earlier call would be
        // noticed.
        for (const bool answer : {true, false, true}) {
            setStaticBool(q.field, answer);
            events.clear();
            EXPECT_EQ(HostBridge::callStaticBool(kClass, q.method, kBool), std::optional<bool>(answer))
                << q.method;
            EXPECT_EQ(takeCalls(), q.method);
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].find("result")->asBool(), answer) << q.method;
        }
        setStaticBool(q.field, false);
    }
}

// Covers an unknown class, a wrong package, a name differing only in case, and real methods asked
// for with the wrong parameters or return type. JNI matches name and full signature exactly, so
// none of them may resolve.
TEST_F(JniFullHost, UnresolvableCallsAreSkipped) {
    const struct {
        const char* cls;
        const char* method;
        const char* sig;
    } cases[] = {
        {"com/quillfern/Gearbay/Missing", "showAddBanner", kVoid},
        {"com/quillfern/Other/Gearbay", "openURL", kUrl},
        {kClass, "showaddbanner", kVoid},
        {kClass, "showAddBanner", kUrl},
        {kClass, "openURL", kVoid},
        {kClass, "isInterstialOpen", kVoid},
        {kClass, "takeCallz", "()Ljava/lang/String;"},
    };
    for (const auto& c : cases) {
        events.clear();
        const std::string what = std::string(c.cls) + " " + c.method + " " + c.sig;
        EXPECT_FALSE(std::string(c.sig) == kUrl ? HostBridge::callStaticVoid(c.cls, c.method, c.sig, "x")
                                                : HostBridge::callStaticVoid(c.cls, c.method, c.sig))
            << what;
        // A failed JNI lookup raises a Java error such as NoSuchMethodError; the backend has to
        // clear it before returning, or the next JNI call would run with it pending.
        EXPECT_FALSE(jnitest::env()->ExceptionCheck()) << what;
        ASSERT_EQ(events.size(), 1u);
        EXPECT_FALSE(events[0].find("resolved")->asBool()) << what;
    }
    // A query that cannot be resolved gives nullopt, which callers can tell from a real answer of
    // false. showAddBanner exists, but returns void and so does not match ()Z.
    EXPECT_EQ(HostBridge::callStaticBool(kClass, "showAddBanner", kBool), std::nullopt);
    EXPECT_EQ(HostBridge::callStaticBool(kClass, "nothing", kBool), std::nullopt);
    EXPECT_EQ(takeCalls(), "");
}

// A method resolved under one kind of signature is not called as another.
TEST_F(JniFullHost, AMethodIsCalledOnlyAsItsSignatureSays) {
    // Resolving on the backend itself yields a method object that can then be called in a way its
    // signature does not allow.
    auto& backend = HostBridge::backend();
    auto banner = backend.resolve(kClass, "showAddBanner", kVoid);
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->callBool());
    auto open = backend.resolve(kClass, "isInterstialOpen", kBool);
    ASSERT_NE(open, nullptr);
    open->callVoid(nullptr);
    // Neither mismatched call reached Java.
    EXPECT_EQ(takeCalls(), "");
    // Called without its argument, openURL sees null rather than garbage.
    auto url = backend.resolve(kClass, "openURL", kUrl);
    ASSERT_NE(url, nullptr);
    url->callVoid(nullptr);
    EXPECT_EQ(takeCalls(), "openURL");
}

// Under -Xcheck:jni, more live local references than the frame's capacity is a warning, so a
// reference left behind by any call shows long before the loop ends.
TEST_F(JniFullHost, ManyCallsLeaveNoLocalReferences) {
    JNIEnv* e = jnitest::env();
    // One reference leaked per round would pile up to 10000 against room for 16. The warning goes
    // into the VM output, which TearDown expects to be empty.
    ASSERT_EQ(e->PushLocalFrame(16), 0);
    for (int i = 0; i < 10000; ++i) {
        HostBridge::callStaticVoid(kClass, kVoidMethods[i % 5], kVoid);
        HostBridge::callStaticVoid(kClass, "openURL", kUrl, "https://example.org/?n=" + std::to_string(i));
        (void)HostBridge::callStaticBool(kClass, kQueries[i % 2],
                                         kBool);                    // its references count, not its answer
        HostBridge::callStaticVoid(kClass, "showAddBanner", kUrl);  // method not found
        HostBridge::callStaticVoid("com/quillfern/Nothing", "showAddBanner", kVoid);  // class not found
        // Resolved but never called: the method's end releases the class.
        (void)HostBridge::backend().resolve(kClass, "hideAddBanner", kVoid);
        // Drains the host's record now and then, so it does not grow for the whole loop.
        if (i % 1000 == 0) takeCalls();
    }
    e->PopLocalFrame(nullptr);
    takeCalls();
}

TEST_F(JniFullHost, AThrowingHostMethodDoesNotStopTheGame) {
    const struct {
        const char* method;
        const char* sig;
    } cases[] = {{"showAddBanner", kVoid}, {"openURL", kUrl}, {"isInterstialClosed", kBool}};
    // Set to true so that the false expected from the throwing query cannot simply be the field's
    // value.
    setStaticBool("interstitialClosed", true);
    for (const auto& c : cases) {
        throwFrom(c.method);
        const std::string sig = c.sig;
        if (sig == kBool) {
            // The answer of a call that threw is false.
            EXPECT_EQ(HostBridge::callStaticBool(kClass, c.method, kBool), std::optional<bool>(false));
        } else if (sig == kUrl) {
            // A call that threw still counts as made, so the result is true: it tells whether the
            // method was resolved and called, not whether it succeeded.
            EXPECT_TRUE(HostBridge::callStaticVoid(kClass, c.method, kUrl, "https://example.org"));
        } else {
            EXPECT_TRUE(HostBridge::callStaticVoid(kClass, c.method, kVoid));
        }
        EXPECT_FALSE(jnitest::env()->ExceptionCheck()) << c.method;
        // Described, not swallowed.
        EXPECT_NE(jnitest::takeVmOutput().find("Exception in thread"), std::string::npos) << c.method;
        throwFrom("");
        EXPECT_TRUE(HostBridge::callStaticVoid(kClass, "hideAddBanner", kVoid)) << c.method;
        EXPECT_EQ(HostBridge::callStaticBool(kClass, "isInterstialClosed", kBool), std::optional<bool>(true));
        const std::string first = sig == kUrl ? "openURL https://example.org" : c.method;
        // The host records a call before it throws, so the failed call comes first. For
        // showAddBanner the record is showAddBanner, hideAddBanner, isInterstialClosed, one a
        // line.
        EXPECT_EQ(takeCalls(), first + "\nhideAddBanner\nisInterstialClosed");
    }
    setStaticBool("interstitialClosed", false);
}

// Another native thread is attached for its calls and detached when it ends.
TEST_F(JniFullHost, CallsFromANewThreadAttachIt) {
    // With the listener off, nothing is appended to events from the other thread.
    gb::Trace::setListener({});
    setStaticBool("interstitialOpen", true);
    const int threadsBefore = javaThreads();
    for (int round = 0; round < 3; ++round) {
        bool called = false;
        std::optional<bool> open;
        std::thread t([&] {
            called = HostBridge::callStaticVoid(kClass, "openURL", kUrl, "https://example.org/t");
            open = HostBridge::callStaticBool(kClass, "isInterstialOpen", kBool);
        });
        // Once join returns the thread has ended, so its detaching must be done before javaThreads
        // counts again. Three rounds show that each new thread is attached afresh and that none
        // adds to the count.
        t.join();
        EXPECT_TRUE(called);
        EXPECT_EQ(open, std::optional<bool>(true));
        EXPECT_EQ(takeCalls(), "openURL https://example.org/t\nisInterstialOpen");
        EXPECT_EQ(javaThreads(), threadsBefore) << "round " << round;
    }
    setStaticBool("interstitialOpen", false);
}

TEST_F(JniFullHost, NothingResolvesWithoutARecordedVm) {
    EXPECT_EQ(gb::JniHostBackend::javaVM(), jnitest::vm());
    gb::JniHostBackend::setJavaVM(nullptr);
    EXPECT_FALSE(HostBridge::callStaticVoid(kClass, "showAddBanner", kVoid));
    EXPECT_EQ(HostBridge::callStaticBool(kClass, "isInterstialOpen", kBool), std::nullopt);
    // The helper still works without the recorded VM, as it uses the test's own environment.
    EXPECT_EQ(takeCalls(), "");
    // Loading again restores the VM, and the same backend object resolves once more.
    EXPECT_EQ(JNI_OnLoad(jnitest::vm(), nullptr), JNI_VERSION_1_4);
    EXPECT_TRUE(HostBridge::callStaticVoid(kClass, "showAddBanner", kVoid));
    EXPECT_EQ(takeCalls(), "showAddBanner");
}

TEST_F(JniEmptyHost, EveryCallIsSkipped) {
    JNIEnv* e = jnitest::env();
    ASSERT_EQ(e->PushLocalFrame(16), 0);
    for (int round = 0; round < 1000; ++round) {
        events.clear();
        for (const char* m : kVoidMethods) EXPECT_FALSE(HostBridge::callStaticVoid(kClass, m, kVoid)) << m;
        EXPECT_FALSE(HostBridge::callStaticVoid(kClass, "openURL", kUrl, "https://example.org"));
        for (const char* q : kQueries)
            EXPECT_EQ(HostBridge::callStaticBool(kClass, q, kBool), std::nullopt) << q;
        EXPECT_FALSE(e->ExceptionCheck());
        // Five void methods, one openURL and two queries: a skipped call still reports one event
        // each.
        ASSERT_EQ(events.size(), 8u);
        for (const auto& ev : events) EXPECT_FALSE(ev.find("resolved")->asBool());
    }
    e->PopLocalFrame(nullptr);
    // The class itself is found, since its static field is read here; only its methods are
    // missing.
    EXPECT_EQ(staticInt("calls"), 0);
}

}  // namespace
