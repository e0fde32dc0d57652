/*
 * Runs a station where two cans are dragged to their inlets in turn, after which an engine can be
 * switched on and off. init() lays out the pictures and slides the water can in. The touch
 * handlers pass the finger's position to grab() and follow(), and follow() starts a timed sequence
 * whose callbacks open the stream, fill the level and remove the stream again. The end of the
 * water pour sends in the diesel can, and the end of the diesel pour reveals the start button.
 * From then on menuNextBack() leads to startEngine() and stopEngine().
 */
#include "EngineScene.h"

#include <functional>
#include <utility>

#include "SceneFlow.h"
#include "StationKit.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace gb;
using kit::place;

namespace {

// The way of each can: it slides in from `start` to `rest`, is put back at `rest` when let go
// short of its inlet, is carried to `pour` and tipped upright to pour, then tips back to
// `tilt` and leaves to `away`.
struct CanPath {
    Vec2 start, rest, pour, away;
    float tilt;
};
constexpr CanPath kWater{{1224.7885f, 400}, {824.7885f, 400}, {824.7885f, 510}, {1224.7885f, 510}, 90};
// Enters and leaves on the left, where the water can uses the right, and leans the other way, -60
// against 90.
constexpr CanPath kDiesel{{-506.78857f, 522}, {100.78851f, 400}, {106.78856f, 522}, {-506.78851f, 510}, -60};

// A can touched before it has poured is held; one grabbed while it slides in follows the
// finger, not its slide.
bool grab(Sprite* can, Vec2 at) {
    if (!can->getBoundingBox().containsPoint(at)) return false;
    AudioEngine::instance().playEffect(kit::sound::kClick);
    // Without this the slide would keep moving the can away from the finger. It would break off a
    // running pour too, so callers check first that the can has not poured.
    can->stopAllActions();
    return true;
}

// Moves a held can to the finger; once it touches its inlet it pours by itself (true).
bool follow(Sprite* can, const Sprite* stream, Vec2 at, const CanPath& path, std::function<void()> pourStarts,
            std::function<void()> pourEnds) {
    can->setPosition(at);
    // The stream's picture marks the inlet. It has been in place since init(), scaled to no height
    // but not hidden, so its box can be tested before anything flows.
    if (!can->getBoundingBox().intersects(stream->getBoundingBox())) return false;
    // Counted from the moment of contact, the can is at the pour point after 1 second and upright
    // after 2, when pourStarts runs. pourEnds runs at 7 seconds, the can is tilted again at 8 and
    // has left at 10.
    can->runAction(act::sequence(
        act::moveTo(1.0, path.pour), act::rotateTo(1.0, 0), act::call(std::move(pourStarts)), act::delay(5.0),
        act::call(std::move(pourEnds)), act::rotateTo(1.0, path.tilt), act::moveTo(2.0, path.away)));
    return true;
}

}  // namespace

