/*
 * Moves the game between scenes by looking up rows in a constant table. go takes the current
 * scene's name, a trigger and an optional number; find picks the row, build makes the destination,
 * and only then is the scene manager asked to swap. Because building comes first, a failure at
 * either step returns false with the running scene untouched. start follows the same path for the
 * launch row but runs the scene instead of replacing one.
 */
#include "SceneFlow.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/driver/Registry.h"
#include "engine/scene/SceneManager.h"

namespace {

using T = SceneFlow::Trigger;

// The first three fields together are the key and must be unique, since find stops at the first
// match. LoadingScene has rows only for 1 and 2, so asking with the default 0 matches nothing.
constexpr SceneFlow::Change kChanges[] = {
    {"", T::Launch, 0, "MainScene", 0.0},
    {"MainScene", T::PlayButton, 0, "LoadingScene", 1.0},
    {"LoadingScene", T::LoadingDone, 1, "SelectionScene", 0.1},
    {"LoadingScene", T::LoadingDone, 2, "EndScene", 0.1},
    {"SelectionScene", T::CraneDone, 0, "CarScratchRemover", 0.5},
    {"CarScratchRemover", T::NextButton, 1, "CarAssemblingScene", 0.5},
    {"CarScratchRemover", T::NextButton, 2, "Car2AssemblingScene", 0.5},
    {"CarScratchRemover", T::NextButton, 3, "Car3AssemblingScene", 0.5},
    {"CarScratchRemover", T::NextButton, 4, "Car4AssemblingScene", 0.5},
    {"CarScratchRemover", T::BackButton, 0, "SelectionScene", 0.5},
    {"CarAssemblingScene", T::NextButton, 0, "EngineScene", 0.5},
    {"Car2AssemblingScene", T::NextButton, 0, "EngineScene", 0.5},
    {"Car3AssemblingScene", T::NextButton, 0, "EngineScene", 0.5},
    {"Car4AssemblingScene", T::NextButton, 0, "EngineScene", 0.5},
    {"CarAssemblingScene", T::BackButton, 0, "SelectionScene", 0.5},
    {"Car2AssemblingScene", T::BackButton, 0, "SelectionScene", 0.5},
    {"Car3AssemblingScene", T::BackButton, 0, "SelectionScene", 0.5},
    {"Car4AssemblingScene", T::BackButton, 0, "SelectionScene", 0.5},
    {"EngineScene", T::NextButton, 0, "ColorScene", 1.0},
    {"EngineScene", T::BackButton, 0, "SelectionScene", 1.0},
    {"ColorScene", T::NextButton, 0, "LoadingScene", 0.0},
    {"EndScene", T::HomeButton, 0, "MainScene", 1.0},
};

// Scene classes are built by name through the registry the game fills at launch; a name
// nobody registered leaves the running scene as it is, with one log line.
std::unique_ptr<gb::Scene> build(const SceneFlow::Change& c) {
    const gb::SceneRegistry::Factory factory = gb::SceneRegistry::find(c.to);
    if (!factory) {
        gb::log("unknown scene: %s", c.to);
        return nullptr;
    }
    std::unique_ptr<gb::Scene> scene = factory();
    if (!scene) gb::log("scene could not be built: %s", c.to);
    return scene;
}

}  // namespace

std::span<const SceneFlow::Change> SceneFlow::table() { return kChanges; }

const SceneFlow::Change* SceneFlow::find(const std::string& from, Trigger trigger, int when) {
    // The comparison is by characters, not by address. The returned pointer refers to static
    // storage, so it stays valid for the whole run.
    for (const Change& c : kChanges)
        if (from == c.from && c.trigger == trigger && c.when == when) return &c;
    return nullptr;
}

bool SceneFlow::go(const std::string& from, Trigger trigger, int when) {
    const Change* c = find(from, trigger, when);
    if (!c) {
        gb::log("no scene change from %s on this", from.c_str());
        return false;
    }
    std::unique_ptr<gb::Scene> scene = build(*c);
    if (!scene) return false;
    gb::SceneManager& sm = gb::SceneManager::instance();
    // ColorScene's row, with 0.0, takes the plain call; EndScene's, with 1.0, fades for one
    // second.
    if (c->fade > 0.0)
        sm.replaceScene(std::move(scene), c->fade);
    else
        sm.replaceScene(std::move(scene));
    return true;
}

bool SceneFlow::start() {
    const Change* c = find("", Trigger::Launch);
    // The launch row's fade is not read here.
    std::unique_ptr<gb::Scene> scene = c ? build(*c) : nullptr;
    if (!scene) return false;
    gb::SceneManager::instance().runWithScene(std::move(scene));
    return true;
}
