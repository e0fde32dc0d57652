#pragma once

#include <emscripten/html5.h>

#include <functional>
#include <memory>
#include <string>

#include "WebCanvas.h"
#include "engine/platform/Fit.h"
#include "engine/platform/FixedStep.h"
#include "engine/platform/PlatformBase.h"

namespace gb {

struct WebPlatformOptions {
    // The page's canvas, as a CSS selector.
    std::string canvas = "#canvas";
    Fit fit = Fit::Exact;
    // Prints frame rate, draw calls and frame time percentiles once a second (FrameStats).
    bool stats = false;
};

// The game in a page: drawn into the page's canvas on the browser's animation frames, which
// run whole fixed steps of the game's frame interval and draw once each; the page's touches,
// mouse, Escape key and visibility become the game's touches, back key and lifecycle. The
// WebGL context is the canvas's: the browser may take it away and give a new one back.
class WebPlatform final : public PlatformBase {
public:
    // The application is kept, not copied: it must outlive the platform.
    WebPlatform(Application& app, WebPlatformOptions options);
    WebPlatform(Application&& app, WebPlatformOptions options) = delete;
    ~WebPlatform() override;

    // Takes the canvas and its context and starts listening to the page; the frame size
    // becomes the design area's part of the canvas.
    [[nodiscard]] bool open(std::string* error);
    // From now on the game runs on the browser's animation frames; `firstFrameDrawn` is
    // called once, after the first of them has been drawn.
    void start(std::function<void()> firstFrameDrawn);
    // While held, animation frames run nothing (a script runs the game itself); once let go
    // the game goes on from that moment, without catching up on the time held.
    void hold(bool held);

    // One frame of exactly one frame interval, drawn: the driver's frames.
    void runFrame() override;
    // Render targets are read back first: a browser often takes the context from a hidden page.
    void enterBackground() override;
    void enterForeground() override;
    // Every GPU object is deleted and made again from its sources on the same context: a
    // script cannot wait for the browser to take one away and give it back.
    [[nodiscard]] bool contextLoss(std::string* error) override;

    WebCanvas* canvas() const { return canvas_.get(); }

protected:
    [[nodiscard]] bool ensureGl(std::string* error) override;
    GlRenderer::View view() const override;
    // The canvas's backing store: its CSS size times the device pixel ratio.
    Size drawableSize() const override;

private:
    static EM_BOOL onAnimationFrame(double time, void* self);
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    void animationFrame(double time);
    // Takes a new size of the canvas, and a context the browser gave back.
    void followCanvas();
    void updateFrameSize();
    // After the frame's update: draw, count, let go, and decode a picture or two asked for ahead.
    void finishFrame(Clock::time_point start, Clock::time_point updated);
    // CSS pixels from the canvas's top-left corner, in design points.
    Vec2 toDesign(long cssX, long cssY) const;
    void listen(bool on);

    WebPlatformOptions options_;
    std::unique_ptr<WebCanvas> canvas_;
    FixedStep steps_;
    double lastTime_ = -1;
    unsigned restorations_ = 0;
    bool held_ = false;
    bool mouseDown_ = false;
    bool firstFrameDrawn_ = false;
    std::function<void()> onFirstFrame_;
};

}  // namespace gb
