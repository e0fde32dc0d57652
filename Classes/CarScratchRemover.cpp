/*
 * Runs a scratch repair in which one lock, scratchesUsed, keeps the steps in order. init builds
 * the scene and starts timed actions that bring the car in; their last step, handVisible, opens
 * the lock. A touch is then turned into the car's own coordinates and matched against the
 * scratches, and startRepair closes the lock and starts three action sequences at once, for the
 * carriage, the tool head and the scratch. Those are tied together only by their delays, so a
 * change to one time must be matched in the others. The carriage's sequence reopens the lock once
 * it is parked again.
 */
#include "CarScratchRemover.h"

#include <algorithm>
#include <string>

#include "SceneFlow.h"
#include "SelectionScene.h"
#include "StationKit.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace gb;
using kit::place;

namespace {

constexpr float kParkX = 141.6481f;

// The car starts 1000 to the left of underCrane, the same distance and the same 5 s as the crane's
// own move, so the two travel as one. It then sinks to rest: car 1 goes from 328 down to 292.
struct Entrance {
    Vec2 start, underCrane, rest;
};
constexpr Entrance kEntrance[4] = {
    {{-492.95786f, 328}, {507.04214f, 328}, {507.28152f, 292}},
    {{-438.6339f, 352}, {561.3661f, 352}, {503.9013f, 268}},
    {{-489.3382f, 358}, {510.6618f, 358}, {480.23932f, 268}},
    {{-485.9579f, 366}, {514.0421f, 366}, {480.23932f, 258}},
};

constexpr float kScratchRotation[8] = {0, 0, -60, 30, -50, -20, 60, -40};

// By scratch, then car; cars 3 and 4 carry the same layout. Car 2's cab is on the right.
constexpr Vec2 kScratchAt[8][4] = {
    {},
    {{110.14081f, 159.99998f}, {661.6901f, 139.99998f}, {101.69014f, 125.999985f}, {101.69014f, 125.999985f}},
    {{40.845093f, 75.999985f}, {730.9859f, 75.999985f}, {42.535217f, 71.99997f}, {42.535217f, 71.99997f}},
    {{277.46475f, 134}, {555.21124f, 123.999985f}, {204.78876f, 123.999985f}, {204.78876f, 123.999985f}},
    {{323.0986f, 44.000015f}, {519.7183f, 35.999985f}, {240.28168f, 35.999985f}, {240.28168f, 35.999985f}},
    {{629.01416f, 135.99998f}, {65.07068f, 64.000015f}, {688.1688f, 36.000015f}, {688.1688f, 36.000015f}},
    {{703.38007f, 80}, {256.05658f, 120}, {503.94342f, 120}, {503.94342f, 120}},
    {{517.46454f, 33.999985f}, {269.57764f, 37.99997f}, {507.32385f, 39.999985f}, {507.32385f, 39.999985f}},
};

// The carriage goes to target, in scene coordinates, while the head turns to tilt degrees;
// afterwards it returns to kParkX and parkY. kScratchAt is relative to the car, so moving a
// scratch, or a resting place in kEntrance, means new targets here.
struct Repair {
    Vec2 target;
    float parkY;
    float tilt;
};
// By scratch, then car. Car 2's carriage keeps the same reach to each scratch as before its
// cab moved to the right, so the welder still lands on it.
constexpr Repair kRepair[8][4] = {
    {},
    {{{-115.6481f, 458}, 458, -3},
     {{447.7322f, 458}, 464, 3},
     {{-115.6481f, 458}, 464, 5},
     {{-115.6481f, 458}, 464, 5}},
    {{{-160.6481f, 458}, 458, 13},
     {{541.3237f, 458}, 458, 12},
     {{-160.6481f, 458}, 458, 12},
     {{-160.6481f, 458}, 458, 12}},
    {{{55.6481f, 458}, 458, 5},
     {{344.77438f, 458}, 458, 6},
     {{-5.648102f, 458}, 458, 6},
     {{-5.648102f, 458}, 458, 6}},
    {{{143.6481f, 458}, 458, 20},
     {{351.08475f, 458}, 458, 22},
     {{51.6481f, 458}, 458, 20},
     {{51.6481f, 458}, 458, 20}},
    {{{400.6481f, 458}, 458, 2},
     {{-119.21048f, 458}, 458, 17},
     {{505.6481f, 458}, 458, 21},
     {{505.6481f, 458}, 458, 21}},
    {{{495.6481f, 464}, 464, 13},
     {{42.76126f, 464}, 464, 6},
     {{290.6481f, 464}, 464, 6},
     {{290.6481f, 464}, 464, 6}},
    {{{350.6481f, 464}, 464, 25},
     {{119.803375f, 464}, 464, 25},
     {{340.6481f, 464}, 464, 25},
     {{340.6481f, 464}, 464, 25}},
};

}  // namespace

