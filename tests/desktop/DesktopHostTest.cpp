/*
 * Tests how the desktop host opens web addresses and which host methods it offers. The fixture
 * writes a small shell script that records its arguments, and the tests hand that script to
 * UrlOpener as its program, wait for the child processes to end, and compare the recorded
 * arguments and the logged events. One test takes the whole way through the host bridge and the
 * parental gate, and the last checks method lookup alone, against a table.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameHost.h"
#include "GateKeys.h"
#include "TestSupport.h"
#include "engine/host/HostBridge.h"
#include "platform/common/ParentalGate.h"
#include "platform/linux/DesktopHost.h"

namespace {

namespace fs = std::filesystem;
using Result = UrlOpener::Result;

constexpr const char* kClass = GameHost::kClassPath;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A stand-in for the browser opener: writes its arguments, NUL after each, to a file.
class Opener : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = gbtest::freshTestDir("url-opener");
        argvFile = dir / "argv";
        script = dir / "opener";
        // "for a" with no list walks the script's arguments. A NUL cannot occur inside an
        // argument, so spaces and quotes in one stay unambiguous. The temporary stream closes at
        // the end of this statement, so the script is complete, and no longer open for writing,
        // before anything runs it.
        std::ofstream(script) << "#!/bin/sh\nfor a; do printf '%s\\0' \"$a\"; done > '" << argvFile.string()
                              << "'\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    void TearDown() override {
        // Replaces the host a test may have installed, which also ends the life of any raw pointer
        // kept to it.
        gb::HostBridge::setBackend(std::make_unique<gb::NoHostBackend>());
        EngineTest::TearDown();
    }

    // Waits for every opener to end (they run on their own), then reads what the last wrote.
    static bool waitFor(UrlOpener& opener) {
        // The limit turns an opener that hangs into a false result instead of a test that never
        // ends.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (opener.running() > 0 && std::chrono::steady_clock::now() < until) {
            opener.reap();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return opener.running() == 0;
    }
    std::vector<std::string> argvWritten() const {
        std::vector<std::string> out;
        const std::string all = readFile(argvFile);
        std::size_t start = 0;
        // Each NUL ends one argument: "a", NUL, "bc", NUL gives "a" and "bc". Text after the last
        // NUL is dropped, and a file that was never written reads as empty and gives no arguments.
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == '\0') {
                out.push_back(all.substr(start, i - start));
                start = i + 1;
            }
        return out;
    }
    bool logged(const std::string& words) const {
        for (const auto& e : eventsOf("log"))
            if (e.find("text")->asString().find(words) != std::string::npos) return true;
        return false;
    }

    fs::path dir, argvFile, script;
};

TEST_F(Opener, TheAddressIsTheOneArgumentAndNothingElseRuns) {
    const fs::path canary = dir / "ran";
    // Apart from the plain first one, these hold characters that a shell would split on, expand or
    // run. Several would create the canary file if a shell ever read them. The last also shows
    // that the scheme may be in capitals.
    const std::string addresses[] = {
        "https://store.example/store/apps/details?id=com.quillfern.Gearbay",
        "https://store.example/a page with spaces",
        "http://store.example/\"quoted\" and 'single'",
        "https://store.example/;touch " + canary.string() + ";",
        "https://store.example/$(touch " + canary.string() + ")",
        "https://store.example/`touch " + canary.string() + "`|touch " + canary.string() + "&&x",
        "HTTPS://store.example/*?[a]~ \\ > " + canary.string(),
    };
    UrlOpener opener(script.string());
    for (const std::string& url : addresses) {
        SCOPED_TRACE(url);
        // Whatever is read below must come from this address's own opener.
        fs::remove(argvFile);
        EXPECT_EQ(opener.open(url), Result::Started);
        ASSERT_TRUE(waitFor(opener));
        // Comparing the whole list catches an address split in two and an extra argument as well
        // as a changed one.
        EXPECT_EQ(argvWritten(), std::vector<std::string>{url});
        EXPECT_FALSE(fs::exists(canary));
    }
}

TEST_F(Opener, AddressesThatAreNotWebPagesAreRefused) {
    // Covers an empty address, other schemes, a word that a program would take for an option, a
    // missing host, a missing scheme and control characters.
    const char* refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "--help",
        "ftp://store.example/",
        "http://",
        "https:///path-without-host",
        "store.example/no-scheme",
        "https://store.example/a\nb",
        "https://store.example/\x7f",
    };
    UrlOpener opener(script.string());
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        // Each address has to log its own refusal; without this the first one would satisfy them
        // all.
        events.clear();
        EXPECT_EQ(opener.open(url), Result::Refused);
        EXPECT_EQ(opener.running(), 0u);
        EXPECT_TRUE(logged("refused"));
    }
    // Checked once at the end, as no refused address may have started the script.
    EXPECT_FALSE(fs::exists(argvFile));
}

TEST_F(Opener, AMissingProgramIsLoggedAndTheGameGoesOn) {
    UrlOpener opener((dir / "no-such-opener").string());
    // The failed start is already known when open returns, with no waiting or reaping.
    EXPECT_EQ(opener.open("https://store.example/"), Result::Failed);
    EXPECT_TRUE(logged("could not open https://store.example/"));
    EXPECT_EQ(opener.running(), 0u);
}

TEST_F(Opener, ReturnsAtOnceAndLeavesNoZombies) {
    // An opener that takes its time, as a browser starting up might.
    std::ofstream(script) << "#!/bin/sh\nsleep 0.3\n";
    // Rewriting the script only truncated it, so it keeps the permission to run given in SetUp.
    UrlOpener opener(script.string());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) ASSERT_EQ(opener.open("https://store.example/"), Result::Started);
    // Waiting for even one opener would take 300 ms and break this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_EQ(opener.running(), 5u);
    ASSERT_TRUE(waitFor(opener));
}

TEST_F(Opener, ProgramComesFromTheArgumentThenTheEnvironmentThenXdgOpen) {
    ::unsetenv("GEARBAY_URL_OPENER");
    EXPECT_EQ(UrlOpener().program(), "xdg-open");
    ::setenv("GEARBAY_URL_OPENER", script.c_str(), 1);
    EXPECT_EQ(UrlOpener().program(), script.string());
    // The variable is still set here, so this shows that the argument wins over it.
    EXPECT_EQ(UrlOpener("other").program(), "other");
    ::unsetenv("GEARBAY_URL_OPENER");
}

TEST_F(Opener, DesktopHostOpensThroughTheBridge) {
    auto host = std::make_unique<DesktopHost>(GameHost::description(), script.string());
    // The bridge takes ownership of the host; this pointer stays good until TearDown replaces the
    // backend.
    DesktopHost* raw = host.get();
    gb::HostBridge::setBackend(std::move(host));
    const std::string url = "https://store.example/store/apps/developer?id=Quillfern";
    EXPECT_TRUE(gb::HostBridge::callStaticVoid(kClass, "openURL", "(Ljava/lang/String;)V", url));
    // A grown-up answers the gate first.
    ASSERT_TRUE(ParentalGate::isShown());
    // The call has only put up the gate; no opener starts before the answer.
    EXPECT_EQ(raw->urlOpener().running(), 0u);
    const ParentalGate::Question q = ParentalGate::shownQuestion();
    // The gate takes the sum as two digits, tens first: 14 is pressed as 1 then 4, and 7 as 0 then
    // 7. This works for sums up to 99.
    for (int digit : {(q.a + q.b) / 10, (q.a + q.b) % 10}) gbtest::pressGateKey(digit);
    ASSERT_TRUE(waitFor(raw->urlOpener()));
    EXPECT_EQ(argvWritten(), std::vector<std::string>{url});
}

TEST(DesktopHostMethods, TheFourAdMethodsAreAbsentAndTheRestResolve) {
    struct Case {
        const char* classPath;
        const char* method;
        const char* signature;
        bool resolves;
    };
    // A method resolves only when class, name and signature all match, so the table also tries
    // known names with a wrong signature or class.
    const Case cases[] = {
        {kClass, "showAddBanner", "()V", true},
        {kClass, "hideAddBanner", "()V", true},
        {kClass, "openURL", "(Ljava/lang/String;)V", true},
        {kClass, "showExitDialogue", "()V", true},
        {kClass, "requestNewInterstitial", "()V", false},
        {kClass, "isInterstialOpen", "()Z", false},
        {kClass, "showAdmobInterstitial", "()V", false},
        {kClass, "isInterstialClosed", "()Z", false},
        {kClass, "openURL", "()V", false},
        {kClass, "showAddBanner", "()Z", false},
        {kClass, "showExitDialogue", "(Ljava/lang/String;)V", false},
        {"com/quillfern/Gearbay/Other", "showAddBanner", "()V", false},
        {kClass, "quit", "()V", false},
    };
    // The opener program is "true", which does nothing; the loop only looks methods up and never
    // calls them.
    DesktopHost host(GameHost::description(), "true");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + c.signature + " on " + c.classPath);
        EXPECT_EQ(host.resolve(c.classPath, c.method, c.signature) != nullptr, c.resolves);
    }
}

}  // namespace
