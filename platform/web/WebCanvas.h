#pragma once

#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "engine/base/Math.h"

namespace gb {

// The page's canvas with a WebGL 1 (GL ES 2.0) context current on it. The page sets the
// canvas's size in CSS pixels; its backing store is kept at that size times the device pixel
// ratio, so that the 2x pictures are drawn pixel for pixel on dense screens.
class WebCanvas {
public:
    // The canvas named by a CSS selector ("#canvas"), or null with the reason.
    [[nodiscard]] static std::unique_ptr<WebCanvas> create(const std::string& selector, std::string* error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Matches the backing store to the canvas's CSS size and the ratio now (a resize, a zoom,
    // a move to another screen); true when the drawable size changed.
    bool fit();
    // Backing store in pixels: what frames are drawn into.
    Size drawableSize() const { return drawable_; }
    // The canvas on the page in CSS pixels: what pointer coordinates are measured in.
    Size cssSize() const { return css_; }
    double pixelRatio() const { return ratio_; }
    // A point in CSS pixels from the canvas's top-left corner, in drawable pixels from there.
    Vec2 toDrawable(double cssX, double cssY) const;

    // The browser took the context away; nothing drawn shows until it gives one back.
    bool contextLost() const { return lost_; }
    // Counts the contexts given back: every GL object made before one is gone.
    unsigned restorations() const { return restorations_; }
    void makeCurrent();

private:
    explicit WebCanvas(std::string selector) : selector_(std::move(selector)) {}
    bool makeContext(std::string* error);
    static EM_BOOL onLost(int eventType, const void* reserved, void* self);
    static EM_BOOL onRestored(int eventType, const void* reserved, void* self);

    std::string selector_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    Size drawable_;
    Size css_;
    double ratio_ = 1.0;
    bool lost_ = false;
    unsigned restorations_ = 0;
};

}  // namespace gb
