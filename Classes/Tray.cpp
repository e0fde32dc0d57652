/*
 * Builds a hidden scroll view with a column of numbered pictures and finds which picture a point
 * falls on. build() fills the items in choice order, and choiceAt() relies on that order to turn
 * an index into a choice number.
 */
#include "Tray.h"

#include <memory>

#include "StationKit.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

using namespace gb;

Tray Tray::build(Node& frame, const TrayLayout& layout, const std::string& pattern, const std::string& name,
                 Vec2 first, const std::string& itemName) {
    Tray tray;
    auto view = ScrollView::create(layout.viewport);
    view->setContentSize(layout.content);
    view->setPosition(layout.at);
    view->setBounceable(true);
    view->setDirection(ScrollView::Direction::Vertical);
    view->setTouchEnabled(true);
    view->setVisible(false);
    tray.view = frame.addChild(std::move(view), 7, name);

    Node& content = *tray.view->getContainer();
    const std::string& items = itemName.empty() ? name : itemName;
    float y = first.y;
    for (int i = 1; i <= kChoices; ++i) {
        auto item = Sprite::create(kit::numbered(pattern, {i}));
        if (layout.cornerAnchored) item->setAnchorPoint({0, 0});
        item->setPosition(first.x, y);
        item->setTag(i);
        Sprite* placed = content.addChild(std::move(item), 8, items + "[" + std::to_string(i) + "]");
        tray.items.push_back(placed);
        // The step depends on the picture just placed: one 100 high with a gap of 26 puts the next
        // 126 further up.
        y += placed->getBoundingBox().size.height + layout.gap;
    }
    return tray;
}

int Tray::choiceAt(Vec2 scenePoint) const {
    for (int i = 1; i <= int(items.size()); ++i) {
        const Sprite* item = items[std::size_t(i - 1)];
        // The bounding box is in the parent's space, so the scene point is converted to that space
        // first.
        if (item->getBoundingBox().containsPoint(item->getParent()->convertToNodeSpace(scenePoint))) return i;
    }
    return 0;
}

bool Tray::isShown() const { return view && view->isVisible(); }
