#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Trace.h"
#include "engine/host/HostDescription.h"
#include "engine/scene/SceneManager.h"

namespace gbtest {

// A test name from a case's description: letters and digits kept, the rest '_'.
inline std::string nameOf(const char* text) {
    std::string out;
    for (const char* c = text; *c; ++c) {
        const auto u = static_cast<unsigned char>(*c);
        out += ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) ? *c : '_';
    }
    return out;
}

// An empty folder of the current test's own under the build's test area.
inline std::filesystem::path freshTestDir(const char* area) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir = std::filesystem::path(GEARBAY_TEST_TMP) / area / info->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A host of the tests' own, so that engine tests need no game: plain calls, one taking a
// text, and two queries.
inline gb::HostDescription probeHost() {
    return {"org/example/probe/ProbeHost",
            {{"showBanner", "()V"},
             {"hideBanner", "()V"},
             {"openLink", "(Ljava/lang/String;)V"},
             {"askParent", "()V"},
             {"requestAd", "()V"},
             {"isReady", "()Z"},
             {"showAd", "()V"},
             {"isDone", "()Z"}}};
}

// Fresh engine state per test, and every trace event kept for inspection.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        gb::SceneManager::instance().reset();
        gb::Trace::setListener([this](const gb::Json& e) { events.push_back(e); });
    }
    void TearDown() override {
        gb::SceneManager::instance().reset();
        gb::Trace::setListener({});
    }

    static gb::SceneManager& sm() { return gb::SceneManager::instance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) sm().frame();
    }
    // Runs a named scene with a plain layer and returns the scene.
    static gb::Scene* runScene(const std::string& name = "Test") {
        auto s = gb::Scene::create(name);
        gb::Scene* raw = s.get();
        sm().runWithScene(std::move(s));
        return raw;
    }

    std::vector<gb::Json> eventsOf(const std::string& ev) const {
        std::vector<gb::Json> out;
        for (const auto& e : events)
            if (e.find("ev")->asString() == ev) out.push_back(e);
        return out;
    }

    std::vector<gb::Json> events;
};

}  // namespace gbtest
