/*
 * Runs a car's assembly from its layout table as a chain of timed actions. A touch on the current
 * square starts startFitting(), which leads to placePart() and, once the robot has left, to
 * followUp(). That either brings the next part or opens a tray, and then choose() picks the chain
 * up again, directly or through BackStart() and FrontStart(). robotBusy is set when a fitting
 * starts and cleared when the robot is home with the next part, so it blocks new fittings all the
 * way through, trays included.
 */
#include "AssemblyStation.h"

#include <string>

#include "SceneFlow.h"
#include "StationKit.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

using namespace gb;
using kit::place;

namespace {

// Home, away and every stop share this height, so the robot only slides sideways.
constexpr float kRobotY = 461.99997f;
constexpr Vec2 kRobotHome{84.22531f, kRobotY};
constexpr Vec2 kRobotAway{-284.2253f, kRobotY};
// The robot stops this far left of a touch square, so the arm's part swings onto it.
constexpr float kRobotBeforeTarget = 200;
constexpr Vec2 kFrontBodyAfterBumper{415.77444f, 328};
constexpr Vec2 kRoofLightOnFront{243.38019f, 178};
constexpr float kTargetSize = 100;

// The trays by kind: where each stands in the frame and how tall its content is.
struct TrayPlace {
    const char* name;
    Vec2 at;
    float gap;
    float contentFactor;  // of the frame's height; the roof light's is the car's own
};
// Indexed by TrayKind, so the rows must keep the order of that enum. The 0 in the roof light's row
// is never used, as buildTrays() takes the car's own factor instead.
constexpr TrayPlace kTrayPlaces[AssemblyStation::kTrayKinds] = {
    {"tyreTray", {-17.305832f, 80.38031f}, 26, 2.5f},
    {"backBumperTray", {-18.995956f, 78.38031f}, 50, 1.9f},
    {"roofLightTray", {-18.995956f, 78.38031f}, 50, 0},
    {"frontBumperTray", {-18.995956f, 78.38031f}, 50, 1.9f},
};

std::string numberedName(const char* member, int n) {
    return std::string(member) + "[" + std::to_string(n) + "]";
}

}  // namespace

bool AssemblyStation::init() {
    if (!initStation(Banner::Show)) return false;
    // The order of these four runs is the order of play. steps_ points into the layout's tables,
    // so they must outlive the station, and it must be filled before buildParts(), which reads its
    // first entry.
    for (const auto run : {layout_.side, layout_.back, layout_.frontBumper, layout_.front})
        for (const AssemblyStep& s : run) steps_.push_back(&s);
    robotBusy = false;
    targetTapped.fill(false);
    stepDone.fill(false);

    buildStation();
    buildParts();
    // Has to exist before buildTrays(), which measures it and hangs the trays in it.
    trayFrame = place(*this, "cars/car 1/front/roters/grid/grid.png", {894.36615f, 298}, 3, "trayFrame");
    trayFrame->setVisible(false);
    buildTrays();

    setTouchEnabled(true);
    return true;
}

void AssemblyStation::buildStation() {
    background = place(*this, "cars/bg-1.png", centre(), 0, "background");
    grill = place(*this, "gril.png", {561.1267f, 570}, 1, "grill");
    viewBoard = place(*this, "board/1.png", {814.6478f, 494}, 2, "viewBoard");
    boardGlow = place(*this, "board/2.png", {816.338f, 460}, 3, "boardGlow");
    boardGlow->runAction(kit::blink(1.0, 1.0));
    sideLabel = place(*this, "text/1.png", {818.0281f, 462}, 3, "sideLabel");
    backLabel = place(*this, "text/2.png", {818.0281f, 462}, 3, "backLabel");
    backLabel->setVisible(false);
    frontLabel = place(*this, "text/3.png", {818.0281f, 462}, 3, "frontLabel");
    frontLabel->setVisible(false);
    stand = place(*this, "stand.png", {410.70435f, 162}, 4, "stand");
    standBase = place(*this, "stand/0.png", {424.22543f, 22.000046f}, 3, "standBase");
    standPiece1 = place(*stand, "stand/1.png", {312.6762f, -93.999954f}, -2, "standPiece1");
    standPiece2 = place(*stand, "stand/2.png", {321.12695f, -93.99994f}, -2, "standPiece2");
    standPiece3 = place(*stand, "stand/3.png", {317.74658f, -21.99997f}, -2, "standPiece3");
    standPiece4 = place(*stand, "stand/4.png", {312.6762f, -23.99997f}, -2, "standPiece4");
    robot = place(*this, "Rebort/R.png", kRobotHome, 10, "robot");
    robotArm = place(*robot, "Rebort/RR.png", {131.8309f, 17.999985f}, 10, "robotArm");
    // Moves the pivot close to the arm's left end, so a rotation swings the rest of the arm and
    // the parts hung on it.
    robotArm->setAnchorPoint({0.15f, 0.5f});
}