// The car tables have four entries, so the number is held to 1 to 4: 0 becomes 1 and 9 becomes 4.
int CarScratchRemover::car() { return std::clamp(SelectionScene::carSelected, 1, 4); }

bool CarScratchRemover::init() {
    if (!initStation(Banner::Hide)) return false;
    std::fill(std::begin(scratchRepaired), std::end(scratchRepaired), false);
    // Touches stay locked while the car comes in; handVisible opens them after 6 s, 5 s of travel
    // and 1 s of lowering.
    scratchesUsed = true;
    const float midX = centre().x;
    const int c = car();

    background = place(*this, "cars/bg-1.png", centre(), 0, "background");
    grill = place(*this, "cars/grill.png", {395.49295f, 568}, 1, "grill");
    standTop = place(*this, "stand/5.png", {456.33813f, 19.999985f}, 4, "standTop");
    standTop->runAction(act::moveTo(5.0, {459.71832f, 155.99992f}));
    standBase = place(*this, "stand/0.png", {454.64804f, 14.000015f}, 3, "standBase");
    standPiece1 = place(*standTop, "stand/1.png", {190.98602f, -97.99994f}, -2, "standPiece1");
    standPiece2 = place(*standTop, "stand/2.png", {196.05652f, -97.99994f}, -2, "standPiece2");
    standPiece3 = place(*standTop, "stand/3.png", {196.05637f, -25.999985f}, -2, "standPiece3");
    standPiece4 = place(*standTop, "stand/4.png", {187.6058f, -25.99997f}, -2, "standPiece4");

    carPicker = place(*this, "cars/car-picker.png", {midX - 1000, 498}, 5, "carPicker");
    // The 1 s pause covers the car's descent, so the crane leaves only after the car is down.
    carPicker->runAction(
        act::sequence(act::moveTo(5.0, {midX, 498}), act::delay(1.0), act::moveTo(2.0, {midX - 1000, 498})));

    const Entrance& e = kEntrance[c - 1];
    carSprite = place(*this, kit::numbered("cars/car %d/1.png", {c}), e.start, 4, "carSprite");
    carSprite->runAction(act::sequence(act::moveTo(5.0, e.underCrane), act::moveTo(1.0, e.rest),
                                       act::call([this] { handVisible(); })));

    for (int n = 1; n <= kScratches; ++n) {
        scratchSprites[n] = place(*carSprite, "cars/scarch.png", kScratchAt[n][c - 1], 6,
                                  "scratchSprites[" + std::to_string(n) + "]");
        scratchSprites[n]->setRotation(kScratchRotation[n]);
    }
    const Vec2 first = kScratchAt[1][c - 1];
    hintHand = place(*carSprite, "indication-hand.png", {first.x, first.y - 50}, 7, "hintHand");
    hintHand->setRotation(90);
    hintHand->setVisible(false);
    hintHand->runAction(kit::pulse(1.0, 0.8f, 1.0f));

    toolCarriage = place(*this, "cars/R.png", {143.33823f, 458}, 6, "toolCarriage");
    toolCarriage->setVisible(false);
    toolHead = place(*toolCarriage, "cars/W.png", {101.12697f, 33.999985f}, 6, "toolHead");
    // The head turns about its top left corner, which also becomes the point that sits at the
    // position given above.
    toolHead->setAnchorPoint({0, 1});

    Menu& menu = *kit::addMenu(*this, 20, "menu");
    const kit::NextBack buttons =
        kit::addNextBack(menu, 580.3299f, [this](ImageButton* sender) { menuNextBack(sender); });
    nextButton = buttons.next;
    backButton = buttons.back;

    setTouchEnabled(true);
    return true;
}

void CarScratchRemover::handVisible() {
    hintHand->setVisible(true);
    scratchesUsed = false;
}

void CarScratchRemover::menuNextBack(ImageButton* sender) {
    AudioEngine& audio = AudioEngine::instance();
    // Stopped before the click is played, so a running weld goes silent and the click itself is
    // not cut off.
    audio.stopAllEffects();
    audio.playEffect(kit::sound::kButton);
    if (sender == nextButton)
        SceneFlow::go(className, SceneFlow::Trigger::NextButton, SelectionScene::carSelected);
    else if (sender == backButton)
        SceneFlow::go(className, SceneFlow::Trigger::BackButton);
}

