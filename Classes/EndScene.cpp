/*
 * Plays out a drive in which the chosen car stays in place while a street strip slides left behind
 * it, with a siren, a flashing roof light and a crossing helicopter. init() fixes the car number
 * first, because the strip and the places of the car's parts are looked up from it in kCars.
 * RunParalaxing() builds the strip and its copy from a table of pieces, update() moves them frame
 * by frame, and startStripLights() animates pieces that must exist by then. The way out is
 * menuNextBack(), which silences the siren and hands over to SceneFlow.
 */
#include "EndScene.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <utility>

#include "CarPicks.h"
#include "ColorScene.h"
#include "SceneFlow.h"
#include "SelectionScene.h"
#include "StationKit.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

using namespace gb;
using kit::place;

namespace {

// A pass of the strip begins here: RunParalaxing() places it at this point and update() returns it
// to the same one.
constexpr Vec2 kSceneryStart{1437.4645f, 320.00006f};
constexpr Vec2 kCopyPosition{4310.0015f, 320};
// Past this the copy fills the window as the strip did at its start, so the jump is unseen.
constexpr double kSceneryEnd = -3351.155029;
// Units moved per frame. A pass runs from 1437.46 down past -3351.16, about 4788.6 units, so the
// 958th step is the first to cross the limit, at -3352.54. At 60 frames a second that takes about
// 16 seconds.
constexpr float kStep = 5;
constexpr Vec2 kHeliStart{-284.78882f, 408.00006f};

// One picture on the street strip, placed again on the strip's copy as `<name>Copy`.
struct Piece {
    // Pointers to members let one table row name both the picture to load and the scene field that
    // receives its sprite.
    Sprite* EndScene::*member;
    Sprite* EndScene::*copy;
    const char* path;
    const char* name;
    Vec2 at;
    int z;
    // Seconds of fading out and in again, for ever; none when zero.
    double fadeOut, fadeIn;
};

// The span only views its table, so the piece arrays must outlive the strip; as constants at
// namespace scope they do.
struct Strip {
    const char* background;
    std::span<const Piece> pieces;
    // The cafe's arrow sign flashes.
    bool cafeArrow;
};

using E = EndScene;
constexpr Piece kCityPieces[] = {
    {&E::sky, &E::skyCopy, "last scene/sky.png", "sky", {1449.2957f, 514.00006f}, -2, 0, 0},
    {&E::star, &E::starCopy, "last scene/star.png", "star", {1443.3801f, 504.00006f}, -1, 0.5, 0.5},
    {&E::cafeArrow,
     &E::cafeArrowCopy,
     "last scene/cafe/1.png",
     "cafeArrow",
     {82.81683f, 472.00006f},
     2,
     0,
     0},
    {&E::cafe02, &E::cafe02Copy, "last scene/cafe/02.png", "cafe02", {719.9999f, 322.00006f}, 2, 0, 0},
    {&E::cafe01, &E::cafe01Copy, "last scene/cafe/01.png", "cafe01", {723.3802f, 310.00006f}, 2, 1.0, 1.0},
    {&E::cafe3, &E::cafe3Copy, "last scene/cafe/3.png", "cafe3", {316.05627f, 468.00006f}, 2, 0.5, 1.0},
};
// The sky is the one piece both tables fill. The star and cafe fields stay null when this strip is
// used, as the sceneryItem fields do with the city strip, so code that touches them has to know
// which strip was built.
constexpr Piece kCountryPieces[] = {
    {&E::sceneryItem4,
     &E::sceneryItem4Copy,
     "last scene 2/4.png",
     "sceneryItem4",
     {1237.4645f, 270.00006f},
     2,
     0,
     0},
    {&E::sky, &E::skyCopy, "last scene 2/sky.png", "sky", {1457.7463f, 514.00006f}, -2, 0, 0},
    {&E::sceneryItem1,
     &E::sceneryItem1Copy,
     "last scene 2/1.png",
     "sceneryItem1",
     {288.16913f, 518.00006f},
     2,
     0,
     0},
    {&E::sceneryItem2,
     &E::sceneryItem2Copy,
     "last scene 2/2.png",
     "sceneryItem2",
     {1600.169f, 518.00006f},
     2,
     0,
     0},
};
constexpr Strip kCity{"last scene/bg.png", kCityPieces, true};
constexpr Strip kCountry{"last scene 2/bg.png", kCountryPieces, false};

// Where the finished car's parts sit on its painted picture.
struct Fit {
    Vec2 wheelLeft, wheelRight, sticker, roofLight;
    float wheelLeftScale, wheelRightScale;
};

// By car.
struct CarLook {
    const Strip* strip;
    Fit fit;
};
// Indexed by car number minus one: cars 1 and 3 drive through the country, cars 2 and 4 through
// the city.
constexpr CarLook kCars[4] = {
    {&kCountry,
     {{144.3523f, 59.99997f},
      {607.4508f, 59.99997f},
      {398.1829f, 124.000015f},
      {376.0563f, 256.00006f},
      1,
      1}},
    {&kCity,
     {{112.23959f, 41.99994f}, {571.9579f, 31.99997f}, {382.97168f, 98}, {313.5211f, 206.00006f}, 1, 1}},
    {&kCountry,
     {{117.31f, 37.999954f},
      {587.1691f, 35.999954f},
      {366.07016f, 76.000015f},
      {338.87326f, 190.00006f},
      1,
      1}},
    {&kCity,
     {{123.38028f, 46},
      {589.85913f, 39.999985f},
      {374.5209f, 76.000015f},
      {350.70413f, 180.00006f},
      1.1f,
      1.05f}},
};

// The selection only gives 1 to 4; any other number (a tampered value, a path that skipped the
// selection) shows the nearest car, as the scratch station does, rather than read past kCars.
int finaleCar() {
    const int chosen = SelectionScene::carSelected;
    // A selection of 0 becomes 1 and one of 9 becomes 4, so kCars[car - 1] stays within its four
    // entries.
    const int car = std::clamp(chosen, 1, int(std::size(kCars)));
    if (car != chosen) log("EndScene: there is no car %d; showing car %d", chosen, car);
    return car;
}

}  // namespace

