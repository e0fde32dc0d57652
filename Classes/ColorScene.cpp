#include "ColorScene.h"

#include <utility>

#include "CarPicks.h"
#include "LoadingScene.h"
#include "MaskLayer.h"
#include "SceneFlow.h"
#include "SelectionScene.h"
#include "StationKit.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

using namespace gb;
using kit::place;

namespace {

constexpr const char* kSparkle = "CarSounds/particles_sparkle.mp3";

// Where the car of each number stands and where its parts sit on its picture. The
// recoloured car is put where the body stands, so the paint lands on the same outline.
struct CarPlaces {
    Vec2 body, tyreLeft, tyreRight, roofLight, sticker;
    float tyreLeftScale, tyreRightScale;
};
constexpr CarPlaces kCars[4] = {
    {{439.43677f, 307.99997f},
     {144.3523f, 59.99997f},
     {607.4508f, 59.99997f},
     {376.0563f, 256.00006f},
     {442.1267f, 306},
     1,
     1},
    {{439.43677f, 307.99997f},
     {112.23959f, 41.99994f},
     {571.9579f, 31.99997f},
     {313.5211f, 206.00006f},
     {437.05624f, 308},
     1,
     1},
    {{429.2959f, 351.99997f},
     {117.31f, 37.999954f},
     {587.1691f, 35.999954f},
     {338.87326f, 190.00006f},
     {433.67593f, 285.99997f},
     1,
     1},
    {{417.4649f, 293.99997f},
     {123.38028f, 46},
     {589.85913f, 39.999985f},
     {350.70413f, 180.00006f},
     {420.15488f, 284},
     1.1f,
     1.05f},
};
// A car outside 1 to 4 cannot come from the selection; it gets car 1's places.
const CarPlaces& placesOf(int car) { return kCars[(car >= 1 && car <= 4) ? car - 1 : 0]; }

// One spray machine: the members of its nodes and where they stand. The arm's place is in
// the machine's picture, the arm parts' in the arm's; the right machine is the left one
// mirrored.
using C = ColorScene;
struct Machine {
    Sprite* C::*machine;
    Sprite* C::*arm;
    Sprite* C::*gun;
    Sprite* C::*wobble;
    Sprite* C::*detail;
    Sprite* C::*slider;
    Sprite* C::*cloud;
    const char* names[7];
    Vec2 waiting;
    Vec2 armAt, armAnchor, gunAt, wobbleAt, wobbleAnchor, detailAt, sliderAt;
    // The cloud waits beside the nozzle and puffs at it once the spray runs.
    Vec2 cloudWaiting, cloudSpraying;
    bool mirrored;
    // The run: to the window centre + stopOffset in 50 s, then away in 5 s.
    float stopOffset;
    Vec2 away;
    // The arm swings down to armDown in 1.5 s and up to armUp in 3 s, for ever.
    float armDown, armUp;
    // The spray point, from the gun's place in the arm's coordinates.
    Vec2 spray;
};
constexpr float kRail = 494;
constexpr Machine kLeft{&C::sprayMachineLeft,
                        &C::sprayArmLeft,
                        &C::sprayGunLeft,
                        &C::wobbleLeft,
                        &C::detailLeft,
                        &C::sliderLeft,
                        &C::cloudLeft,
                        {"sprayMachineLeft", "sprayArmLeft", "sprayGunLeft", "wobbleLeft", "detailLeft",
                         "sliderLeft", "cloudLeft"},
                        {-300.76035f, kRail},
                        {127.49274f, 17.999985f},
                        {0.15f, 0.15f},
                        {-22.92978f, 96.000015f},
                        {266.08432f, 164.00002f},
                        {0.1f, 0.9f},
                        {208.61954f, 54.000015f},
                        {226.76064f, 210},
                        {428.29596f, 112.000015f},
                        {392.803f, 124.000015f},
                        false,
                        -400,
                        {-700, kRail},
                        -5,
                        60,
                        {350, 0}};
constexpr Machine kRight{&C::sprayMachineRight,
                         &C::sprayArmRight,
                         &C::sprayGunRight,
                         &C::wobbleRight,
                         &C::detailRight,
                         &C::sliderRight,
                         &C::cloudRight,
                         {"sprayMachineRight", "sprayArmRight", "sprayGunRight", "wobbleRight", "detailRight",
                          "sliderRight", "cloudRight"},
                         {1235.7604f, kRail},
                         {9.182861f, 16},
                         {0.85f, 0.15f},
                         {196.78845f, 98.000015f},
                         {-92.225525f, 166.00002f},
                         {0.9f, 0.9f},
                         {-34.760773f, 56.000015f},
                         {-53.80275f, 212},
                         {-252.83084f, 111.999985f},
                         {-220.71817f, 123.999985f},
                         true,
                         300,
                         {1600, kRail},
                         5,
                         -60,
                         {-400, 0}};
constexpr const Machine* kMachines[] = {&kLeft, &kRight};
enum Part { kMachinePart, kArmPart, kGunPart, kWobblePart, kDetailPart, kSliderPart, kCloudPart };

constexpr Vec2 kPanelAt{894.36615f, 298};
constexpr Vec2 kColourListAt{10.446701f, 80.38031f};
constexpr Vec2 kStickerListAt{-17.306015f, 82.380325f};
// The dot waits above the window until the first frame of painting moves it.
constexpr Vec2 kDotWaiting{30, 750};

Sprite* mirrored(Sprite* s, bool flip) {
    s->setFlippedX(flip);
    return s;
}

// The colour lamps and clouds breathe while the machines spray.
ActionPtr puffing() { return act::repeatForever(act::sequence(act::fadeIn(0.5), act::fadeOut(0.5))); }

// The colour lamp and cloud of colour n on one machine's arm, in place of the old ones; the
// clouds wait beside the nozzle until the spray runs.
void placeSlider(ColorScene& s, const Machine& m, int n) {
    Sprite*& slider = s.*m.slider;
    if (slider) slider->removeFromParent();
    slider = mirrored(place(*(s.*m.arm), kit::numbered("colors car/saliders/%d.png", {n}), m.sliderAt, 9,
                            m.names[kSliderPart]),
                      m.mirrored);
    slider->setScale(0.5f);
}

void placeCloud(ColorScene& s, const Machine& m, int n, bool spraying) {
    Sprite*& cloud = s.*m.cloud;
    if (cloud) cloud->removeFromParent();
    cloud = mirrored(place(*(s.*m.arm), kit::numbered("colors car/color spary/%d.png", {n}),
                           spraying ? m.cloudSpraying : m.cloudWaiting, 8, m.names[kCloudPart]),
                     m.mirrored);
    if (spraying) cloud->runAction(puffing());
}

}  // namespace

