/*
 * Builds a layer of coloured shapes, smoke and a draggable list, and answers touches on it.
 * scene() wraps the layer from create(), whose init() places the shapes and starts endless actions
 * on four of them. Later touches add a move to the box, and registerDemo() registers the scene by
 * name and exposes the tap count.
 */
#include "DemoScene.h"

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/driver/Registry.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ScrollView.h"

using namespace gb;

int DemoScene::taps = 0;

std::unique_ptr<DemoScene> DemoScene::create() {
    auto layer = std::make_unique<DemoScene>();
    if (!layer->init()) return nullptr;
    return layer;
}

std::unique_ptr<Scene> DemoScene::scene() {
    std::unique_ptr<DemoScene> layer = create();
    if (!layer) return nullptr;
    std::unique_ptr<Scene> s = Scene::create("DemoScene");
    s->addChild(std::move(layer), 0, "DemoScene");
    return s;
}

bool DemoScene::init() {
    if (!Layer::init()) return false;
    const Size win = SceneManager::instance().getWinSize();

    auto ground = Sprite::createEmpty({0, 0, win.width, 120});
    ground->setColor({70, 90, 110});
    ground->setAnchorPoint({0, 0});
    ground->setPosition(0, 0);
    addChild(std::move(ground), -1, "ground");

    wheel = addChild(Sprite::createEmpty({0, 0, 120, 120}), 1, "wheel");
    wheel->setColor({240, 180, 40});
    wheel->setPosition(win.width * 0.25f, win.height * 0.55f);
    wheel->runAction(act::repeatForever(act::rotateBy(2.0, 360.0f)));

    slider = addChild(Sprite::createEmpty({0, 0, 80, 40}), 1, "slider");
    slider->setColor({60, 170, 230});
    slider->setPosition(win.width * 0.2f, 60);
    // The two moves cancel, so the slider does not drift: at a width of 960 it goes from 192 to
    // 768 and back.
    slider->runAction(act::repeatForever(
        act::sequence(act::moveBy(1.5, {win.width * 0.6f, 0}), act::moveBy(1.5, {-win.width * 0.6f, 0}))));

    lamp = addChild(Sprite::createEmpty({0, 0, 50, 50}), 1, "lamp");
    lamp->setColor({250, 80, 80});
    lamp->setPosition(win.width * 0.8f, win.height * 0.8f);
    lamp->runAction(act::repeatForever(act::sequence(act::fadeTo(0.5, 60), act::fadeTo(0.5, 255))));

    box = addChild(Sprite::createEmpty({0, 0, 90, 90}), 2, "box");
    box->setColor({120, 200, 90});
    box->setPosition(win.width * 0.6f, win.height * 0.5f);
    box->runAction(act::repeatForever(act::sequence(act::scaleTo(0.4, 1.15f), act::scaleTo(0.4, 1.0f))));

    // Smoke from a chimney, drifting right.
    auto chimney = Sprite::createEmpty({0, 0, 40, 90});
    chimney->setColor({150, 90, 70});
    chimney->setPosition(win.width * 0.9f, 165);
    addChild(std::move(chimney), 1, "chimney");
    auto smoke = ParticleSystem::createSmoke();
    smoke->setPosition(win.width * 0.9f, 215);
    smoke->setGravity({40, 60});
    addChild(std::move(smoke), 2, "smoke");

    // A list the finger can drag, clipped to its window.
    auto list = ScrollView::create({140, 300});
    list->setPosition(20, 160);
    list->setContentSize({140, 760});
    // The last tile, i = 7, has red 235 and sits at 715 in a content height of 760. A ninth would
    // take red to 260, past a byte, and sit at 810, outside the content.
    for (int i = 0; i < 8; ++i) {
        auto tile = Sprite::createEmpty({0, 0, 110, 80});
        tile->setColor({std::uint8_t(60 + 25 * i), std::uint8_t(200 - 15 * i), 220});
        tile->setPosition(70, 50.0f + 95.0f * float(i));
        list->getContainer()->addChild(std::move(tile), 0, "tile" + std::to_string(i + 1));
    }
    addChild(std::move(list), 3, "list");

    setTouchEnabled(true);
    setBackKeyEnabled(true);
    return true;
}

void DemoScene::onTouchesBegan(const TouchSet& touches) {
    for (const Touch& t : touches) {
        ++taps;
        const Vec2 p = t.getLocation();
        gb::log("demo touch %.0f %.0f", double(p.x), double(p.y));
        // Stops a move still under way so that two do not pull the box at once; its endless
        // scaling goes on. With several touches in one set, the last wins.
        if (boxMove) box->stopAction(boxMove);
        // The closing call clears boxMove when the move ends, so a later touch does not stop a
        // finished action. A stopped sequence skips that call, but this assignment then replaces
        // the pointer.
        boxMove =
            box->runAction(act::sequence(act::moveTo(0.5, p), act::call([this] { boxMove = nullptr; })));
    }
}

void DemoScene::onBackKey() { gb::log("You pressed back button"); }

void registerDemo() {
    SceneRegistry::add("DemoScene", [] { return DemoScene::scene(); });
    // The address is of a static, so it stays valid as scenes come and go.
    ProgressRegistry::addInt("DemoScene::taps", &DemoScene::taps);
}
