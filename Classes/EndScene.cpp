#include "EndScene.h"

#include <string>
#include <utility>

#include "Car2AssemblingScene.h"
#include "Car3AssemblingScene.h"
#include "Car4AssemblingScene.h"
#include "CarAssemblingScene.h"
#include "ColorScene.h"
#include "SceneFlow.h"
#include "SelectionScene.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

using namespace gb;

namespace {

constexpr Vec2 kSceneryStart{1437.4645f, 320.00006f};
constexpr Vec2 kCopyPosition{4310.0015f, 320};
// Past this the copy fills the window as the strip did at its start, so the jump is unseen.
constexpr double kSceneryEnd = -3351.155029;
constexpr float kStep = 5;
constexpr Vec2 kHeliStart{-284.78882f, 408.00006f};

Sprite* place(Node* parent, const std::string& path, Vec2 position, int z, const char* name) {
    auto sprite = Sprite::create(path);
    sprite->setPosition(position);
    return parent->addChild(std::move(sprite), z, name);
}

// "colors car/car%d/%d.png" and the like, without a run-time format string.
std::string picture(const std::string& folder, int a, const std::string& middle, int b) {
    return folder + std::to_string(a) + middle + std::to_string(b) + ".png";
}

int tyresOf(int car) {
    switch (car) {
        case 1:
            return CarAssemblingScene::TyresPlaced;
        case 2:
            return Car2AssemblingScene::TyresPlaced;
        case 3:
            return Car3AssemblingScene::TyresPlaced;
        case 4:
            return Car4AssemblingScene::TyresPlaced;
        default:
            return 1;
    }
}

ActionPtr blink(double out, double in) {
    return act::repeatForever(act::sequence(act::fadeOut(out), act::fadeIn(in)));
}

}  // namespace

bool EndScene::init() {
    if (!Layer::init()) return false;
    showAddBanner();
    winSize = SceneManager::instance().getWinSize();
    setBackKeyEnabled(true);

    RunParalaxing();
    AudioEngine::instance().playEffect("Sounds/siren.mp3", true);

    auto menu = Menu::create();
    menu->setPosition(0, 0);
    Menu* buttons = addChild(std::move(menu), 21, "menu");
    auto cb = [this](ImageButton* sender) { menuNextBack(sender); };
    struct Button {
        ImageButton** member;
        const char* path;
        Vec2 position;
        float scale;
        const char* name;
    } const list[] = {
        {&upButton, "last scene/up.png", {823.94354f, 54.760452f}, 0.7f, "upButton"},
        {&downButton, "last scene/down.png", {196.90146f, 54.760452f}, 0.7f, "downButton"},
        {&homeButton, "3.png", {61.690094f, 412.76044f}, 1.2f, "homeButton"},
    };
    for (const Button& b : list) {
        auto item = ImageButton::create(b.path, b.path, cb);
        item->setPosition(b.position);
        item->setScale(b.scale);
        *b.member = buttons->addItem(std::move(item), 0, b.name);
    }

    buildCar();
    const int car = SelectionScene::carSelected;
    if (car == 2 || car == 4) startCafeLights();
    buildHelicopter();

    setTouchEnabled(true);
    return true;
}