bool ColorScene::init() {
    if (!initStation(Banner::Hide)) return false;
    paintStarted = false;

    auto base = Layer::create();
    base->setPosition(0, 0);
    paintBase = addChild(std::move(base), 2, "paintBase");
    setTag(2);
    background = place(*paintBase, "cars/bg-1.png", centre(), 0, "background");

    buildStandAndCar();
    buildSprayMachines();
    buildPicker();

    setTouchEnabled(true);
    return true;
}

void ColorScene::buildStandAndCar() {
    stand = place(*this, "stand.png", {410.70435f, 162}, 4, "stand");
    standBase = place(*this, "stand/0.png", {424.22543f, 22.000046f}, 3, "standBase");
    standPart1 = place(*stand, "stand/1.png", {312.6762f, -93.999954f}, -2, "standPart1");
    standPart2 = place(*stand, "stand/2.png", {321.12695f, -93.99994f}, -2, "standPart2");
    standPart3 = place(*stand, "stand/3.png", {317.74658f, -21.99997f}, -2, "standPart3");
    standPart4 = place(*stand, "stand/4.png", {312.6762f, -23.99997f}, -2, "standPart4");

    const int car = SelectionScene::carSelected;
    const CarPlaces& at = placesOf(car);
    // The paint, once sprayed on whole, hides the body below it.
    auto body = std::make_unique<PaintedOverSprite>(kit::numbered("carr/%d.png", {car}));
    body->setPosition(at.body);
    carBody = paintBase->addChild(std::move(body), 4, "carBody");
    roofLight = place(*carBody, "roter-2/roter-1.png", at.roofLight, 5, "roofLight");
    // The tyres the child fitted at this car's assembly station.
    const std::string tyre = kit::numbered("cars/car %d/tyres/%d.png", {car, CarPicks::of(car).tyres});
    tyreLeft = place(*carBody, tyre, at.tyreLeft, -6, "tyreLeft");
    tyreRight = place(*carBody, tyre, at.tyreRight, -6, "tyreRight");
    tyreLeft->setScale(at.tyreLeftScale);
    tyreRight->setScale(at.tyreRightScale);
}

