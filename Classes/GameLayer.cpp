/*
 * Gives the stations their common start and services: the banner choice, the back key, texture
 * swaps and the fireworks. The banner and link requests go out through GameHost by method name.
 */
#include "GameLayer.h"

#include "GameHost.h"
#include "StationKit.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

void GameLayer::onBackKey() {
    GameHost::call("showExitDialogue");
    gb::log("You pressed back button");
}

// A station calls this first in its own init() and gives up if it returns false. When the base
// layer fails, the banner and back key are left untouched.
bool GameLayer::initStation(Banner banner) {
    if (!Layer::init()) return false;
    if (banner == Banner::Show)
        showAddBanner();
    else
        hideAddBanner();
    winSize = gb::SceneManager::instance().getWinSize();
    setBackKeyEnabled(true);
    return true;
}

void GameLayer::changetexture(gb::Sprite* sprite, const std::string& path) { sprite->setTexture(path, true); }

void GameLayer::openURL(const std::string& url) { GameHost::call("openURL", url); }

void GameLayer::showAddBanner() { GameHost::call("showAddBanner"); }

void GameLayer::hideAddBanner() { GameHost::call("hideAddBanner"); }

void GameLayer::showParitcles() {
    const gb::Size win = gb::SceneManager::instance().getWinSize();
    auto burst = [&](const char* file, const char* name) {
        auto p = gb::ParticleSystem::create(file);
        p->setPosition(win.width * 0.5f, win.height * 0.5f);
        // The layer takes ownership of the emitter; the fields filled below only point to it and
        // are overwritten by the next call.
        return addChild(std::move(p), 30, name);
    };
    fireworkGreen = burst("Sounds/fW_Green.plist", "fireworkGreen");
    fireworkRed = burst("Sounds/fW_Red.plist", "fireworkRed");
    fireworkYellow = burst("Sounds/fW_Yellow.plist", "fireworkYellow");
    fireworkBlue = burst("Sounds/fW_Blue.plist", "fireworkBlue");
    fireworkBlue2 = burst("Sounds/fW_Blue.plist", "fireworkBlue2");
    // Callers that silence effects have to do so before showParitcles(), or this sound goes too.
    gb::AudioEngine::instance().playEffect(kit::sound::kFireworks);
}
