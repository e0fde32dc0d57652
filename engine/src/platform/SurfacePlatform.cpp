#include "engine/platform/SurfacePlatform.h"

#include <GLES2/gl2.h>

#include "engine/platform/Application.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/SceneManager.h"

namespace gb {

SurfacePlatform::SurfacePlatform(Application& app) : PlatformBase(app) {}

SurfacePlatform::~SurfacePlatform() {
    // The context is the owner's and may be gone already: forget its objects, delete nothing.
    if (GlRenderer* r = renderer()) {
        r->releaseGpu(false);
        if (GlRenderer::existing() == r) GlRenderer::setCurrent(nullptr);
    }
}

bool SurfacePlatform::surfaceCreated(std::string* error) {
    if (!renderer()) {
        if (!attachRenderer(error)) return false;
        // Until the owner tells the size, a new context's viewport is its whole surface.
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        if (size_.width <= 0 && viewport[2] > 0 && viewport[3] > 0) surfaceChanged(viewport[2], viewport[3]);
    } else {
        // Their names died with the old context; deleting them now could hit the new one's.
        renderer()->releaseGpu(false);
        if (!renderer()->init(error)) return false;
        GlRenderer::setCurrent(renderer());
    }
    if (launched_) {
        enterForeground();
        return true;
    }
    // Once per process, whatever the outcome: a game that could not start is not started twice.
    launched_ = true;
    if (!app_.onLaunched()) {
        if (error) *error = "the game could not start";
        return false;
    }
    return true;
}

void SurfacePlatform::surfaceChanged(int width, int height) {
    if (width <= 0 || height <= 0) return;
    size_ = {float(width), float(height)};
    SceneManager::instance().setFrameSize(size_);
}

void SurfacePlatform::runFrame() {
    if (!renderer() || inBackground()) return;
    const auto start = Clock::now();
    if (!SceneManager::instance().frame()) return;
    const auto updated = Clock::now();
    drawFrame();
    const auto drawn = Clock::now();
    ageBadge();
    countFrame(start, updated, drawn);
    releaseUnusedTextures();
}

void SurfacePlatform::touch(TouchPhase phase, int id, float x, float y) {
    SceneManager& sm = SceneManager::instance();
    sm.input().queueTouch(phase, id, sm.viewToDesign({x, y}));
}

void SurfacePlatform::backKey() { SceneManager::instance().input().queueBack(); }

void SurfacePlatform::enterBackground() {
    if (!inBackground() && renderer()) renderer()->preserveTargets();
    PlatformBase::enterBackground();
}

bool SurfacePlatform::contextLoss(std::string* error) {
    if (error) *error = "the context is the surface owner's: a new surface brings a new one";
    return false;
}

bool SurfacePlatform::ensureGl(std::string* error) {
    if (renderer()) return true;
    if (error) *error = "no surface yet";
    return false;
}

}  // namespace gb
