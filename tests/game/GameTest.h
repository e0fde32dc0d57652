#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Car4AssemblingScene.h"
#include "CarAssemblingScene.h"
#include "ColorScene.h"
#include "GameApp.h"
#include "GameHost.h"
#include "LoadingScene.h"
#include "SelectionScene.h"
#include "TestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/driver/Driver.h"
#include "engine/driver/Registry.h"
#include "engine/host/ScriptedHost.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace gbtest {

// The game on the headless platform with the scripted host, every trace event kept. Each
// test starts from the process's first values, and no run may miss an asset.
class GameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gb::Assets::setRoot(GEARBAY_ASSET_DIR);
        gb::Assets::resetReported();
        gb::AudioEngine::instance().reset();
        gb::SceneRegistry::clear();
        gb::ProgressRegistry::clear();
        auto scripted = std::make_unique<gb::ScriptedHost>(GameHost::description());
        host = scripted.get();
        gb::HostBridge::setBackend(std::move(scripted));
        gb::Random::seed(7);
        SelectionScene::carSelected = 1;
        LoadingScene::sceneNum = 1;
        LoadingScene::currentTime = 3.0f;
        GameApp::registerGame();
    }
    void TearDown() override {
        EXPECT_TRUE(eventsOf("missing-asset").empty()) << eventsOf("missing-asset").front().dump();
        EXPECT_TRUE(eventsOf("assert").empty());
        gb::HostBridge::setBackend(nullptr);
        gb::SceneRegistry::clear();
        gb::ProgressRegistry::clear();
        gb::AudioEngine::instance().reset();
        EngineTest::TearDown();
    }

    // Runs a script; the error of the step that failed, empty when it all ran.
    std::string run(const std::string& script) {
        gb::Driver driver(platform, host);
        std::string error;
        if (!driver.loadText(script, &error)) return "load: " + error;
        if (!driver.run(&error)) return "run: " + error;
        return {};
    }

    void launch() { ASSERT_TRUE(app.onLaunched()); }

    // A stand-in for a scene class that is not in the game yet.
    static void stubScene(const std::string& name) {
        gb::SceneRegistry::add(name, [name] { return gb::Scene::create(name); });
    }

    // "ev" and the key that tells events of one kind apart, for order checks.
    static std::string brief(const gb::Json& e) {
        const std::string ev = e.find("ev")->asString();
        for (const char* key : {"method", "path", "name", "text"})
            if (const gb::Json* v = e.find(key)) return ev + " " + v->asString();
        return ev;
    }
    std::vector<std::string> briefsAt(double frame) const {
        std::vector<std::string> out;
        for (const gb::Json& e : events)
            if (e.find("frame")->asNumber() == frame && e.find("ev")->asString() != "touch")
                out.push_back(brief(e));
        return out;
    }
    std::vector<gb::Json> hostCalls(const std::string& method) const {
        std::vector<gb::Json> out;
        for (const gb::Json& e : eventsOf("host"))
            if (e.find("method")->asString() == method) out.push_back(e);
        return out;
    }
    std::vector<std::string> logLines() const {
        std::vector<std::string> out;
        for (const gb::Json& e : eventsOf("log")) out.push_back(e.find("text")->asString());
        return out;
    }
    std::size_t effectsOf(const std::string& path) const {
        std::size_t n = 0;
        for (const gb::Json& e : eventsOf("effect")) n += e.find("path")->asString() == path;
        return n;
    }

    template <class T>
    static T* runningLayer() {
        gb::Scene* s = sm().getRunningScene();
        if (!s || s->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(s->getChildren().front().get());
    }

    GameApp app;
    gb::HeadlessPlatform platform{app};
    gb::ScriptedHost* host = nullptr;
};

}  // namespace gbtest