void CarScratchRemover::onTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    const Vec2 local = carSprite->convertToNodeSpace(touches.front().getLocation());
    // startRepair closes the lock inside this loop, so where two scratches overlap, a touch starts
    // only the one with the lower number.
    for (int n = 1; n <= kScratches; ++n)
        if (scratchSprites[n]->getBoundingBox().containsPoint(local) && !scratchRepaired[n] && !scratchesUsed)
            startRepair(n);
    // Entry 0 is never set, so the check starts at 1. A flag is set when its repair starts, so
    // touching the last scratch shows Next while the welding is still to come.
    if (std::all_of(std::begin(scratchRepaired) + 1, std::end(scratchRepaired), [](bool b) { return b; }))
        nextButton->setVisible(true);
}

// Counted from the touch, the carriage arrives at 1 s, the head is tilted at 2 s, the scratch
// shrinks away from 2 to 5 s, the carriage leaves at 6 s and parks at 7 s, and the head is
// straight at 8 s. The lock opens at 7 s, but the next repair's head sequence begins with a 1 s
// wait, so the two turns do not collide.
void CarScratchRemover::startRepair(int n) {
    hintHand->setVisible(false);
    AudioEngine::instance().playEffect(kit::sound::kRepairStart);
    log("scratch %d", n);
    ScratchesUsedTrue();
    scratchRepaired[n] = true;
    toolCarriage->setVisible(true);

    const Repair& r = kRepair[n][car() - 1];
    toolCarriage->runAction(act::sequence(act::moveTo(1.0, r.target), act::delay(5.0),
                                          act::moveTo(1.0, {kParkX, r.parkY}),
                                          act::call([this] { ScratchesUsedFalse(); })));
    toolHead->runAction(
        act::sequence(act::delay(1.0), act::rotateTo(1.0, r.tilt), act::delay(5.0), act::rotateTo(1.0, 0)));
    void (CarScratchRemover::*const place[])() = {
        nullptr,
        &CarScratchRemover::Scractch1CallBack,
        &CarScratchRemover::Scractch2CallBack,
        &CarScratchRemover::Scractch3CallBack,
        &CarScratchRemover::Scractch4CallBack,
        &CarScratchRemover::Scractch5CallBack,
        &CarScratchRemover::Scractch6CallBack,
        &CarScratchRemover::Scractch7CallBack,
    };
    // Copied out of the table because the table is local and gone by the time the action makes the
    // call.
    auto placeSparksOfN = place[n];
    scratchSprites[n]->runAction(
        act::sequence(act::delay(2.0), act::call([this] { showWelding(); }),
                      act::call([this, placeSparksOfN] { (this->*placeSparksOfN)(); }),
                      act::scaleTo(3.0, 0.0f), act::call([this] { StopSparksAction(); })));
}

void CarScratchRemover::ScratchesUsedTrue() { scratchesUsed = true; }

void CarScratchRemover::ScratchesUsedFalse() {
    scratchesUsed = false;
    showParitcles();
}

void CarScratchRemover::showWelding() {
    AudioEngine::instance().playEffect(kit::sound::kWelding, true);
    auto p = ParticleSystem::create("yellowWireTail.plist");
    // Only a provisional place, since centre() is not measured on the car. The next step in
    // startRepair moves the sparks to the scratch, so showWelding has to run before it.
    p->setPosition(centre());
    sparks = carSprite->addChild(std::move(p), 30, "sparks");
}

void CarScratchRemover::StopSparksAction() {
    AudioEngine::instance().stopAllEffects();
    if (sparks) sparks->stopSystem();
}

// Scratches and sparks are both children of the car, so the position carries over without
// conversion. Before the first weld there are no sparks and the call does nothing.
void CarScratchRemover::placeSparks(int n) {
    if (sparks) sparks->setPosition(scratchSprites[n]->getPosition());
}

void CarScratchRemover::Scractch1CallBack() { placeSparks(1); }
void CarScratchRemover::Scractch2CallBack() { placeSparks(2); }
void CarScratchRemover::Scractch3CallBack() { placeSparks(3); }
void CarScratchRemover::Scractch4CallBack() { placeSparks(4); }
void CarScratchRemover::Scractch5CallBack() { placeSparks(5); }
void CarScratchRemover::Scractch6CallBack() { placeSparks(6); }
void CarScratchRemover::Scractch7CallBack() { placeSparks(7); }