void AssemblyStation::buildParts() {
    // Each body is followed by the parts of its run, hung behind the arm.
    struct View {
        Sprite* AssemblyStation::*body;
        const AssemblyBody& picture;
        const char* name;
        std::array<std::span<const AssemblyStep>, 2> runs;
    };
    const View views[] = {
        {&AssemblyStation::sideBody, layout_.sideBody, "sideBody", {layout_.side, {}}},
        {&AssemblyStation::backBody, layout_.backBody, "backBody", {layout_.back, {}}},
        {&AssemblyStation::frontBody, layout_.frontBody, "frontBody", {layout_.frontBumper, layout_.front}},
    };
    for (const View& v : views) {
        Sprite* body = place(*this, v.picture.picture, v.picture.at, 3, v.name);
        body->setVisible(v.body == &AssemblyStation::sideBody);
        this->*v.body = body;
        for (const auto run : v.runs)
            for (const AssemblyStep& s : run) {
                // Parts start as children of the arm and so travel and swing with it until
                // placePart() moves them to a body.
                parts[std::size_t(s.n)] =
                    place(*robotArm, s.picture, s.onArm, -10, numberedName("parts", s.n));
                // Comparing addresses works because steps_ points at these same table entries.
                // Only the first step's part starts out visible.
                parts[std::size_t(s.n)]->setVisible(&s == steps_.front());
            }
    }
    for (const AssemblyStep* s : steps_) {
        // The squares are never shown; onTouchesBegan() uses only their bounding boxes.
        auto square = Sprite::createEmpty({0, 0, kTargetSize, kTargetSize});
        square->setPosition(s->target);
        square->setVisible(false);
        targets[std::size_t(s->n)] = addChild(std::move(square), 5, numberedName("targets", s->n));
    }
    hintHand = place(*this, "indication-hand.png", steps_.front()->target, 20, "hintHand");
    hintHand->setRotation(90);
    hintHand->runAction(kit::pulse(1.0, 1.1f, 0.9f));

    Menu& menu = *kit::addMenu(*this, 10, "menu");
    const kit::NextBack pair = kit::addNextBack(menu, {860.63995f, 570.3299f}, {100.19997f, 570.3299f},
                                                "pizza/selection 2/next-btn.png",
                                                [this](ImageButton* sender) { menuNextBack(sender); });
    nextButton = pair.next;
    backButton = pair.back;
    backButton->setRotation(-180);
}

void AssemblyStation::buildTrays() {
    const Size frame = trayFrame->getContentSize();
    const AssemblyChoices& c = layout_.choices;
    const char* icons[kTrayKinds] = {c.tyreIcons, c.backBumperIcons, c.roofLightIcons, c.frontBumperIcons};
    for (int k = 0; k < kTrayKinds; ++k) {
        const TrayPlace& p = kTrayPlaces[k];
        const float factor = k == RoofLight ? c.roofLightContentFactor : p.contentFactor;
        // The viewport is 150 shorter than the frame, while the content is a multiple of its
        // height: a frame 400 high with factor 2.5 gives a 250 high window onto 1000 of content.
        const TrayLayout tray{
            {frame.width + 50, frame.height - 150}, {frame.width - 100, frame.height * factor}, p.at, p.gap};
        trays[std::size_t(k)] =
            Tray::build(*trayFrame, tray, icons[k], p.name, {winSize.width * 0.04f, winSize.height * 0.1f});
    }
    tyreTray = trays[Tyres].view;
    backBumperTray = trays[BackBumper].view;
    roofLightTray = trays[RoofLight].view;
    frontBumperTray = trays[FrontBumper].view;
}