void ColorScene::buildSprayMachines() {
    for (const Machine* m : kMachines) {
        Sprite*& machine = this->*m->machine;
        machine =
            mirrored(place(*this, "colors car/spray machine/1.png", m->waiting, 15, m->names[kMachinePart]),
                     m->mirrored);
        machine->setVisible(false);
        Sprite*& arm = this->*m->arm;
        arm = mirrored(place(*machine, "colors car/spray machine/2.png", m->armAt, 6, m->names[kArmPart]),
                       m->mirrored);
        arm->setAnchorPoint(m->armAnchor);
        this->*m->gun = mirrored(
            place(*arm, "colors car/spray machine/3.png", m->gunAt, -6, m->names[kGunPart]), m->mirrored);
        Sprite*& wobble = this->*m->wobble;
        wobble =
            mirrored(place(*arm, "colors car/spray machine/4.png", m->wobbleAt, 6, m->names[kWobblePart]),
                     m->mirrored);
        wobble->setAnchorPoint(m->wobbleAnchor);
        wobble->runAction(kit::rock(0.5, -10, 10));
        this->*m->detail =
            mirrored(place(*arm, "colors car/spray machine/5.png", m->detailAt, 6, m->names[kDetailPart]),
                     m->mirrored);
        // The colour of the last visit until a new one is picked.
        placeSlider(*this, *m, paintColorSelected);
        if (m == &kLeft) grill = place(*this, "cars/grill.png", {395.49295f, 576}, 2, "grill");
    }
}

void ColorScene::buildPicker() {
    pickerPanel = place(*this, "cars/car 1/front/roters/grid/grid.png", kPanelAt, 10, "pickerPanel");
    pickerPanel->setVisible(false);
    const Size p = pickerPanel->getContentSize();
    const Vec2 first{winSize.width * 0.04f, winSize.height * 0.1f};

    // The gaps leave whole bottles (three) and thumbnails (four) in view at rest, none cut by the
    // frame's cap; the contents reach past the tenth.
    colours_ = Tray::build(
        *pickerPanel, {{p.width + 50, p.height - 150}, {p.width, p.height * 2.6f}, kColourListAt, 64, true},
        "color bottle/%d.png", "colourList", first, "colourBottles");
    colourList = colours_.view;
    colourBottles = colours_.items;

    for (const Machine* m : kMachines) placeCloud(*this, *m, paintColorSelected, false);
    buildButtons();

    stickers_ = Tray::build(
        *pickerPanel,
        {{p.width + 50, p.height - 130}, {p.width - 100, p.height * 1.95f}, kStickerListAt, 56, true},
        "grid stickers/%d.png", "stickerList", first, "stickerThumbs");
    stickerList = stickers_.view;
    stickerThumbs = stickers_.items;

    const int car = SelectionScene::carSelected;
    carSticker =
        place(*this, kit::numbered("stickers/car %d/1.png", {car}), placesOf(car).sticker, 15, "carSticker");
    carSticker->setVisible(false);
}

void ColorScene::buildButtons() {
    Menu& menu = *kit::addMenu(*this, 20, "menu");
    const ButtonCallback pressed = [this](ImageButton* sender) { menuNextBack(sender); };
    nextButton = kit::addButton(menu, "cars/next.png", {890.63995f, 580.3299f}, "nextButton", pressed);
    nextButton->setVisible(false);
    arrowButton = kit::addButton(menu, "next.png", {70.19997f, 580.3299f}, "arrowButton", pressed);
    arrowButton->setRotation(-180);
    colourButton = kit::addButton(menu, "colors car/1.png", {48.22818f, 166.32991f}, "colourButton", pressed);
    colourButton->runAction(kit::pulse(1.0, 0.9f, 1.1f));
    stickerButton = kit::addButton(menu, "grid/2.png", {49.372375f, 56.32989f}, "stickerButton", pressed);
    stickerButton->setEnabled(false);
}

void ColorScene::onTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    const Vec2 at = touches.front().getLocation();
    // The lists answer where their items stand, scrolled out of view or not.
    if (stickers_.isShown())
        if (const int n = stickers_.choiceAt(at)) pickSticker(n);
    if (!paintStarted && pickerPanel->isVisible())
        if (const int n = colours_.choiceAt(at)) pickColour(n, at);
}

void ColorScene::pickSticker(int n) {
    AudioEngine::instance().playEffect(kit::sound::kClick);
    carSticker->setVisible(true);
    changetexture(carSticker, kit::numbered("stickers/car %d/%d.png", {SelectionScene::carSelected, n}));
    StikerSelected = n;
    showParitcles();
    nextButton->setVisible(true);
}

