#include "EngineScene.h"

#include <string>

#include "SceneFlow.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

using namespace gb;

namespace {

constexpr Vec2 kWaterRest{824.7885f, 400};
constexpr Vec2 kDieselRest{100.78851f, 400};
constexpr const char* kPop = "Sounds/bubble_pop-01.mp3";
constexpr const char* kClick = "Sounds/click.mp3";

Sprite* place(Node* parent, const std::string& path, Vec2 position, int z, const std::string& name) {
    auto sprite = Sprite::create(path);
    sprite->setPosition(position);
    return parent->addChild(std::move(sprite), z, name);
}

// One turn clockwise as two half turns of `half` seconds each, for ever.
ActionPtr spin(double half) {
    return act::repeatForever(act::sequence(act::rotateTo(half, 180), act::rotateTo(half, 360)));
}

}  // namespace

bool EngineScene::init() {
    if (!Layer::init()) return false;
    hideAddBanner();
    winSize = SceneManager::instance().getWinSize();
    waterCanHeld = waterPoured = dieselCanHeld = dieselPoured = false;
    setBackKeyEnabled(true);
    const Vec2 mid{winSize.width * 0.5f, winSize.height * 0.5f};

    background = place(this, "engine scene/bg.png", mid, 0, "background");
    engineBlock = place(this, "engine scene/engine/engine.png", mid, 2, "engineBlock");
    dieselLevel = place(this, "engine scene/diesel/levels/5.png", {112, 370}, 3, "dieselLevel");
    dieselLevel->setAnchorPoint({0, 0});
    dieselLevel->setScaleY(0);
    waterLevel = place(this, "engine scene/water/levels/5.png", {812.9577f, 306}, 3, "waterLevel");
    waterLevel->setAnchorPoint({0, 0});
    waterLevel->setScaleY(0);
    piston = place(this, "engine scene/pistons/1.png", {480, 86.000015f}, 5, "piston");
    fan = place(this, "engine scene/fan.png", {485.07043f, 244.00002f}, 5, "fan");
    exhaust = place(this, "engine scene/exhaust.png", {802.81683f, 182.00005f}, 3, "exhaust");
    engineWheelLeft =
        place(this, "engine scene/engine/1.png", {486.76035f, 118.000046f}, 3, "engineWheelLeft");
    engineWheelRight =
        place(this, "engine scene/engine/2.png", {632.1125f, 116.00003f}, 3, "engineWheelRight");
    meter = place(this, "engine scene/meter/meter.png", {153.80264f, 256}, 6, "meter");
    meterNeedleLarge = place(meter, "engine scene/meter/1.png", {89.5773f, 146}, 7, "meterNeedleLarge");
    meterNeedleLarge->setAnchorPoint({0.15f, 0.15f});
    meterNeedleLarge->setRotation(-190);
    meterNeedleSmall = place(meter, "engine scene/meter/1.png", {201.12654f, 230}, 7, "meterNeedleSmall");
    meterNeedleSmall->setScale(0.5f);
    meterNeedleSmall->setRotation(-130);
    meterNeedleSmall->setAnchorPoint({0.15f, 0.15f});
    dieselStream = place(this, "engine scene/diesel/1.png", {213.26741f, 562}, 7, "dieselStream");
    dieselStream->setAnchorPoint({0.9f, 0.7f});
    dieselStream->setScaleY(0);
    dieselCan = place(this, "engine scene/diesel/2.png", {-506.78857f, 522}, 8, "dieselCan");
    dieselCan->setRotation(-60);
    waterStream = place(this, "engine scene/water/1.png", {917.7462f, 544}, 7, "waterStream");
    waterStream->setAnchorPoint({0.9f, 0.7f});
    waterStream->setScaleY(0);
    waterCan = place(this, "engine scene/water/2.png", {1224.7885f, 400}, 8, "waterCan");
    waterCan->setRotation(90);
    waterCan->runAction(act::moveTo(2.0, kWaterRest));

    auto menu = Menu::create();
    auto add = [this, &menu](const char* path, Vec2 at, bool visible, const char* name) {
        ImageButton* b = menu->addItem(
            ImageButton::create(path, path, [this](ImageButton* sender) { menuNextBack(sender); }), 0, name);
        b->setPosition(at);
        b->setVisible(visible);
        return b;
    };
    nextButton = add("cars/next.png", {890.63995f, 520.3299f}, false, "nextButton");
    backButton = add("back-btn.png", {70.19997f, 520.3299f}, true, "backButton");
    startButton = add("engine scene/btns/3.png", {905.63995f, 440.3299f}, false, "startButton");
    stopButton = add("engine scene/btns/2.png", {905.63995f, 440.3299f}, false, "stopButton");
    menu->setPosition(0, 0);
    addChild(std::move(menu), 20, "menu");

    startPointer = place(this, "engine scene/btns/1.png", {989.85876f, 372}, 19, "startPointer");
    startPointer->setRotation(180);
    startPointer->setVisible(false);

    setTouchEnabled(true);
    return true;
}

void EngineScene::onTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    const Vec2 at = touches.front().getLocation();
    AudioEngine& audio = AudioEngine::instance();
    if (waterCan->getBoundingBox().containsPoint(at) && !waterPoured) {
        audio.playEffect(kClick);
        waterCanHeld = true;
        // A can grabbed while it slides in follows the finger, not its slide.
        waterCan->stopAllActions();
    }
    if (dieselCan->getBoundingBox().containsPoint(at) && !dieselPoured) {
        audio.playEffect(kClick);
        dieselCanHeld = true;
        dieselCan->stopAllActions();
    }
}

