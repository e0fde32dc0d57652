/*
 * Lays out the car selection screen and plays the crane ride that follows a choice. init places
 * the scenery with its endless motions, the crane and the four car buttons, which share one
 * handler, menucarSelection. That handler records the choice, disables the buttons and starts two
 * separate timed sequences, one on the car and one on the crane, whose seconds must agree for the
 * car to seem carried. The crane's sequence also drives the sound, wheels and hook, and its last
 * step leaves through SceneFlow.
 */
#include "SelectionScene.h"

#include <utility>

#include "SceneFlow.h"
#include "StationKit.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

using namespace gb;
using kit::place;

namespace {

constexpr const char* kArrow = "carwash/selection scene/button-right.png";

// By car: its button, where it is carried off to, and where the crane stops under it and
// leaves the window with it.
struct Car {
    // A pointer to member names the field without needing a scene, so the table can be constexpr;
    // init stores each button through it and menucarSelection reads it back.
    ImageButton* SelectionScene::*button;
    const char* picture;
    Vec2 at;
    const char* name;
    // carryOff minus at must equal end minus stop, or car and crane drift apart on the way out.
    // The third car goes from about 328 to 1628 and its crane from 240 to 1540, both 1300 points.
    Vec2 carryOff, stop, end;
};
constexpr Car kCars[4] = {
    {&SelectionScene::carButton1,
     "seclection/cars/1.png",
     {833.2394f, 236.00006f},
     "carButton1",
     {1833.2394f, 236.00006f},
     {708.1689f, 266},
     {1708.1688f, 266}},
    {&SelectionScene::carButton2,
     "seclection/cars/2.png",
     {559.4365f, 252},
     "carButton2",
     {1559.4365f, 252},
     {501.97174f, 266},
     {1501.9718f, 266}},
    {&SelectionScene::carButton3,
     "seclection/cars/3.png",
     {327.8872f, 223.99998f},
     "carButton3",
     {1627.8872f, 223.99998f},
     {239.99995f, 262},
     {1540, 262}},
    {&SelectionScene::carButton4,
     "seclection/cars/4.png",
     {106.47879f, 234},
     "carButton4",
     {1606.4788f, 234},
     {49.014053f, 262},
     {1549.014f, 262}},
};

}  // namespace

bool SelectionScene::init() {
    if (!initStation(Banner::Show)) return false;
    AudioEngine::instance().playEffect(kit::sound::kBoat, true);

    background = place(*this, "seclection/bg.png", centre(), 1, "background");
    sky = place(*this, "seclection/sky.png", centre(), 0, "sky");

    skyItem1 = place(*this, "last scene 2/1.png", {782.53516f, 578}, 0, "skyItem1");
    skyItem1->runAction(
        act::repeatForever(act::sequence(act::moveTo(35, {-100, 568}), act::moveTo(35, {1000, 568}))));
    skyItem2 = place(*this, "last scene 2/2.png", {100.53516f, 518}, 0, "skyItem2");
    skyItem2->runAction(
        act::repeatForever(act::sequence(act::moveTo(35, {1500, 548}), act::moveTo(35, {-100, 548}))));
    skyItem3 = place(*this, "last scene 2/3.png", {winSize.width * 0.5f, 490}, 0, "skyItem3");
    skyItem3->runAction(act::repeatForever(act::sequence(
        act::moveTo(30, {1000, 510}), act::moveTo(0, {-100, 510}), act::moveTo(35, {1000, 500}))));

    crane = place(*this, "seclection/crane/crane.png", {-270.42255f, 264}, 20, "crane");
    // Wheels and hook are placed in the crane, so moving the crane carries them along.
    craneWheel1 = place(*crane, "seclection/tire.png", {101.40851f, 18.00003f}, 21, "craneWheel1");
    craneWheel2 = place(*crane, "seclection/tire.png", {302.53525f, 18.00003f}, 21, "craneWheel2");
    craneHook = place(*crane, "seclection/crane/1.png", {302.53534f, 288}, -19, "craneHook");
    craneHook->setScale(0.9f);

    train = place(*this, "seclection/train.png", {983.6621f, 416}, 3, "train");
    train->setFlippedX(true);
    // A zero-second move is a jump: after leaving at -500 the train is put at 1500 and waits 10
    // seconds there before its next pass.
    train->runAction(act::repeatForever(
        act::sequence(act::moveTo(10, {-500, 416}), act::moveTo(0, {1500, 416}), act::delay(10))));
    boat = place(*this, "seclection/boat.png", {72.67627f, 366}, 4, "boat");
    boat->runAction(act::repeatForever(
        act::sequence(act::moveTo(30, {1500, 366}), act::moveTo(0, {-200, 366}), act::delay(5))));

    selectTitle = place(*this, "Select-Your-Car-copy.png", {447.88736f, 482}, 19, "selectTitle");
    selectTitle->runAction(
        act::repeatForever(act::sequence(act::scaleTo(1, 0.8f, 0.7f), act::scaleTo(1, 0.7f, 0.8f))));

    Menu& arrowMenu = *kit::addMenu(*this, 10, "arrowMenu");
    auto nextBack = [this](ImageButton* sender) { menuNextBack(sender); };
    arrowButtonRight =
        kit::addButton(arrowMenu, kArrow, {890.63995f, 520.3299f}, "arrowButtonRight", nextBack);
    arrowButtonLeft = kit::addButton(arrowMenu, kArrow, {70.19997f, 520.3299f}, "arrowButtonLeft", nextBack);
    arrowButtonLeft->setFlippedX(true);  // one arrow picture, pointing right

    Menu& carMenu = *kit::addMenu(*this, 10, "carMenu");
    auto pick = [this](ImageButton* sender) { menucarSelection(sender); };
    for (const Car& c : kCars) this->*c.button = kit::addButton(carMenu, c.picture, c.at, c.name, pick);

    setTouchEnabled(true);
    return true;
}

