#pragma once

#include <memory>

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace gb {

// A full-window node that can receive touches and the back key.
class Layer : public Node {
public:
    Layer();
    static std::unique_ptr<Layer> create();

    // The base initialisation: sizes the layer to the window. Always succeeds here.
    [[nodiscard]] virtual bool init();

    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setBackKeyEnabled(bool enabled) { backKeyEnabled_ = enabled; }
    bool isBackKeyEnabled() const { return backKeyEnabled_; }

    virtual void onTouchesBegan(const TouchSet& touches);
    virtual void onTouchesMoved(const TouchSet& touches);
    virtual void onTouchesEnded(const TouchSet& touches);
    virtual void onTouchesCancelled(const TouchSet& touches);
    virtual void onBackKey();

    const char* typeName() const override { return "Layer"; }

private:
    bool touchEnabled_ = false;
    bool backKeyEnabled_ = false;
};

}  // namespace gb
