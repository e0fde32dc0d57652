/*
 * Builds the loading screen and leaves it in one of two ways: changeTime goes on once the host
 * reports its ad closed, increaseBar when the time has run out. Either one unschedules both
 * callbacks as it leaves. Whoever opens the screen sets sceneNum first, since goToNextScene picks
 * the target from it.
 */
#include "LoadingScene.h"

#include <string>

#include "GameHost.h"
#include "SceneFlow.h"
#include "StationKit.h"
#include "engine/action/Action.h"
#include "engine/base/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

using namespace gb;
using kit::place;

int LoadingScene::sceneNum = 1;
// Only a starting value: init sets it to 8 before the first step.
float LoadingScene::currentTime = 3.0f;

namespace {

// One of five pictures; the background and the bar draw their own.
std::string randomPicture(const char* pattern) { return kit::numbered(pattern, {Random::next() % 5 + 1}); }

}  // namespace

bool LoadingScene::init() {
    if (!Layer::init()) return false;
    winSize = SceneManager::instance().getWinSize();
    GameHost::call("requestNewInterstitial");

    background = place(*this, randomPicture("loading scene/bg/%d.png"),
                       {winSize.width * 0.5f, winSize.height * 0.5f}, 0, "background");
    loadingTitle = place(*this, "main page/text.png", {477.46893f, 347.9541f}, 0, "loadingTitle");
    loadingTitle->runAction(kit::pulse(0.5, 1.0f, 0.95f));
    barFrame = place(*this, "loading scene/bar/bgBar.png", {winSize.width * 0.5f, 131.3103f}, 0, "barFrame");
    barFill = place(*this, randomPicture("loading scene/bar/%d.png"), {274.14133f, 131.3103f}, 0, "barFill");
    // Anchored at its left edge, the bar grows to the right as its x scale rises.
    barFill->setAnchorPoint({0.0f, 0.5f});
    barFill->setScaleX(0.0f);

    barProgress = 0.0f;
    // Must equal currentTime below: each step adds 0.01 / 8 = 0.00125 to the bar and takes 0.01
    // off the time, so both finish after about 800 steps.
    barDuration = 8.0f;
    currentTime = 8.0f;

    schedule([this](float dt) { changeTime(dt); }, 0.5, "changeTime");
    schedule([this](float dt) { increaseBar(dt); }, 0.01, "increaseBar");

    setTouchEnabled(true);
    return true;
}

// Counts calls and ignores the time passed, so late calls make the wait longer.
void LoadingScene::increaseBar(float) {
    if (currentTime >= 0) {
        // The bar shows the steps before this one, so it never passes full.
        barFill->setScaleX(barProgress);
        barProgress = float(double(barProgress) + (1.0 / double(barDuration)) * 0.01);
        currentTime = float(double(currentTime) - 0.01);
    } else {
        goToNextScene();
        unscheduleAllCallbacks();
    }
}

void LoadingScene::changeTime(float) {
    // Without an answer from the host neither branch runs, and the bar alone ends the wait.
    const std::optional<bool> open = GameHost::ask("isInterstialOpen");
    if (open && !*open) GameHost::call("showAdmobInterstitial");

    const std::optional<bool> closed = GameHost::ask("isInterstialClosed");
    if (closed && *closed) {
        unscheduleAllCallbacks();
        loadingTitle->setScale(0.1f);
        goToNextScene();
    }
}

void LoadingScene::goToNextScene() {
    if (sceneNum == 1) SceneFlow::go(className, SceneFlow::Trigger::LoadingDone, 1);
    if (sceneNum == 2) SceneFlow::go(className, SceneFlow::Trigger::LoadingDone, 2);
}