void SelectionScene::menucarSelection(ImageButton* sender) {
    AudioEngine::instance().playEffect(kit::sound::kCarPop);
    // k counts from 1, so carSelected ends up as 1 to 4, the values by which the CarScratchRemover
    // rows in SceneFlow pick the next scene.
    for (int k = 1; k <= 4; ++k) {
        const Car& c = kCars[k - 1];
        ImageButton* button = this->*c.button;
        if (sender != button) continue;
        carSelected = k;
        ButtonSetEnable();
        button->setLocalZOrder(15);
        // The 7 seconds are the crane's 5 of approach plus its 2 of standing, and the 10 match its
        // drive out. A change to either sequence needs the same change in the other.
        button->runAction(act::sequence(act::delay(7), act::moveTo(10, c.carryOff)));
        startCrane(c.stop, c.end);
        return;
    }
}

void SelectionScene::startCrane(Vec2 stop, Vec2 end) {
    // machineAnimation runs twice, so stopWheel has to come between: without it the second spin
    // and sound would be added to the first.
    crane->runAction(act::sequence(act::call([this] { machineAnimation(); }), act::moveTo(5, stop),
                                   act::call([this] { stopWheel(); }), act::call([this] { hook2(); }),
                                   act::delay(2), act::call([this] { machineAnimation(); }),
                                   act::moveTo(10, end), act::call([this] { NextScene(); })));
}

void SelectionScene::menuNextBack(ImageButton*) {}

// Turns all four buttons off, so a second tap cannot start another ride on top of the first.
void SelectionScene::ButtonSetEnable() {
    for (ImageButton* b : {carButton1, carButton2, carButton3, carButton4}) b->setEnabled(false);
}

void SelectionScene::machineAnimation() {
    AudioEngine::instance().playEffect(kit::sound::kMachine, true);
    for (Sprite* wheel : {craneWheel1, craneWheel2}) wheel->runAction(kit::spin(0.8));
}

void SelectionScene::stopWheel() {
    AudioEngine::instance().stopAllEffects();
    // Only the wheels' own actions end here; the crane's sequence, which makes this call, carries
    // on.
    craneWheel1->stopAllActions();
    craneWheel2->stopAllActions();
}

void SelectionScene::hook2() { changetexture(craneHook, "seclection/crane/2.png"); }

void SelectionScene::NextScene() {
    AudioEngine::instance().stopAllEffects();
    // className must read SelectionScene, the text in the table's row, for the change to be found.
    SceneFlow::go(className, SceneFlow::Trigger::CraneDone);
}