void ColorScene::pickColour(int n, Vec2 touch) {
    pickerPanel->setVisible(false);
    AudioEngine::instance().playEffect(kSparkle);
    paintColorSelected = n;
    showParitcles();
    setMaskingParamsForCarPaint(touch);
    sprayMachineRight->setVisible(true);
    sprayMachineLeft->setVisible(true);
    paintColorApplied = true;
    for (const Machine* m : kMachines) placeSlider(*this, *m, n);
    for (const Machine* m : kMachines) placeCloud(*this, *m, n, true);
    scheduleUpdate();
    log("ColorScene::paintColorSelected %d", n);
    paintStarted = true;
    startSprayRun();
}

void ColorScene::setMaskingParamsForCarPaint(Vec2) {
    auto dot = Sprite::create("dot.png");
    dot->setPosition(kDotWaiting);
    dot->setLocalZOrder(2);
    dot->setScale(1);
    log("car color %d", paintColorSelected);
    const int car = SelectionScene::carSelected;
    auto painted = Sprite::create(kit::numbered("colors car/car%d/%d.png", {car, paintColorSelected}));
    painted->setPosition(placesOf(car).body);

    auto layer = MaskLayer::createMaskForObject1(paintBase, std::move(dot));
    // Beyond the recoloured car the snapshot only repeats what the station shows below it.
    layer->setShownArea(*painted);
    // The snapshot of the station as it stands: the layer's alpha is whole over the window,
    // so it shows nothing yet.
    layer->mask();
    // The finished paint job goes over the snapshot, still unseen once the car's soft
    // outline is closed too.
    layer->setObject(std::move(painted));
    layer->maskWithoutClear();
    layer->fillAlpha();
    layer->paintOver(*static_cast<PaintedOverSprite*>(carBody));
    paintDot = layer->maskSprite();
    recolouredCar = static_cast<Sprite*>(layer->object());
    carPaintMask = addChild(std::move(layer), 3, "carPaintMask");
}

void ColorScene::startSprayRun() {
    for (const Machine* m : kMachines) {
        auto run = act::sequence(act::moveTo(50, {winSize.width * 0.5f + m->stopOffset, kRail}),
                                 act::moveTo(5, m->away));
        // The left machine is the last to leave the window.
        if (m == &kLeft) run = act::sequence(std::move(run), act::call([this] { carmove(); }));
        (this->*m->machine)->runAction(std::move(run));
        (this->*m->arm)
            ->runAction(act::repeatForever(
                act::sequence(act::rotateTo(1.5, m->armDown), act::rotateTo(3, m->armUp))));
    }
}

void ColorScene::update(float) {
    if (!carPaintMask) return;
    // The spray points of the two arms; those over the car are stamped in one pass.
    Vec2 points[2];
    bool over[2] = {false, false};
    for (std::size_t i = 0; i < 2; ++i) {
        const Machine& m = *kMachines[i];
        Sprite* arm = this->*m.arm;
        if (!arm->isVisible()) continue;
        points[i] = arm->convertToWorldSpace((this->*m.gun)->getPosition() + m.spray);
        paintDot->setPosition(points[i]);
        // paintBase stands at the origin, so the body's box is in window coordinates.
        over[i] = carBody->getBoundingBox().containsPoint(points[i]);
    }
    const Vec2 last = paintDot->getPosition();
    if (over[0] && over[1])
        carPaintMask->reDrawMaskAt({points[0], points[1]});
    else if (over[0] || over[1])
        carPaintMask->reDrawMaskAt({over[0] ? points[0] : points[1]});
    paintDot->setPosition(last);
}

void ColorScene::carmove() {
    showParitcles();
    stickerButton->setEnabled(true);
    stickerButton->runAction(kit::pulse(1.0, 0.9f, 1.1f));
}

void ColorScene::menuNextBack(ImageButton* sender) {
    AudioEngine& audio = AudioEngine::instance();
    audio.playEffect(kit::sound::kHomePop);
    if (sender == stickerButton) {
        stickerList->setVisible(true);
        colourList->setVisible(false);
        pickerPanel->setVisible(true);
        stickerButton->stopAllActions();
        stickerButton->setScale(1);
    } else if (sender == colourButton) {
        colourButton->setEnabled(false);
        colourList->setVisible(true);
        pickerPanel->setVisible(true);
        colourButton->stopAllActions();
        colourButton->setScale(1);
    } else if (sender == nextButton) {
        LoadingScene::sceneNum = 2;
        audio.playEffect(kSparkle);
        SceneFlow::go(className, SceneFlow::Trigger::NextButton);
    } else if (sender == arrowButton) {
        audio.playEffect(kSparkle);
    }
}