bool EngineScene::init() {
    if (!initStation(Banner::Hide)) return false;
    waterCanHeld = waterPoured = dieselCanHeld = dieselPoured = false;
    const Vec2 mid = centre();

    background = place(*this, "engine scene/bg.png", mid, 0, "background");
    engineBlock = place(*this, "engine scene/engine/engine.png", mid, 2, "engineBlock");
    dieselLevel = place(*this, "engine scene/diesel/levels/5.png", {112, 370}, 3, "dieselLevel");
    // With the anchor in the bottom left corner, raising scaleY from 0 to 1 makes the level climb
    // from its base instead of spreading from its middle.
    dieselLevel->setAnchorPoint({0, 0});
    dieselLevel->setScaleY(0);
    waterLevel = place(*this, "engine scene/water/levels/5.png", {812.9577f, 306}, 3, "waterLevel");
    waterLevel->setAnchorPoint({0, 0});
    waterLevel->setScaleY(0);
    piston = place(*this, "engine scene/pistons/1.png", {480, 86.000015f}, 5, "piston");
    fan = place(*this, "engine scene/fan.png", {485.07043f, 244.00002f}, 5, "fan");
    exhaust = place(*this, "engine scene/exhaust.png", {802.81683f, 182.00005f}, 3, "exhaust");
    engineWheelLeft =
        place(*this, "engine scene/engine/1.png", {486.76035f, 118.000046f}, 3, "engineWheelLeft");
    engineWheelRight =
        place(*this, "engine scene/engine/2.png", {632.1125f, 116.00003f}, 3, "engineWheelRight");
    meter = place(*this, "engine scene/meter/meter.png", {153.80264f, 256}, 6, "meter");
    meterNeedleLarge = place(*meter, "engine scene/meter/1.png", {89.5773f, 146}, 7, "meterNeedleLarge");
    // Moves the pivot from the middle of the picture towards its lower left corner, so the needle
    // swings about that end.
    meterNeedleLarge->setAnchorPoint({0.15f, 0.15f});
    meterNeedleLarge->setRotation(-190);
    meterNeedleSmall = place(*meter, "engine scene/meter/1.png", {201.12654f, 230}, 7, "meterNeedleSmall");
    meterNeedleSmall->setScale(0.5f);
    meterNeedleSmall->setRotation(-130);
    meterNeedleSmall->setAnchorPoint({0.15f, 0.15f});
    dieselStream = place(*this, "engine scene/diesel/1.png", {213.26741f, 562}, 7, "dieselStream");
    // The stream opens from this point when it is scaled up: with 0.7, most of its height falls
    // below the point and the rest above it.
    dieselStream->setAnchorPoint({0.9f, 0.7f});
    dieselStream->setScaleY(0);
    // Waits outside the window until WaterDropInVisible() sends it to its rest, which is what
    // makes water come first.
    dieselCan = place(*this, "engine scene/diesel/2.png", kDiesel.start, 8, "dieselCan");
    dieselCan->setRotation(kDiesel.tilt);
    waterStream = place(*this, "engine scene/water/1.png", {917.7462f, 544}, 7, "waterStream");
    waterStream->setAnchorPoint({0.9f, 0.7f});
    waterStream->setScaleY(0);
    waterCan = place(*this, "engine scene/water/2.png", kWater.start, 8, "waterCan");
    waterCan->setRotation(kWater.tilt);
    waterCan->runAction(act::moveTo(2.0, kWater.rest));

    Menu& menu = *kit::addMenu(*this, 20, "menu");
    const ButtonCallback pressed = [this](ImageButton* sender) { menuNextBack(sender); };
    const kit::NextBack pair = kit::addNextBack(menu, 520.3299f, pressed);
    nextButton = pair.next;
    backButton = pair.back;
    // Start and stop share one spot and are shown by turns. Start stays hidden until the diesel
    // has been poured, stop until the engine runs.
    startButton =
        kit::addButton(menu, "engine scene/btns/3.png", {905.63995f, 440.3299f}, "startButton", pressed);
    startButton->setVisible(false);
    stopButton =
        kit::addButton(menu, "engine scene/btns/2.png", {905.63995f, 440.3299f}, "stopButton", pressed);
    stopButton->setVisible(false);

    startPointer = place(*this, "engine scene/btns/1.png", {989.85876f, 372}, 19, "startPointer");
    startPointer->setRotation(180);
    startPointer->setVisible(false);

    setTouchEnabled(true);
    return true;
}

void EngineScene::onTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    const Vec2 at = touches.front().getLocation();
    // The poured flag must be tested before grab(), whose stopAllActions() would cut the pour
    // short and lose the callback that leads to the next step.
    if (!waterPoured && grab(waterCan, at)) waterCanHeld = true;
    if (!dieselPoured && grab(dieselCan, at)) dieselCanHeld = true;
}

void EngineScene::onTouchesMoved(const TouchSet& touches) {
    if (touches.empty()) return;
    const Vec2 at = touches.front().getLocation();
    // follow() returns true on contact, so the poured flag goes up when the sequence begins, not
    // when the can is empty. Later moves are then ignored and the sequence cannot be started a
    // second time.
    if (waterCanHeld && !waterPoured)
        waterPoured = follow(
            waterCan, waterStream, at, kWater, [this] { WaterDropVisible(); },
            [this] { WaterDropInVisible(); });
    if (dieselCanHeld && !dieselPoured)
        dieselPoured = follow(
            dieselCan, dieselStream, at, kDiesel, [this] { OilDropVisible(); },
            [this] { OilDropInVisible(); });
}

void EngineScene::onTouchesEnded(const TouchSet&) {
    // A can that has reached its inlet is left to its sequence. One that has not jumps straight to
    // its rest, even if it was caught in the middle of its slide, because grab() ended that slide
    // for good.
    if (waterCanHeld && !waterPoured) {
        waterCanHeld = false;
        waterCan->setPosition(kWater.rest);
    }
    if (dieselCanHeld && !dieselPoured) {
        dieselCanHeld = false;
        dieselCan->setPosition(kDiesel.rest);
    }
}

