#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"

namespace gb {

class ImageButton;
using ButtonCallback = std::function<void(ImageButton* sender)>;

// A button with a normal and a selected picture. Hit tests use the normal picture's size.
class ImageButton : public Sprite {
public:
    static std::unique_ptr<ImageButton> create(const std::string& normal, const std::string& selected,
                                               ButtonCallback callback = {});

    void setEnabled(bool e);
    bool isEnabled() const { return enabled_; }
    void setSelected(bool s);
    bool isSelected() const { return selected_; }
    void setCallback(ButtonCallback cb) { callback_ = std::move(cb); }
    void activate();

    const char* typeName() const override { return "ImageButton"; }
    void dumpExtra(Json::Object& out) const override;
    void addOwnTextures(std::vector<const Texture*>& out) const override {
        Sprite::addOwnTextures(out);
        for (const Texture* t : {normal_, selectedTexture_})
            if (t) out.push_back(t);
    }

private:
    void setTextureRectKeepingSize(Texture* t);

    Texture* normal_ = nullptr;
    Texture* selectedTexture_ = nullptr;
    ButtonCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// Holds image buttons and takes the touches that begin on one of its visible, enabled items,
// so that those touches do not reach the scene's own handlers.
class Menu : public Node {
public:
    Menu();
    static std::unique_ptr<Menu> create();

    ImageButton* addItem(std::unique_ptr<ImageButton> item, int z = 0, std::string name = {});
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    // Touch tracking, driven by the input dispatch. began returns true when the menu takes it.
    bool touchBegan(const Touch& t);
    void touchMoved(const Touch& t);
    void touchEnded(const Touch& t);
    void touchCancelled(const Touch& t);
    bool isTracking() const { return tracking_; }

    const char* typeName() const override { return "Menu"; }
    void onExit() override;

private:
    ImageButton* itemAt(Vec2 world);
    void forgetRemovedSelection();

    ImageButton* selectedItem_ = nullptr;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace gb
