#include "WebPlatform.h"

#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/base/Log.h"
#include "engine/driver/SessionRecorder.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"

namespace gb {

namespace {
// A tab that slept, or a frame the browser was late with, runs this many steps at most.
constexpr int kMaxStepsPerFrame = 4;
// Pictures asked for ahead are decoded after each frame, a couple at a time: there are no
// decoding threads in the page, and one full-screen picture takes a few ms.
constexpr int kDecodesPerFrame = 2;
// The platform the animation frames run: the browser's loop cannot be cancelled, so a frame
// that comes once it has gone ends the loop instead.
WebPlatform* looping = nullptr;

// The page's own touch behaviour (scrolling, zooming, a long press's menu) would fight the
// game's: the canvas keeps every touch and never shows a context menu.
// clang-format off
EM_JS(void, gearbay_claim_canvas, (const char* selector), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return;
    canvas.style.touchAction = 'none';
    canvas.style.userSelect = 'none';
    canvas.style.webkitUserSelect = 'none';
    canvas.style.webkitTouchCallout = 'none';
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
});
// clang-format on
}  // namespace

WebPlatform::WebPlatform(Application& app, WebPlatformOptions options)
    : PlatformBase(app), options_(std::move(options)), steps_(1.0 / 60, kMaxStepsPerFrame) {
    setStats(options_.stats);
}

WebPlatform::~WebPlatform() {
    if (looping == this) looping = nullptr;
    listen(false);
    // The context goes with the canvas: its objects are deleted while it is still there.
    if (GlRenderer* r = renderer()) {
        r->releaseGpu(true);
        if (GlRenderer::existing() == r) GlRenderer::setCurrent(nullptr);
    }
}

bool WebPlatform::open(std::string* error) {
    if (canvas_) return true;
    canvas_ = WebCanvas::create(options_.canvas, error);
    if (!canvas_) return false;
    if (!attachRenderer(error)) {
        canvas_.reset();
        return false;
    }
    restorations_ = canvas_->restorations();
    gearbay_claim_canvas(options_.canvas.c_str());
    listen(true);
    updateFrameSize();
    return true;
}

bool WebPlatform::ensureGl(std::string* error) { return open(error); }

Size WebPlatform::drawableSize() const { return canvas_ ? canvas_->drawableSize() : Size(); }

GlRenderer::View WebPlatform::view() const {
    return fitView(options_.fit, drawableSize(), SceneManager::instance().getWinSize());
}

void WebPlatform::updateFrameSize() {
    const GlRenderer::View v = view();
    if (v.width <= 0 || v.height <= 0) return;
    SceneManager::instance().setFrameSize({float(v.width), float(v.height)});
}

void WebPlatform::listen(bool on) {
    const char* target = options_.canvas.c_str();
    void* self = on ? this : nullptr;
    auto touch = on ? &WebPlatform::onTouch : nullptr;
    auto mouse = on ? &WebPlatform::onMouse : nullptr;
    emscripten_set_touchstart_callback(target, self, EM_FALSE, touch);
    emscripten_set_touchmove_callback(target, self, EM_FALSE, touch);
    emscripten_set_touchend_callback(target, self, EM_FALSE, touch);
    emscripten_set_touchcancel_callback(target, self, EM_FALSE, touch);
    emscripten_set_mousedown_callback(target, self, EM_FALSE, mouse);
    emscripten_set_mousemove_callback(target, self, EM_FALSE, mouse);
    emscripten_set_mouseup_callback(target, self, EM_FALSE, mouse);
    emscripten_set_mouseleave_callback(target, self, EM_FALSE, mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE,
                                    on ? &WebPlatform::onKey : nullptr);
    emscripten_set_visibilitychange_callback(self, EM_FALSE, on ? &WebPlatform::onVisibility : nullptr);
}

void WebPlatform::start(std::function<void()> firstFrameDrawn) {
    onFirstFrame_ = std::move(firstFrameDrawn);
    if (looping == this) return;
    looping = this;
    steps_.restart();
    emscripten_request_animation_frame_loop(&WebPlatform::onAnimationFrame, this);
}

void WebPlatform::hold(bool held) {
    if (held_ == held) return;
    held_ = held;
    if (!held_) steps_.restart();
}

EM_BOOL WebPlatform::onAnimationFrame(double time, void* self) {
    if (self != looping) return EM_FALSE;
    looping->animationFrame(time);
    return EM_TRUE;
}

