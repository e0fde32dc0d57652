/*
 * Creates layers sized to the window, whose touch and back-key handlers do nothing unless
 * overridden.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/SceneManager.h"

namespace gb {

Layer::Layer() = default;

std::unique_ptr<Layer> Layer::create() {
    auto l = std::make_unique<Layer>();
    (void)l->init();  // the base initialisation cannot fail
    return l;
}

bool Layer::init() {
    // The window size is read once, at init; nothing here follows a later change.
    setContentSize(SceneManager::instance().getWinSize());
    return true;
}

void Layer::onTouchesBegan(const TouchSet&) {}
void Layer::onTouchesMoved(const TouchSet&) {}
void Layer::onTouchesEnded(const TouchSet&) {}
void Layer::onTouchesCancelled(const TouchSet&) {}
void Layer::onBackKey() {}

}  // namespace gb