void AssemblyStation::onTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    const Vec2 at = touches.front().getLocation();

    // A pick hides the frame, so one touch picks at most once.
    for (TrayKind kind : {Tyres, BackBumper, FrontBumper, RoofLight}) {
        const Tray& tray = trays[std::size_t(kind)];
        if (!tray.isShown() || !trayFrame->isVisible()) continue;
        if (const int choice = tray.choiceAt(at)) choose(kind, choice);
    }

    // Only the current step passes: later parts are hidden, earlier squares are tapped, and
    // the robot is away in between.
    for (const AssemblyStep* s : steps_) {
        const std::size_t n = std::size_t(s->n);
        // A pick above may already have made the next part visible during this same touch.
        // robotBusy is still true then, so the touch cannot also start that part's fitting.
        if (targets[n]->getBoundingBox().containsPoint(at) && !targetTapped[n] && parts[n]->isVisible() &&
            !robotBusy)
            startFitting(*s);
    }
}

void AssemblyStation::startFitting(const AssemblyStep& s) {
    AudioEngine::instance().playEffect(kit::sound::kClick);
    robotBusy = true;
    targetTapped[std::size_t(s.n)] = true;
    hintHand->setVisible(false);
    // The drive and the arm's opening delay both last one second, so the arm swings only after the
    // robot has stopped. A target at x 500 stops it at 300. The part is placed at two seconds, and
    // the arm then swings back while the robot leaves.
    robot->runAction(act::moveTo(1.0, {s.target.x - kRobotBeforeTarget, kRobotY}));
    robotArm->runAction(act::sequence(act::delay(1.0), act::rotateTo(1.0, s.armAngle),
                                      act::call([this, &s] { placePart(s); }), act::rotateTo(1.0, 0)));
}

void AssemblyStation::placePart(const AssemblyStep& s) {
    showParitcles();
    const std::size_t n = std::size_t(s.n);
    // Ownership passes from the arm to this pointer and then to the body. The sprite itself stays
    // the same, so parts[n] remains valid and choose() can still change its picture after fitting.
    std::unique_ptr<Node> part = parts[n]->detachFromParent();
    part->setPosition(s.fitted);
    bodyOf(s.n)->addChildNode(std::move(part), s.z, {});
    if (s.n == step::kFrontBumper) frontBody->setPosition(kFrontBodyAfterBumper);
    const bool last = &s == steps_.back();
    if (last) nextButton->setVisible(true);
    // A step already done must not send the robot off and trigger its follow-up a second time.
    if (stepDone[n]) return;
    stepDone[n] = true;
    // After the last step the robot leaves without a follow-up, so robotBusy stays true and no
    // further fitting can start.
    if (last) {
        robot->runAction(act::moveTo(1.0, kRobotAway));
        return;
    }
    robot->runAction(
        act::sequence(act::moveTo(1.0, kRobotAway), act::call([this, m = s.n] { followUp(m); })));
}

// The steps named here stop the chain until a choice is made. The first wheel is not among them,
// because one pick after the second wheel dresses both.
void AssemblyStation::followUp(int n) {
    switch (n) {
        case step::kSecondWheel:
            return TyresScroll();
        case step::kBackBumper:
            return BumperScroll();
        case step::kRoofLight:
            return RoterScroll();
        case step::kFrontBumper:
            return Bumper1Scroll();
        default:
            break;
    }
    bringPart(nextStep(n));
}

// Goes by position in steps_ and not by n + 1, since a car may lack some numbers: with 10 followed
// by 12, nextStep(10) is 12. The last step and unknown numbers give 0, which bringPart() ignores
// because no step has that number.
int AssemblyStation::nextStep(int n) const {
    for (std::size_t i = 0; i + 1 < steps_.size(); ++i)
        if (steps_[i]->n == n) return steps_[i + 1]->n;
    return 0;
}

void AssemblyStation::bringPart(int n) {
    const AssemblyStep* s = find(n);
    if (!s) return;
    // Shown while the robot is still off screen, so the part comes in with it. The hand appears at
    // once too, but touches on the square count only after ClickFalse() a second later.
    parts[std::size_t(n)]->setVisible(true);
    hintHand->setPosition(s->target);
    hintHand->setVisible(true);
    robotArm->runAction(act::rotateTo(1.0, 0));
    robot->runAction(act::sequence(act::moveTo(1.0, kRobotHome), act::call([this] { ClickFalse(); })));
}

void AssemblyStation::ClickFalse() { robotBusy = false; }

void AssemblyStation::TyresScroll() { openTray(Tyres); }
void AssemblyStation::BumperScroll() { openTray(BackBumper); }
void AssemblyStation::RoterScroll() { openTray(RoofLight); }
void AssemblyStation::Bumper1Scroll() { openTray(FrontBumper); }