void EngineScene::onTouchesMoved(const TouchSet& touches) {
    if (touches.empty()) return;
    const Vec2 at = touches.front().getLocation();
    if (waterCanHeld && !waterPoured) {
        waterCan->setPosition(at);
        if (waterCan->getBoundingBox().intersects(waterStream->getBoundingBox())) {
            waterPoured = true;
            waterCan->runAction(act::sequence(act::moveTo(1.0, {824.7885f, 510}), act::rotateTo(1.0, 0),
                                              act::call([this] { WaterDropVisible(); }), act::delay(5.0),
                                              act::call([this] { WaterDropInVisible(); }),
                                              act::rotateTo(1.0, 90), act::moveTo(2.0, {1224.7885f, 510})));
        }
    }
    if (dieselCanHeld && !dieselPoured) {
        dieselCan->setPosition(at);
        if (dieselCan->getBoundingBox().intersects(dieselStream->getBoundingBox())) {
            dieselPoured = true;
            dieselCan->runAction(act::sequence(act::moveTo(1.0, {106.78856f, 522}), act::rotateTo(1.0, 0),
                                               act::call([this] { OilDropVisible(); }), act::delay(5.0),
                                               act::call([this] { OilDropInVisible(); }),
                                               act::rotateTo(1.0, -60),
                                               act::moveTo(2.0, {-506.78851f, 510})));
        }
    }
}

void EngineScene::onTouchesEnded(const TouchSet&) {
    if (waterCanHeld && !waterPoured) {
        waterCanHeld = false;
        waterCan->setPosition(kWaterRest);
    }
    if (dieselCanHeld && !dieselPoured) {
        dieselCanHeld = false;
        dieselCan->setPosition(kDieselRest);
    }
}

void EngineScene::WaterDropVisible() {
    waterStream->runAction(act::scaleTo(0.5, 1, 1));
    waterLevel->runAction(act::scaleTo(5.0, 1, 1));
    AudioEngine::instance().playEffect("water.mp3");
}

void EngineScene::OilDropVisible() {
    AudioEngine::instance().playEffect("water.mp3");
    dieselStream->runAction(act::scaleTo(0.5, 1, 1));
    dieselLevel->runAction(act::scaleTo(5.0, 1, 1));
}

void EngineScene::WaterDropInVisible() {
    AudioEngine::instance().stopAllEffects();
    waterStream->setVisible(false);
    showParitcles();
    dieselCan->runAction(act::sequence(act::delay(2.0), act::moveTo(2.0, kDieselRest)));
}

void EngineScene::OilDropInVisible() {
    AudioEngine::instance().stopAllEffects();
    dieselStream->setVisible(false);
    showParitcles();
    startButton->setVisible(true);
    startPointer->setVisible(true);
}

void EngineScene::pistionAnimation() { changetexture(piston, "engine scene/pistons/2.png"); }

void EngineScene::pistionAnimation1() { changetexture(piston, "engine scene/pistons/1.png"); }

void EngineScene::showsSmoke() {
    auto s = ParticleSystem::createSmoke();
    s->setPosition(920, 220);
    s->setLife(0.5f);
    s->setDuration(500.5f);
    s->setStartColor({0, 0, 0, 1});
    s->setEndColor({0.6509804f, 0.6509804f, 0.6509804f, 1});
    s->setGravity({150, 0});
    s->setEmissionRate(100);
    smoke = addChild(std::move(s), 2, "smoke");
}

void EngineScene::menuNextBack(ImageButton* sender) {
    AudioEngine& audio = AudioEngine::instance();
    if (sender == nextButton) {
        audio.stopAllEffects();
        audio.playEffect(kPop);
        SceneFlow::go(className, SceneFlow::Trigger::NextButton);
    } else if (sender == backButton) {
        audio.stopAllEffects();
        audio.playEffect(kPop);
        SceneFlow::go(className, SceneFlow::Trigger::BackButton);
    } else if (sender == startButton) {
        startEngine();
    } else if (sender == stopButton) {
        stopEngine();
    }
}

void EngineScene::startEngine() {
    AudioEngine& audio = AudioEngine::instance();
    audio.playEffect(kPop);
    audio.playEffect("engineSound.mp3", true);
    nextButton->setVisible(true);
    startButton->setVisible(false);
    stopButton->setVisible(true);
    fan->runAction(spin(0.1));
    engineWheelLeft->runAction(spin(0.5));
    engineWheelRight->runAction(spin(0.5));
    meterNeedleSmall->runAction(act::rotateTo(10.0, 0));
    meterNeedleLarge->runAction(act::rotateTo(10.0, -50));
    piston->runAction(
        act::repeatForever(act::sequence(act::call([this] { pistionAnimation(); }), act::delay(0.2),
                                         act::call([this] { pistionAnimation1(); }), act::delay(0.2))));
    showsSmoke();
}

void EngineScene::stopEngine() {
    AudioEngine& audio = AudioEngine::instance();
    audio.stopAllEffects();
    audio.playEffect(kPop);
    startButton->setVisible(true);
    stopButton->setVisible(false);
    fan->stopAllActions();
    engineWheelRight->stopAllActions();
    engineWheelLeft->stopAllActions();
    piston->stopAllActions();
    if (smoke) smoke->stopSystem();
    meterNeedleSmall->stopAllActions();
    meterNeedleLarge->stopAllActions();
}
