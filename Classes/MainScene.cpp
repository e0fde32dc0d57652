#include "MainScene.h"

#include "LoadingScene.h"
#include "SceneFlow.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

using namespace gb;

namespace {

constexpr const char* kPop = "Sounds/bubble_pop-01.mp3";
constexpr Vec2 kPlayPosition{805.5873f, 338.8261f};

ActionPtr pulse() {
    return act::repeatForever(act::sequence(act::scaleTo(0.5, 1.1f), act::scaleTo(0.5, 1.0f)));
}

Sprite* place(Node* parent, const char* path, Vec2 position, int z, const char* name) {
    auto sprite = Sprite::create(path);
    sprite->setPosition(position);
    return parent->addChild(std::move(sprite), z, name);
}

}  // namespace

bool MainScene::init() {
    if (!Layer::init()) return false;
    showAddBanner();
    winSize = SceneManager::instance().getWinSize();

    AudioEngine& audio = AudioEngine::instance();
    audio.stopAllEffects();
    audio.playBackgroundMusic("Sounds/bg.mp3", true);
    audio.setBackgroundMusicVolume(0.08f);
    audio.playEffect("Sounds/siren.mp3", true);

    setBackKeyEnabled(true);

    background =
        place(this, "main page/bg.png", {winSize.width * 0.5f, winSize.height * 0.5f}, 0, "background");
    carPicture = place(this, "main page/car.png", {556.0563f, 174}, 1, "carPicture");
    flashingLight = place(this, "main page/1.png", {439.43652f, 376}, 2, "flashingLight");
    gamesButton = place(this, "main page/Games.png", {767.6916f, 246.14684f}, 3, "gamesButton");
    gamesButton->runAction(pulse());
    rateButton = place(this, "main page/rate-us.png", {858.9589f, 246.14684f}, 3, "rateButton");
    rateButton->runAction(pulse());
    playButton = place(this, "main page/play.png", kPlayPosition, 3, "playButton");
    playButton->runAction(pulse());
    titleText = place(this, "main page/text.png", {720.7235f, 464.67163f}, 5, "titleText");
    titleText->setScale(0.7f);
    titleText->runAction(
        act::repeatForever(act::sequence(act::rotateTo(0.5, 1.0f), act::rotateTo(0.5, -2.0f))));

    characterBody = place(this, "main page/character/1.png", {116.61975f, 205.99998f}, 3, "characterBody");
    characterPart4 =
        place(characterBody, "main page/character/4.png", {153.80286f, 506}, -3, "characterPart4");
    characterPart5 =
        place(characterBody, "main page/character/5.png", {155.49298f, 506}, -3, "characterPart5");
    characterEyesClosed = place(characterBody, "main page/character/close-eyes 3.png", {153.80283f, 506}, 4,
                                "characterEyesClosed");
    // Eyes open for 2 s, shut for 0.3 s.
    characterEyesClosed->runAction(
        act::repeatForever(act::sequence(act::fadeOut(0), act::delay(2.0), act::fadeIn(0), act::delay(0.3))));
    characterPart3 = place(characterBody, "main page/character/3.png", {278.8732f, 360}, 2, "characterPart3");
    characterPart3->setAnchorPoint({0.2f, 0.05f});
    characterPart3->setScale(1.1f);
    characterPart3->runAction(
        act::repeatForever(act::sequence(act::rotateTo(1.0, -3.0f), act::rotateTo(1.0, 3.0f))));
    characterPart2 = place(characterBody, "main page/character/2.png", {32.11264f, 288}, 2, "characterPart2");
    characterPart2->setAnchorPoint({0.2f, 0.05f});
    characterPart2->setScale(1.1f);
    characterPart2->runAction(
        act::repeatForever(act::sequence(act::rotateTo(1.0, 3.0f), act::rotateTo(1.0, -3.0f))));

    flashingLight->runAction(
        act::repeatForever(act::sequence(act::delay(0.4), act::call([this] { light1Animation(); }),
                                         act::delay(0.4), act::call([this] { light2Animation(); }))));

    setTouchEnabled(true);
    return true;
}

bool MainScene::hit(const Sprite* button, Vec2 point) {
    if (!button->isVisible()) return false;
    const Vec2 local = button->getParent()->convertToNodeSpace(point);
    return button->getBoundingBox().containsPoint(local);
}

void MainScene::onTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    const Vec2 point = touches.front().getLocation();
    AudioEngine& audio = AudioEngine::instance();

    // Three independent tests: where two buttons overlap, both answer.
    if (hit(playButton, point)) {
        audio.stopAllEffects();
        auto sparkle = ParticleSystem::create("particals/cover_play_sparkle.plist");
        sparkle->setPosition(kPlayPosition);
        sparkle->setScale(0.5f);
        playSparkle = addChild(std::move(sparkle), 20, "playSparkle");
        LoadingScene::sceneNum = 1;
        audio.playEffect(kPop);
        SceneFlow::go(className, SceneFlow::Trigger::PlayButton);
    }
    if (hit(gamesButton, point)) {
        audio.playEffect(kPop);
        openURL(GEARBAY_DEVELOPER_URL);
    }
    if (hit(rateButton, point)) {
        audio.playEffect(kPop);
        openURL(GEARBAY_APP_URL);
    }
}

void MainScene::light1Animation() { changetexture(flashingLight, "main page/1.png"); }

void MainScene::light2Animation() { changetexture(flashingLight, "main page/2.png"); }
