#include "LoadingScene.h"

#include <string>

#include "GameHost.h"
#include "SceneFlow.h"
#include "engine/action/Action.h"
#include "engine/base/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

using namespace gb;

int LoadingScene::sceneNum = 1;
float LoadingScene::currentTime = 3.0f;

namespace {

// "…/%d.png" with 1 to 5; the background and the bar draw their own.
std::string randomPicture(const char* folder) {
    const int n = Random::next() % 5 + 1;
    return std::string(folder) + std::to_string(n) + ".png";
}

}  // namespace

bool LoadingScene::init() {
    if (!Layer::init()) return false;
    winSize = SceneManager::instance().getWinSize();
    GameHost::call("requestNewInterstitial");

    auto bg = Sprite::create(randomPicture("loading scene/bg/"));
    bg->setPosition(winSize.width * 0.5f, winSize.height * 0.5f);
    background = addChild(std::move(bg), 0, "background");

    auto title = Sprite::create("main page/text.png");
    title->setPosition(477.46893f, 347.9541f);
    loadingTitle = addChild(std::move(title), 0, "loadingTitle");
    loadingTitle->runAction(
        act::repeatForever(act::sequence(act::scaleTo(0.5, 1.0f), act::scaleTo(0.5, 0.95f))));

    auto frame = Sprite::create("loading scene/bar/bgBar.png");
    frame->setPosition(winSize.width * 0.5f, 131.3103f);
    barFrame = addChild(std::move(frame), 0, "barFrame");

    auto fill = Sprite::create(randomPicture("loading scene/bar/"));
    fill->setPosition(274.14133f, 131.3103f);
    fill->setAnchorPoint({0.0f, 0.5f});
    fill->setScaleX(0.0f);
    barFill = addChild(std::move(fill), 0, "barFill");

    barProgress = 0.0f;
    barDuration = 8.0f;
    currentTime = 8.0f;

    schedule([this](float dt) { changeTime(dt); }, 0.5, "changeTime");
    schedule([this](float dt) { increaseBar(dt); }, 0.01, "increaseBar");

    setTouchEnabled(true);
    return true;
}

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
