/*
 * Provides picture buttons and the menu that holds them and follows a finger over them. A touch
 * runs through touchBegan, touchMoved and then touchEnded or touchCancelled, which share tracking_
 * and selectedItem_. Sliding moves the highlight from button to button, and lifting the finger
 * activates the button under it if that is still the highlighted one. One touch is followed at a
 * time.
 */
#include "engine/scene/Menu.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace gb {

std::unique_ptr<ImageButton> ImageButton::create(const std::string& normal, const std::string& selected,
                                                 ButtonCallback callback) {
    auto b = std::make_unique<ImageButton>();
    TextureCache& cache = TextureCache::instance();
    b->normal_ = cache.get(normal);
    // Without a second picture the button looks the same when pressed, and setSelected still has a
    // texture to switch to.
    b->selectedTexture_ = selected.empty() ? b->normal_ : cache.get(selected);
    b->setTexture(b->normal_);
    b->setTextureRect({0, 0, b->normal_->contentSize().width, b->normal_->contentSize().height});
    b->callback_ = std::move(callback);
    return b;
}

void ImageButton::setEnabled(bool e) {
    enabled_ = e;
    // A button disabled while pressed returns to its normal picture.
    if (!e) setSelected(false);
}

void ImageButton::setSelected(bool s) {
    selected_ = s;
    Texture* t = s ? selectedTexture_ : normal_;
    setTexture(t);
    // The selected picture shows at its own size; hits keep using the content size.
    if (t) setTextureRectKeepingSize(t);
}

// With a 100x40 normal and a 120x48 selected picture, the texture rectangle becomes 120x48 while
// the content size stays 100x40.
void ImageButton::setTextureRectKeepingSize(Texture* t) {
    const Size keep = getContentSize();
    setTextureRect({0, 0, t->contentSize().width, t->contentSize().height});
    setContentSize(keep);
}

void ImageButton::activate() {
    if (enabled_ && callback_) callback_(this);
}

void ImageButton::dumpExtra(Json::Object& out) const { out.emplace_back("enabled", Json(enabled_)); }

Menu::Menu() = default;

std::unique_ptr<Menu> Menu::create() { return std::make_unique<Menu>(); }

ImageButton* Menu::addItem(std::unique_ptr<ImageButton> item, int z, std::string name) {
    return addChild(std::move(item), z, std::move(name));
}

ImageButton* Menu::itemAt(Vec2 world) {
    // The items' bounding boxes are in the menu's space, so the touch point is brought there
    // first.
    const Vec2 local = convertToNodeSpace(world);
    // Topmost first: the last drawn wins.
    const auto& kids = getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* b = dynamic_cast<ImageButton*>(it->get());
        if (!b || !b->isVisible() || !b->isEnabled()) continue;
        if (b->getBoundingBox().containsPoint(local)) return b;
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& t) {
    if (tracking_ || !enabled_ || !isRunning() || !isVisibleInTree()) return false;
    ImageButton* hit = itemAt(t.location);
    if (!hit) return false;
    selectedItem_ = hit;
    selectedItem_->setSelected(true);
    tracking_ = true;
    return true;
}

// Compares addresses only, so a pointer to a destroyed button is not dereferenced. The touch
// handlers run it before they use an earlier selectedItem_.
void Menu::forgetRemovedSelection() {
    // The item may have been taken out (and destroyed) since the finger went down.
    const auto& kids = getChildren();
    if (selectedItem_ && std::none_of(kids.begin(), kids.end(), [this](const std::unique_ptr<Node>& c) {
            return c.get() == selectedItem_;
        }))
        selectedItem_ = nullptr;
}

void Menu::touchMoved(const Touch& t) {
    if (!tracking_) return;
    forgetRemovedSelection();
    ImageButton* hit = itemAt(t.location);
    // hit may be null: off the buttons nothing is highlighted, but tracking goes on and sliding
    // back highlights again.
    if (hit == selectedItem_) return;
    if (selectedItem_) selectedItem_->setSelected(false);
    selectedItem_ = hit;
    if (selectedItem_) selectedItem_->setSelected(true);
}

void Menu::touchEnded(const Touch& t) {
    if (!tracking_) return;
    tracking_ = false;
    forgetRemovedSelection();
    ImageButton* hit = itemAt(t.location);
    ImageButton* selected = selectedItem_;
    selectedItem_ = nullptr;
    if (selected) selected->setSelected(false);
    // Comes last, with the touch state already cleared, because the callback may remove this menu
    // or its buttons.
    if (selected && hit == selected) selected->activate();
}

void Menu::touchCancelled(const Touch&) {
    if (!tracking_) return;
    tracking_ = false;
    forgetRemovedSelection();
    if (selectedItem_) selectedItem_->setSelected(false);
    selectedItem_ = nullptr;
}

void Menu::onExit() {
    // A menu leaving the scene drops the finger it was following.
    if (tracking_) touchCancelled(Touch{});
    Node::onExit();
}

}  // namespace gb
