/*
 * Runs the game without a visible window, updating the scenes each frame and creating an offscreen
 * GL context only once something has to draw. Two ways lead to that context: the provider
 * registered with GlRenderer, asked when no renderer is current, and drawAndCount, when every
 * frame is to be rendered. Both end in ensureGl, which does nothing once a window is attached.
 */
#include "engine/platform/HeadlessPlatform.h"

#include <chrono>

#include "engine/base/Log.h"
#include "engine/platform/GlWindow.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/SceneManager.h"

namespace gb {

namespace {
// Render textures draw while frames run; their context is made when they first need it.
GlRenderer* makeRenderer(void* platform) {
    auto* p = static_cast<HeadlessPlatform*>(platform);
    std::string error;
    if (!p->ensureOffscreen(&error)) {
        logLine("no offscreen renderer: " + error);
        return nullptr;
    }
    return p->renderer();
}
}  // namespace

HeadlessPlatform::HeadlessPlatform(Application& app) : PlatformBase(app) {
    GlRenderer::setProvider(&makeRenderer, this);
}

// The provider holds a raw pointer to this object, so it must not outlive it.
HeadlessPlatform::~HeadlessPlatform() { GlRenderer::setProvider(nullptr, nullptr); }

bool HeadlessPlatform::ensureOffscreen(std::string* error) { return ensureGl(error); }

void HeadlessPlatform::runFrame() {
    // The loop stands still in the background, whatever the application does.
    if (inBackground()) return;
    const auto start = Clock::now();
    if (!SceneManager::instance().frame()) return;
    if (renderEveryFrame_) drawAndCount(start);
    releaseUnusedTextures();
}

void HeadlessPlatform::drawAndCount(Clock::time_point start) {
    const auto updated = Clock::now();
    std::string error;
    if (!ensureOffscreen(&error)) {
        logLine("no offscreen renderer: " + error);
        // One failure ends the drawing, so updates go on without logging the same line every
        // frame.
        renderEveryFrame_ = false;
        return;
    }
    drawFrame();
    const auto drawn = Clock::now();
    // There is no swap here; waiting for the GPU puts its work between `drawn` and the end time
    // countFrame takes.
    GlRenderer::finish();
    countFrame(start, updated, drawn);
}

bool HeadlessPlatform::ensureGl(std::string* error) {
    if (window()) return true;
    const Size frame = SceneManager::instance().getFrameSize();
    GlWindowOptions o;
    o.width = int(frame.width);
    o.height = int(frame.height);
    o.offscreen = true;
    o.vsync = false;
    return attachGl(GlWindow::create(o, error), error);
}

}  // namespace gb