void EngineScene::WaterDropVisible() {
    waterStream->runAction(act::scaleTo(0.5, 1, 1));
    // The 5 seconds equal the delay between the two callbacks in follow(), so the level is full as
    // the stream disappears. Change the two together.
    waterLevel->runAction(act::scaleTo(5.0, 1, 1));
    AudioEngine::instance().playEffect(kit::sound::kPour);
}

void EngineScene::OilDropVisible() {
    AudioEngine::instance().playEffect(kit::sound::kPour);
    dieselStream->runAction(act::scaleTo(0.5, 1, 1));
    dieselLevel->runAction(act::scaleTo(5.0, 1, 1));
}

void EngineScene::WaterDropInVisible() {
    // Ends the pouring sound. It must come before showParitcles(), which starts the fireworks
    // sound.
    AudioEngine::instance().stopAllEffects();
    waterStream->setVisible(false);
    showParitcles();
    // The water can needs 3 more seconds to tip back and leave, and the diesel can arrives after
    // 4.
    dieselCan->runAction(act::sequence(act::delay(2.0), act::moveTo(2.0, kDiesel.rest)));
}

void EngineScene::OilDropInVisible() {
    AudioEngine::instance().stopAllEffects();
    dieselStream->setVisible(false);
    showParitcles();
    // The diesel can is brought in by the end of the water pour, so by this point both liquids are
    // in and the engine may be started.
    startButton->setVisible(true);
    startPointer->setVisible(true);
}

void EngineScene::pistionAnimation() { changetexture(piston, "engine scene/pistons/2.png"); }

void EngineScene::pistionAnimation1() { changetexture(piston, "engine scene/pistons/1.png"); }

void EngineScene::showsSmoke() {
    auto s = ParticleSystem::createSmoke();
    s->setPosition(920, 220);
    // Soft grey puffs that rise from the pipe's end and fade, drifting back into the window
    // rather than out of it.
    s->setLife(0.9f);
    s->setDuration(500.5f);
    s->setStartColor(kSmokeStart);
    s->setEndColor(kSmokeEnd);
    s->setGravity(kSmokeDrift);
    // With a life of 0.9 seconds this keeps around 90 puffs in the air at once.
    s->setEmissionRate(100);
    // The scene takes ownership through the move, so the settings come first. `smoke` is a plain
    // pointer kept for stopEngine().
    smoke = addChild(std::move(s), 2, "smoke");
}

void EngineScene::menuNextBack(ImageButton* sender) {
    AudioEngine& audio = AudioEngine::instance();
    if (sender == nextButton || sender == backButton) {
        // Comes before the pop so that it silences a running engine without cutting off the new
        // sound.
        audio.stopAllEffects();
        audio.playEffect(kit::sound::kPop);
        SceneFlow::go(className,
                      sender == nextButton ? SceneFlow::Trigger::NextButton : SceneFlow::Trigger::BackButton);
    } else if (sender == startButton) {
        startEngine();
    } else if (sender == stopButton) {
        stopEngine();
    }
}

void EngineScene::startEngine() {
    AudioEngine& audio = AudioEngine::instance();
    audio.playEffect(kit::sound::kPop);
    audio.playEffect(kit::sound::kEngine, true);
    nextButton->setVisible(true);
    startButton->setVisible(false);
    stopButton->setVisible(true);
    fan->runAction(kit::spin(0.1));
    engineWheelLeft->runAction(kit::spin(0.5));
    engineWheelRight->runAction(kit::spin(0.5));
    // From their first positions the small needle turns 130 degrees and the large one 140. The
    // targets are fixed angles, so after an early stop the needles go on from where they halted
    // and again take 10 seconds.
    meterNeedleSmall->runAction(act::rotateTo(10.0, 0));
    meterNeedleLarge->runAction(act::rotateTo(10.0, -50));
    piston->runAction(
        kit::alternate([this] { pistionAnimation(); }, 0.2, [this] { pistionAnimation1(); }, 0.2));
    showsSmoke();
}

// Undoes startEngine(): the endless actions are removed so that the next start does not add a
// second set to them. The needles and wheels stay at the angle they had reached.
void EngineScene::stopEngine() {
    AudioEngine& audio = AudioEngine::instance();
    audio.stopAllEffects();
    audio.playEffect(kit::sound::kPop);
    startButton->setVisible(true);
    stopButton->setVisible(false);
    fan->stopAllActions();
    engineWheelRight->stopAllActions();
    engineWheelLeft->stopAllActions();
    piston->stopAllActions();
    // Null until showsSmoke() has run for the first time.
    if (smoke) smoke->stopSystem();
    meterNeedleSmall->stopAllActions();
    meterNeedleLarge->stopAllActions();
}