void AssemblyStation::openTray(TrayKind kind) {
    trayFrame->setVisible(true);
    trays[std::size_t(kind)].view->setVisible(true);
}

void AssemblyStation::choose(TrayKind kind, int choice) {
    AudioEngine::instance().playEffect(kit::sound::kClick);
    const AssemblyChoices& c = layout_.choices;
    // Changes the picture of the part already fitted to the body; no new sprite is made.
    auto give = [&](const char* pattern, int n) {
        changetexture(parts[std::size_t(n)], kit::numbered(pattern, {choice}));
    };
    auto closeTray = [&] {
        trays[std::size_t(kind)].view->setVisible(false);
        trayFrame->setVisible(false);
    };
    switch (kind) {
        case Tyres:
            give(c.tyrePicture, step::kSecondWheel);
            give(c.tyrePicture, step::kFirstWheel);
            closeTray();
            // For this second the side view stays up with the new tyres on it. robotBusy is still
            // set, so touches start nothing meanwhile.
            scheduleOnce([this](float) { BackStart(); }, 1.0, "BackStart");
            *picks_.tyres = choice;
            break;
        case BackBumper:
            give(c.backBumperPicture, step::kBackBumper);
            closeTray();
            bringPart(nextStep(step::kBackBumper));
            *picks_.backBumper = choice;
            break;
        case FrontBumper:
            give(c.frontBumperPicture, step::kFrontBumper);
            closeTray();
            bringPart(nextStep(step::kFrontBumper));
            *picks_.frontBumper = choice;
            // The bumper is already a child of the front body, so this position is in that body's
            // coordinates and replaces the one from the step table.
            if (layout_.movesFrontBumper)
                parts[step::kFrontBumper]->setPosition(layout_.frontBumperAfterChoice);
            break;
        case RoofLight:
            give(c.roofLightPicture, step::kRoofLight);
            closeTray();
            scheduleOnce([this](float) { FrontStart(); }, 1.0, "FrontStart");
            *picks_.roofLight = choice;
            break;
        // The number of kinds, not a tray; listed only so that the switch covers the whole enum.
        case kTrayKinds:
            break;
    }
}

void AssemblyStation::BackStart() {
    sideBody->setVisible(false);
    backBody->setVisible(true);
    // Takes the first entry of the back run, which therefore must not be empty.
    bringPart(layout_.back.front().n);
    sideLabel->setVisible(false);
    backLabel->setVisible(true);
}

void AssemblyStation::FrontStart() {
    // The roof light goes along with its chosen picture.
    std::unique_ptr<Node> roofLight = parts[step::kRoofLight]->detachFromParent();
    // The sprite changes parents, so its place on the back body no longer applies and it needs one
    // in the front body's coordinates.
    roofLight->setPosition(kRoofLightOnFront);
    frontBody->addChildNode(std::move(roofLight), 3, {});
    backBody->setVisible(false);
    frontBody->setVisible(true);
    // The front view starts at this fixed step, so each car's table must contain it; otherwise
    // bringPart() returns early and the robot never comes back.
    bringPart(step::kFrontBumper);
    frontLabel->setVisible(true);
    backLabel->setVisible(false);
}

void AssemblyStation::menuNextBack(ImageButton* sender) {
    if (sender != nextButton && sender != backButton) return;
    AudioEngine& audio = AudioEngine::instance();
    // Comes before the click, which would otherwise be cut off with the other effects.
    audio.stopAllEffects();
    audio.playEffect(kit::sound::kClick);
    SceneFlow::go(sceneName_,
                  sender == nextButton ? SceneFlow::Trigger::NextButton : SceneFlow::Trigger::BackButton);
}

// Returns null for a number the car does not have, so callers must check.
const AssemblyStep* AssemblyStation::find(int n) const {
    for (const AssemblyStep* s : steps_)
        if (s->n == n) return s;
    return nullptr;
}

Sprite* AssemblyStation::bodyOf(int n) const {
    for (const AssemblyStep& s : layout_.side)
        if (s.n == n) return sideBody;
    for (const AssemblyStep& s : layout_.back)
        if (s.n == n) return backBody;
    // Whatever is in neither the side nor the back run belongs here, which covers both the front
    // bumper and the rest of the front run.
    return frontBody;
}
