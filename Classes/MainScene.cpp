/*
 * Builds the title screen and handles its three picture buttons. init starts the music and the
 * siren, places the pictures and sets them moving; the light's repeating action calls
 * light1Animation and light2Animation in turn. onTouchesBegan tests the buttons itself through
 * hit, and the play button tells LoadingScene where to lead before it asks SceneFlow to go on.
 */
#include "MainScene.h"

#include "LoadingScene.h"
#include "SceneFlow.h"
#include "StationKit.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace gb;
using kit::place;

namespace {

// Shared by the play button and its sparkle, so the two stay together when it is changed.
constexpr Vec2 kPlayPosition{805.5873f, 338.8261f};

ActionPtr buttonPulse() { return kit::pulse(0.5, 1.1f, 1.0f); }

}  // namespace

bool MainScene::init() {
    if (!initStation(Banner::Show)) return false;

    AudioEngine& audio = AudioEngine::instance();
    // Has to come before the siren, which it would otherwise silence.
    audio.stopAllEffects();
    audio.playBackgroundMusic(kit::sound::kMusic, true);
    audio.setBackgroundMusicVolume(0.08f);
    // Loops until the play button stops all effects.
    audio.playEffect(kit::sound::kSiren, true);

    background = place(*this, "main page/bg.png", centre(), 0, "background");
    carPicture = place(*this, "main page/car.png", {556.0563f, 174}, 1, "carPicture");
    flashingLight = place(*this, "main page/1.png", {439.43652f, 376}, 2, "flashingLight");
    gamesButton = place(*this, "main page/Games.png", {767.6916f, 246.14684f}, 3, "gamesButton");
    gamesButton->runAction(buttonPulse());
    rateButton = place(*this, "main page/rate-us.png", {858.9589f, 246.14684f}, 3, "rateButton");
    rateButton->runAction(buttonPulse());
    playButton = place(*this, "main page/play.png", kPlayPosition, 3, "playButton");
    playButton->runAction(buttonPulse());
    titleText = place(*this, "main page/text.png", {720.7235f, 464.67163f}, 5, "titleText");
    titleText->setScale(0.7f);
    titleText->runAction(kit::rock(0.5, 1.0f, -2.0f));

    characterBody = place(*this, "main page/character/1.png", {116.61975f, 205.99998f}, 3, "characterBody");
    // The other parts are children of the body, so their positions are in its space and they move
    // along with it.
    characterPart4 =
        place(*characterBody, "main page/character/4.png", {153.80286f, 506}, -3, "characterPart4");
    characterPart5 =
        place(*characterBody, "main page/character/5.png", {155.49298f, 506}, -3, "characterPart5");
    characterEyesClosed = place(*characterBody, "main page/character/close-eyes 3.png", {153.80283f, 506}, 4,
                                "characterEyesClosed");
    // Eyes open for 2 s, shut for 0.3 s.
    characterEyesClosed->runAction(
        act::repeatForever(act::sequence(act::fadeOut(0), act::delay(2.0), act::fadeIn(0), act::delay(0.3))));
    characterPart3 =
        place(*characterBody, "main page/character/3.png", {278.8732f, 360}, 2, "characterPart3");
    // The part swings about its anchor, here near its lower left corner instead of its middle.
    // Position refers to the anchor too, so changing it also shifts the picture.
    characterPart3->setAnchorPoint({0.2f, 0.05f});
    characterPart3->setScale(1.1f);
    characterPart3->runAction(kit::rock(1.0, -3.0f, 3.0f));
    characterPart2 =
        place(*characterBody, "main page/character/2.png", {32.11264f, 288}, 2, "characterPart2");
    characterPart2->setAnchorPoint({0.2f, 0.05f});
    characterPart2->setScale(1.1f);
    characterPart2->runAction(kit::rock(1.0, 3.0f, -3.0f));

    // One round takes 0.8 s. The first call sets the picture the light already has, so the first
    // visible change comes after 0.8 s.
    flashingLight->runAction(
        act::repeatForever(act::sequence(act::delay(0.4), act::call([this] { light1Animation(); }),
                                         act::delay(0.4), act::call([this] { light2Animation(); }))));

    setTouchEnabled(true);
    return true;
}

bool MainScene::hit(const Sprite* button, Vec2 point) {
    if (!button->isVisible()) return false;
    // The bounding box is in the parent's space, so the point is converted to the parent, not to
    // the button.
    const Vec2 local = button->getParent()->convertToNodeSpace(point);
    return button->getBoundingBox().containsPoint(local);
}

void MainScene::onTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    // With several fingers down at once, only the first touch counts.
    const Vec2 point = touches.front().getLocation();
    AudioEngine& audio = AudioEngine::instance();

    // Three independent tests: where two buttons overlap, both answer.
    if (hit(playButton, point)) {
        // Ends the siren; it must precede the pop below, which would be cut off too.
        audio.stopAllEffects();
        auto sparkle = ParticleSystem::create("particals/cover_play_sparkle.plist");
        sparkle->setPosition(kPlayPosition);
        sparkle->setScale(0.5f);
        playSparkle = addChild(std::move(sparkle), 20, "playSparkle");
        // The value is static and outlives the scenes, so it is set on every play, before the
        // loading screen reads it.
        LoadingScene::sceneNum = 1;
        audio.playEffect(kit::sound::kPop);
        SceneFlow::go(className, SceneFlow::Trigger::PlayButton);
    }
    if (hit(gamesButton, point)) {
        audio.playEffect(kit::sound::kPop);
        openURL(GEARBAY_DEVELOPER_URL);
    }
    if (hit(rateButton, point)) {
        audio.playEffect(kit::sound::kPop);
        openURL(GEARBAY_APP_URL);
    }
}

void MainScene::light1Animation() { changetexture(flashingLight, "main page/1.png"); }

void MainScene::light2Animation() { changetexture(flashingLight, "main page/2.png"); }
