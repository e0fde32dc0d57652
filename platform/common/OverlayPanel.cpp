/*
 * Builds the two nodes an overlay starts with and hands them to the caller's layer, which owns
 * them from then on.
 */
#include "OverlayPanel.h"

#include <memory>

#include "engine/action/Action.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

gb::Sprite* addDimmedPanel(gb::Layer& layer, const std::string& picture, std::uint8_t backdropOpacity) {
    const gb::Size win = gb::SceneManager::instance().getWinSize();
    auto backdrop = gb::Sprite::createEmpty({0, 0, win.width, win.height});
    backdrop->setAnchorPoint({0, 0});
    backdrop->setColor({20, 14, 32});
    // Starts clear, so that the fade has somewhere to come from.
    backdrop->setOpacity(0);
    backdrop->runAction(gb::act::fadeTo(0.15, backdropOpacity));
    layer.addChild(std::move(backdrop), 0, "backdrop");

    auto panel = gb::Sprite::create(picture);
    panel->setPosition(win.width / 2, win.height / 2);
    // A small pop, so that it reads as coming up over the game.
    panel->setScale(0.85f);
    panel->runAction(gb::act::scaleTo(0.12, 1.0f));
    // Order 1 draws above the backdrop's 0; the pointer returned does not own the panel.
    return layer.addChild(std::move(panel), 1, "panel");
}
