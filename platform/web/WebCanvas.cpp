#include "WebCanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gb {

std::unique_ptr<WebCanvas> WebCanvas::create(const std::string& selector, std::string* error) {
    std::unique_ptr<WebCanvas> canvas(new WebCanvas(selector));
    if (!canvas->makeContext(error)) return nullptr;
    const char* target = canvas->selector_.c_str();
    WebCanvas* self = canvas.get();
    emscripten_set_webglcontextlost_callback(target, self, EM_FALSE, &WebCanvas::onLost);
    emscripten_set_webglcontextrestored_callback(target, self, EM_FALSE, &WebCanvas::onRestored);
    canvas->fit();
    return canvas;
}

WebCanvas::~WebCanvas() {
    const char* target = selector_.c_str();
    emscripten_set_webglcontextlost_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(target, nullptr, EM_FALSE, nullptr);
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::makeContext(std::string* error) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 1;
    a.minorVersion = 0;
    // An opaque canvas: the page behind must not show through pictures' transparent edges.
    a.alpha = EM_FALSE;
    a.depth = EM_FALSE;
    a.stencil = EM_FALSE;
    a.antialias = EM_FALSE;
    a.premultipliedAlpha = EM_FALSE;
    // Screenshots and render targets read the frame back after it was drawn.
    a.preserveDrawingBuffer = EM_TRUE;
    a.failIfMajorPerformanceCaveat = EM_FALSE;
    context_ = emscripten_webgl_create_context(selector_.c_str(), &a);
    if (context_ <= 0) {
        if (error)
            *error =
                "cannot create a WebGL 1 context on " + selector_ + " (" + std::to_string(context_) + ")";
        context_ = 0;
        return false;
    }
    if (emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
        if (error) *error = "cannot make the WebGL context current on " + selector_;
        return false;
    }
    return true;
}

bool WebCanvas::fit() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(selector_.c_str(), &cssW, &cssH);
    ratio_ = emscripten_get_device_pixel_ratio();
    if (!(ratio_ > 0)) ratio_ = 1.0;
    css_ = Size(float(cssW), float(cssH));
    // Never zero: a canvas hidden by the page still needs a frame to draw into.
    const int w = std::max(1, int(std::lround(cssW * ratio_)));
    const int h = std::max(1, int(std::lround(cssH * ratio_)));
    const Size drawable{float(w), float(h)};
    if (drawable == drawable_) return false;
    emscripten_set_canvas_element_size(selector_.c_str(), w, h);
    drawable_ = drawable;
    return true;
}

Vec2 WebCanvas::toDrawable(double cssX, double cssY) const {
    if (css_.width <= 0 || css_.height <= 0) return {};
    return {float(cssX * drawable_.width / css_.width), float(cssY * drawable_.height / css_.height)};
}

void WebCanvas::makeCurrent() {
    if (context_ > 0) emscripten_webgl_make_context_current(context_);
}

EM_BOOL WebCanvas::onLost(int, const void*, void* self) {
    static_cast<WebCanvas*>(self)->lost_ = true;
    // Handled: the browser then offers the context back (webglcontextrestored).
    return EM_TRUE;
}

EM_BOOL WebCanvas::onRestored(int, const void*, void* self) {
    auto* canvas = static_cast<WebCanvas*>(self);
    // The old handle's objects are gone; a new handle starts the GL state afresh.
    if (canvas->context_ > 0) emscripten_webgl_destroy_context(canvas->context_);
    canvas->context_ = 0;
    if (canvas->makeContext(nullptr)) {
        canvas->lost_ = false;
        ++canvas->restorations_;
    }
    return EM_TRUE;
}

}  // namespace gb