void EndScene::RunParalaxing() {
    const int car = SelectionScene::carSelected;
    if (car == 2 || car == 4) {
        scenery = place(this, "last scene/bg.png", kSceneryStart, 1, "scenery");
        sky = place(scenery, "last scene/sky.png", {1449.2957f, 514.00006f}, -2, "sky");
        star = place(scenery, "last scene/star.png", {1443.3801f, 504.00006f}, -1, "star");
        cafeArrow = place(scenery, "last scene/cafe/1.png", {82.81683f, 472.00006f}, 2, "cafeArrow");
        cafe02 = place(scenery, "last scene/cafe/02.png", {719.9999f, 322.00006f}, 2, "cafe02");
        cafe01 = place(scenery, "last scene/cafe/01.png", {723.3802f, 310.00006f}, 2, "cafe01");
        cafe3 = place(scenery, "last scene/cafe/3.png", {316.05627f, 468.00006f}, 2, "cafe3");
        sceneryCopy = place(scenery, "last scene/bg.png", kCopyPosition, -1, "sceneryCopy");
        skyCopy = place(sceneryCopy, "last scene/sky.png", {1449.2957f, 514.00006f}, -2, "skyCopy");
        cafeArrowCopy =
            place(sceneryCopy, "last scene/cafe/1.png", {82.81683f, 472.00006f}, 2, "cafeArrowCopy");
        cafe02Copy = place(sceneryCopy, "last scene/cafe/02.png", {719.9999f, 322.00006f}, 2, "cafe02Copy");
        cafe01Copy = place(sceneryCopy, "last scene/cafe/01.png", {723.3802f, 310.00006f}, 2, "cafe01Copy");
        cafe3Copy = place(sceneryCopy, "last scene/cafe/3.png", {316.05627f, 468.00006f}, 2, "cafe3Copy");
        starCopy = place(sceneryCopy, "last scene/star.png", {1443.3801f, 504.00006f}, -1, "starCopy");
    } else if ((car & ~2) == 1) {
        scenery = place(this, "last scene 2/bg.png", kSceneryStart, 1, "scenery");
        sceneryItem4 = place(scenery, "last scene 2/4.png", {1237.4645f, 270.00006f}, 2, "sceneryItem4");
        sky = place(scenery, "last scene 2/sky.png", {1457.7463f, 514.00006f}, -2, "sky");
        sceneryItem1 = place(scenery, "last scene 2/1.png", {288.16913f, 518.00006f}, 2, "sceneryItem1");
        sceneryItem2 = place(scenery, "last scene 2/2.png", {1600.169f, 518.00006f}, 2, "sceneryItem2");
        sceneryCopy = place(scenery, "last scene 2/bg.png", kCopyPosition, -1, "sceneryCopy");
        skyCopy = place(sceneryCopy, "last scene 2/sky.png", {1457.7463f, 514.00006f}, -2, "skyCopy");
        sceneryItem1Copy =
            place(sceneryCopy, "last scene 2/1.png", {288.16913f, 518.00006f}, 2, "sceneryItem1Copy");
        sceneryItem2Copy =
            place(sceneryCopy, "last scene 2/2.png", {1600.169f, 518.00006f}, 2, "sceneryItem2Copy");
        sceneryItem4Copy =
            place(sceneryCopy, "last scene 2/4.png", {1237.4645f, 270.00006f}, 2, "sceneryItem4Copy");
    }
    scheduleUpdate();
}

void EndScene::update(float) {
    // No strip for a car outside 1 to 4: nothing to scroll.
    if (!scenery) return;
    if (static_cast<double>(scenery->getPositionX()) < kSceneryEnd) scenery->setPosition(kSceneryStart);
    scenery->setPosition(scenery->getPositionX() - kStep, scenery->getPositionY());
}

void EndScene::buildCar() {
    const int car = SelectionScene::carSelected;
    struct Fit {
        Vec2 wheelLeft, wheelRight, sticker, roofLight;
    } const fits[] = {
        {{144.3523f, 59.99997f}, {607.4508f, 59.99997f}, {398.1829f, 124.000015f}, {376.0563f, 256.00006f}},
        {{112.23959f, 41.99994f}, {571.9579f, 31.99997f}, {382.97168f, 98}, {313.5211f, 206.00006f}},
        {{117.31f, 37.999954f}, {587.1691f, 35.999954f}, {366.07016f, 76.000015f}, {338.87326f, 190.00006f}},
        {{123.38028f, 46}, {589.85913f, 39.999985f}, {374.5209f, 76.000015f}, {350.70413f, 180.00006f}},
    };
    // A car outside 1 to 4 cannot come from the selection; draw it at car 1's places.
    const Fit& fit = fits[(car >= 1 && car <= 4) ? car - 1 : 0];

    paintedCar = place(this, picture("colors car/car", car, "/", ColorScene::paintColorSelected),
                       {439.43677f, 150.99997f}, 4, "paintedCar");
    paintedCar->setScale(0.8f);
    const std::string tyre = picture("cars/car ", car, "/tyres/", tyresOf(car));
    wheelLeft = place(paintedCar, tyre, fit.wheelLeft, -6, "wheelLeft");
    wheelRight = place(paintedCar, tyre, fit.wheelRight, -6, "wheelRight");
    if (car == 4) {
        wheelLeft->setScale(1.1f);
        wheelRight->setScale(1.05f);
    }
    for (Sprite* wheel : {wheelLeft, wheelRight})
        wheel->runAction(act::repeatForever(act::rotateBy(0.3, 60)));
    sticker = place(paintedCar, picture("stickers/car ", car, "/", ColorScene::StikerSelected), fit.sticker,
                    15, "sticker");
    roofLight = place(paintedCar, "roter-2/roter-1.png", fit.roofLight, 5, "roofLight");
    roofLight->runAction(
        act::repeatForever(act::sequence(act::call([this] { routerAnimation1(); }), act::delay(0.1),
                                         act::call([this] { routerAnimation2(); }), act::delay(0.1))));
}