bool EndScene::init() {
    if (!initStation(Banner::Show)) return false;
    // Must come before RunParalaxing(), buildCar() and startStripLights(), which index kCars with
    // car_. The selection is read once, so the whole scene agrees on one car.
    car_ = finaleCar();

    RunParalaxing();
    // Looped, so it sounds until menuNextBack() stops the effects.
    AudioEngine::instance().playEffect(kit::sound::kSiren, true);

    Menu& menu = *kit::addMenu(*this, 21, "menu");
    auto pressed = [this](ImageButton* sender) { menuNextBack(sender); };
    struct Button {
        ImageButton* EndScene::*member;
        const char* path;
        Vec2 at;
        float scale;
        const char* name;
    } const buttons[] = {
        {&EndScene::upButton, "last scene/up.png", {823.94354f, 54.760452f}, 0.7f, "upButton"},
        {&EndScene::downButton, "last scene/down.png", {196.90146f, 54.760452f}, 0.7f, "downButton"},
        {&EndScene::homeButton, "3.png", {61.690094f, 412.76044f}, 1.2f, "homeButton"},
    };
    // The three buttons share one handler, which tells them apart by comparing the sender with the
    // fields filled here.
    for (const Button& b : buttons) {
        this->*b.member = kit::addButton(menu, b.path, b.at, b.name, pressed);
        (this->*b.member)->setScale(b.scale);
    }

    buildCar();
    startStripLights();
    buildHelicopter();

    setTouchEnabled(true);
    return true;
}

void EndScene::RunParalaxing() {
    const Strip& strip = *kCars[car_ - 1].strip;
    scenery = place(*this, strip.background, kSceneryStart, 1, "scenery");
    for (const Piece& p : strip.pieces) this->*p.member = place(*scenery, p.path, p.at, p.z, p.name);
    // The copy hangs from the strip itself, so update() moves both by setting one position. Its
    // pieces reuse the same offsets and z values, which keeps the two alike.
    sceneryCopy = place(*scenery, strip.background, kCopyPosition, -1, "sceneryCopy");
    for (const Piece& p : strip.pieces)
        this->*p.copy = place(*sceneryCopy, p.path, p.at, p.z, std::string(p.name) + "Copy");
    // Comes after the strip is built, since update() uses scenery without a null test.
    scheduleUpdate();
}

void EndScene::update(float) {
    // Tests where the previous frame left the strip. From -3352.54 it goes back to 1437.46 and
    // still takes its step in this same call, ending at 1432.46, so the motion does not pause for
    // a frame at the jump.
    if (static_cast<double>(scenery->getPositionX()) < kSceneryEnd) scenery->setPosition(kSceneryStart);
    scenery->setPosition(scenery->getPositionX() - kStep, scenery->getPositionY());
}

