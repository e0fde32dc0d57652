#include "engine/platform/PlatformBase.h"

#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Application.h"
#include "engine/platform/GlWindow.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/SceneManager.h"

namespace gb {

PlatformBase::PlatformBase(Application& app) : app_(app) {}

PlatformBase::~PlatformBase() { releaseGl(); }

void PlatformBase::enterBackground() {
    if (background_) return;
    background_ = true;
    app_.onEnteredBackground();
    AudioEngine::instance().backend().pauseAll();
}

void PlatformBase::enterForeground() {
    if (!background_) return;
    background_ = false;
    AudioEngine::instance().backend().resumeAll();
    app_.onWillEnterForeground();
}

bool PlatformBase::attachGl(std::unique_ptr<GlWindow> window, std::string* error) {
    if (!window) return false;
    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->init(error)) return false;
    window_ = std::move(window);
    renderer_ = std::move(renderer);
    GlRenderer::setCurrent(renderer_.get());
    return true;
}

void PlatformBase::releaseGl() {
    // Textures outlive the context: forget their GPU copies while it still exists.
    if (renderer_) renderer_->releaseGpu(true);
    renderer_.reset();
    window_.reset();
}

void PlatformBase::countFrame(Clock::time_point start, Clock::time_point updated, Clock::time_point drawn) {
    if (!stats_) return;
    const auto now = Clock::now();
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    // The first second starts with the first counted frame.
    if (statsStart_ == Clock::time_point{}) statsStart_ = start;
    frameStats_.add({seconds(updated - start), seconds(drawn - updated), seconds(now - drawn),
                     renderer_ ? renderer_->drawCalls() : 0, renderer_ ? renderer_->pixelsDrawn() : 0});
    const double elapsed = seconds(now - statsStart_);
    if (elapsed < 1.0) return;
    std::printf("%s\n", frameStats_.take(elapsed).c_str());
    std::fflush(stdout);
    statsStart_ = now;
}

void PlatformBase::drawFrame() {
    SceneManager& sm = SceneManager::instance();
    const Size px = window_->drawableSize();
    renderer_->beginFrame(int(px.width), int(px.height), sm.getWinSize());
    sm.draw(*renderer_);
    renderer_->endFrame();
}

bool PlatformBase::screenshot(const std::string& path, std::string* error) {
    if (!ensureGl(error)) return false;
    drawFrame();
    const Size px = window_->drawableSize();
    const int w = int(px.width);
    const int h = int(px.height);
    return savePng(path, GlRenderer::readPixels(w, h), w, h, error);
}

bool PlatformBase::contextLoss(std::string* error) {
    if (!ensureGl(error)) return false;
    // Everything on the GPU goes with the context; the renderer builds it again from the
    // sources it keeps (shader text, the picture files, render targets read back first).
    renderer_->preserveTargets();
    renderer_->releaseGpu(true);
    if (!window_->recreateContext(error)) return false;
    return renderer_->init(error);
}

}  // namespace gb