void EndScene::startCafeLights() {
    cafeArrowCopy->runAction(
        act::repeatForever(act::sequence(act::call([this] { arrowanimation1(); }), act::delay(0.5),
                                         act::call([this] { arrowanimation2(); }), act::delay(0.5))));
    for (Sprite* s : {cafe01, cafe01Copy}) s->runAction(blink(1.0, 1.0));
    for (Sprite* s : {cafe3, cafe3Copy}) s->runAction(blink(0.5, 1.0));
    for (Sprite* s : {starCopy, star}) s->runAction(blink(0.5, 0.5));
}

void EndScene::buildHelicopter() {
    helicopter = place(this, "hali/hali.png", kHeliStart, 5, "helicopter");
    helicopter->runAction(act::repeatForever(
        act::sequence(act::moveTo(20, {1195.7748f, 390.00006f}), act::moveTo(0, kHeliStart), act::delay(5))));
    helicopterRotor = place(helicopter, "hali/fan.png", {38.028137f, 64.00006f}, 5, "helicopterRotor");
    helicopterRotor->runAction(act::repeatForever(act::rotateBy(0.1, 60)));
    helicopterLight = place(helicopter, "hali/light-1.png", {76.90137f, 56.00006f}, 5, "helicopterLight");
    helicopterLight->runAction(
        act::repeatForever(act::sequence(act::call([this] { heliAnimation1(); }), act::delay(0.2),
                                         act::call([this] { heliAnimation2(); }), act::delay(0.2))));
    helicopterBody = place(helicopter, "hali/1.png", {269.5774f, 106.00006f}, 5, "helicopterBody");
    for (Sprite* s : {helicopter, helicopterRotor, helicopterLight, helicopterBody}) s->setFlippedX(true);
}

void EndScene::menuNextBack(ImageButton* sender) {
    if (sender != homeButton) return;
    AudioEngine& audio = AudioEngine::instance();
    audio.stopAllEffects();
    audio.playEffect("Sounds/bubble_pop.mp3");
    SceneFlow::go(className, SceneFlow::Trigger::HomeButton);
}

void EndScene::routerAnimation1() { changetexture(roofLight, "roter-2/roter-1.png"); }
void EndScene::routerAnimation2() { changetexture(roofLight, "roter-2/roter-2.png"); }

void EndScene::heliAnimation1() {
    changetexture(helicopterBody, "hali/1.png");
    changetexture(helicopterLight, "hali/light-1.png");
}

void EndScene::heliAnimation2() {
    changetexture(helicopterBody, "hali/2.png");
    changetexture(helicopterLight, "hali/light-2.png");
}

void EndScene::arrowanimation1() {
    changetexture(cafeArrow, "last scene/cafe/1.png");
    changetexture(cafeArrowCopy, "last scene/cafe/1.png");
}

void EndScene::arrowanimation2() {
    changetexture(cafeArrow, "last scene/cafe/2.png");
    changetexture(cafeArrowCopy, "last scene/cafe/2.png");
}