void EndScene::buildCar() {
    const int car = car_;
    const Fit& fit = kCars[car - 1].fit;

    // Car 2 in colour 5, for example, loads "colors car/car2/5.png", so the car and colour numbers
    // must match pictures that exist.
    paintedCar = place(*this, kit::numbered("colors car/car%d/%d.png", {car, ColorScene::paintColorSelected}),
                       {439.43677f, 150.99997f}, 4, "paintedCar");
    paintedCar->setScale(0.8f);
    const std::string tyre = kit::numbered("cars/car %d/tyres/%d.png", {car, CarPicks::of(car).tyres});
    // The wheels, sticker and roof light are children of the painted car, so the positions in Fit
    // are relative to it. The wheels' z of -6 is lower than that of the light (5) and the sticker
    // (15).
    wheelLeft = place(*paintedCar, tyre, fit.wheelLeft, -6, "wheelLeft");
    wheelRight = place(*paintedCar, tyre, fit.wheelRight, -6, "wheelRight");
    wheelLeft->setScale(fit.wheelLeftScale);
    wheelRight->setScale(fit.wheelRightScale);
    for (Sprite* wheel : {wheelLeft, wheelRight}) wheel->runAction(kit::turn(0.3, 60));
    sticker = place(*paintedCar, kit::numbered("stickers/car %d/%d.png", {car, ColorScene::StikerSelected}),
                    fit.sticker, 15, "sticker");
    roofLight = place(*paintedCar, "roter-2/roter-1.png", fit.roofLight, 5, "roofLight");
    // The callbacks reach the sprite through the roofLight field, so the field has to be set
    // before this action starts.
    roofLight->runAction(
        kit::alternate([this] { routerAnimation1(); }, 0.1, [this] { routerAnimation2(); }, 0.1));
}

// Leaves cars 1 and 3 without effects, because the country strip has no arrow sign and its pieces
// have zero fade times. It needs the sprites made by RunParalaxing().
void EndScene::startStripLights() {
    const Strip& strip = *kCars[car_ - 1].strip;
    // The copy's sign is the one that runs, so both signs change in the same frame.
    if (strip.cafeArrow)
        cafeArrowCopy->runAction(
            kit::alternate([this] { arrowanimation1(); }, 0.5, [this] { arrowanimation2(); }, 0.5));
    for (const Piece& p : strip.pieces) {
        if (p.fadeOut == 0 && p.fadeIn == 0) continue;
        // The piece and its copy start with the same times in the same call, so they blink
        // together. The star's 0.5 and 0.5 give a cycle of one second, cafe3's 0.5 and 1.0 one of
        // a second and a half.
        for (Sprite* s : {this->*p.member, this->*p.copy}) s->runAction(kit::blink(p.fadeOut, p.fadeIn));
    }
}

void EndScene::buildHelicopter() {
    helicopter = place(*this, "hali/hali.png", kHeliStart, 5, "helicopter");
    // One round lasts 25 seconds: 20 to cross, a move of no duration back to the start, then 5 of
    // waiting there, left of the window. The rotor, light and body are children of this sprite and
    // travel with it.
    helicopter->runAction(act::repeatForever(
        act::sequence(act::moveTo(20, {1195.7748f, 390.00006f}), act::moveTo(0, kHeliStart), act::delay(5))));
    helicopterRotor = place(*helicopter, "hali/fan.png", {38.028137f, 64.00006f}, 5, "helicopterRotor");
    helicopterRotor->runAction(kit::turn(0.1, 60));
    helicopterLight = place(*helicopter, "hali/light-1.png", {76.90137f, 56.00006f}, 5, "helicopterLight");
    helicopterLight->runAction(
        kit::alternate([this] { heliAnimation1(); }, 0.2, [this] { heliAnimation2(); }, 0.2));
    helicopterBody = place(*helicopter, "hali/1.png", {269.5774f, 106.00006f}, 5, "helicopterBody");
    for (Sprite* s : {helicopter, helicopterRotor, helicopterLight, helicopterBody}) s->setFlippedX(true);
}

void EndScene::menuNextBack(ImageButton* sender) {
    if (sender != homeButton) return;
    AudioEngine& audio = AudioEngine::instance();
    // Ends the looping siren. It has to precede the pop, which would otherwise be cut off as well.
    audio.stopAllEffects();
    audio.playEffect(kit::sound::kHomePop);
    SceneFlow::go(className, SceneFlow::Trigger::HomeButton);
}

void EndScene::routerAnimation1() { changetexture(roofLight, "roter-2/roter-1.png"); }
void EndScene::routerAnimation2() { changetexture(roofLight, "roter-2/roter-2.png"); }

// Body and light change in one callback, so picture 1 of the one is shown with picture 1 of the
// other.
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