void WebPlatform::animationFrame(double time) {
    const double elapsed = lastTime_ < 0 ? 0 : (time - lastTime_) / 1000;
    lastTime_ = time;
    if (held_ || !renderer()) return;
    followCanvas();
    // Nothing advances in the background, nor without a context to show it; afterwards the
    // game goes on from then.
    if (inBackground() || canvas_->contextLost() || !renderer()->isReady()) {
        steps_.restart();
        return;
    }
    SceneManager& sm = SceneManager::instance();
    // A stopped loop shows what it showed last: the canvas keeps its pixels.
    if (!sm.isAnimating()) return;
    const int steps = steps_.advance(elapsed);
    const auto start = Clock::now();
    // No step on some frames of a fast screen: the same state is drawn again.
    for (int i = 0; i < steps; ++i) sm.frame();
    finishFrame(start, Clock::now());
}

void WebPlatform::runFrame() {
    if (!renderer()) return;
    followCanvas();
    if (inBackground() || canvas_->contextLost() || !renderer()->isReady()) return;
    const auto start = Clock::now();
    if (!SceneManager::instance().frame()) return;
    finishFrame(start, Clock::now());
}

void WebPlatform::finishFrame(Clock::time_point start, Clock::time_point updated) {
    drawFrame();
    const auto drawn = Clock::now();
    // WebGL calls return once they are queued for the browser's GPU process, so a frame's cost
    // shows only by waiting for it, where the desktop waits in its swap: with stats only. The
    // browser may take glFinish for a flush; reading a pixel back always waits.
    if (stats()) {
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    ageBadge();
    countFrame(start, updated, drawn);
    releaseUnusedTextures();
    TextureCache::decodeQueued(kDecodesPerFrame);
    if (!firstFrameDrawn_) {
        firstFrameDrawn_ = true;
        if (onFirstFrame_) onFirstFrame_();
    }
}

void WebPlatform::followCanvas() {
    if (canvas_->fit()) updateFrameSize();
    if (canvas_->restorations() == restorations_) return;
    restorations_ = canvas_->restorations();
    // A new context: every object of the old one died with it, and is made again from its
    // source as it is next drawn.
    renderer()->releaseGpu(false);
    std::string error;
    if (!renderer()->init(&error)) {
        std::fprintf(stderr, "gearbay: %s\n", error.c_str());
        return;
    }
    GlRenderer::setCurrent(renderer());
    log("the page's WebGL context came back; every picture uploads again");
}

void WebPlatform::enterBackground() {
    if (!inBackground() && renderer() && !canvas_->contextLost()) renderer()->preserveTargets();
    PlatformBase::enterBackground();
}

void WebPlatform::enterForeground() {
    if (!inBackground()) return;
    PlatformBase::enterForeground();
    steps_.restart();
}

bool WebPlatform::contextLoss(std::string* error) {
    if (!ensureGl(error)) return false;
    SessionRecorder::command({"context-loss"});
    renderer()->preserveTargets();
    renderer()->releaseGpu(true);
    return renderer()->init(error);
}

Vec2 WebPlatform::toDesign(long cssX, long cssY) const {
    const Vec2 px = canvas_->toDrawable(double(cssX), double(cssY));
    return SceneManager::instance().viewToDesign(drawableToView(view(), drawableSize(), px));
}

EM_BOOL WebPlatform::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    TouchPhase phase = TouchPhase::Moved;
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            phase = TouchPhase::Began;
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            phase = TouchPhase::Ended;
            break;
        case EMSCRIPTEN_EVENT_TOUCHCANCEL:
            phase = TouchPhase::Cancelled;
            break;
        default:
            break;
    }
    InputDispatcher& input = SceneManager::instance().input();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        input.queueTouch(phase, int(t.identifier), p->toDesign(t.targetX, t.targetY));
    }
    // Handled: no scrolling, zooming or mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL WebPlatform::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    InputDispatcher& input = SceneManager::instance().input();
    const Vec2 at = p->toDesign(e->targetX, e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0) return EM_FALSE;
            p->mouseDown_ = true;
            input.queueTouch(TouchPhase::Began, 0, at);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (!p->mouseDown_) return EM_FALSE;
            input.queueTouch(TouchPhase::Moved, 0, at);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button != 0 || !p->mouseDown_) return EM_FALSE;
            p->mouseDown_ = false;
            input.queueTouch(TouchPhase::Ended, 0, at);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            // Released outside the canvas, the canvas would never hear of it.
            if (!p->mouseDown_) return EM_FALSE;
            p->mouseDown_ = false;
            input.queueTouch(TouchPhase::Ended, 0, at);
            return EM_FALSE;
        default:
            return EM_FALSE;
    }
}

EM_BOOL WebPlatform::onKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (e->repeat || std::strcmp(e->key, "Escape") != 0) return EM_FALSE;
    SceneManager::instance().input().queueBack();
    return EM_TRUE;
}

EM_BOOL WebPlatform::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    if (e->hidden)
        p->enterBackground();
    else
        p->enterForeground();
    return EM_FALSE;
}

}  // namespace gb
