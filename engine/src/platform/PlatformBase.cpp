#include "engine/platform/PlatformBase.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/driver/SessionRecorder.h"
#include "engine/platform/Application.h"
#include "engine/platform/GlWindow.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

namespace gb {

namespace {
// About as early as the program can take the time: before main, after the loader.
const auto programStart = std::chrono::steady_clock::now();
// Pixels uploaded ahead per frame: a full-screen picture is 2.3 MiB, a few ms on a phone.
constexpr std::size_t kUploadAheadBytes = std::size_t(3) << 20;
// Frames still counted with a scene change once its fade is over.
constexpr int kFramesAfterChange = 3;
// A badge shows for a second, then fades for a third of one.
constexpr int kBadgeFrames = 80;
constexpr int kBadgeFadeFrames = 20;
constexpr float kBadgeTop = 24;
}  // namespace

PlatformBase::PlatformBase(Application& app) : app_(app) {}

PlatformBase::~PlatformBase() { releaseGl(); }

void PlatformBase::enterBackground() {
    if (background_) return;
    background_ = true;
    SessionRecorder::command({"background"});
    app_.onEnteredBackground();
    AudioEngine::instance().backend().pauseAll();
}

void PlatformBase::enterForeground() {
    if (!background_) return;
    background_ = false;
    SessionRecorder::command({"foreground"});
    AudioEngine::instance().backend().resumeAll();
    app_.onWillEnterForeground();
}

bool PlatformBase::attachGl(std::unique_ptr<GlWindow> window, std::string* error) {
    if (!window || !attachRenderer(error)) return false;
    window_ = std::move(window);
    return true;
}

bool PlatformBase::attachRenderer(std::string* error) {
    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->init(error)) return false;
    renderer_ = std::move(renderer);
    GlRenderer::setCurrent(renderer_.get());
    return true;
}

Size PlatformBase::drawableSize() const { return window_ ? window_->drawableSize() : Size(); }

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
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        std::printf("first frame: shown %.1f ms after the program started\n",
                    seconds(now - programStart) * 1e3);
    }
    const SceneManager& sm = SceneManager::instance();
    const double total = seconds(now - start);
    if (const Scene* s = sm.getRunningScene(); s && s != change_.scene) {
        // A scene built in this frame: its construction is in this frame's update.
        if (change_.scene && change_.frames > 0) printChange();
        change_ = {s, s->getName(), 0, 0, kFramesAfterChange};
    }
    if (change_.after > 0) {
        change_.longest = std::max(change_.longest, total * 1e3);
        ++change_.frames;
        if (!sm.isTransitionRunning() && --change_.after == 0) {
            printChange();
            change_.frames = 0;
        }
    }
    // Every frame, not once a second: a scene change holds both scenes' pictures for a few.
    if (renderer_) heldMost_ = std::max(heldMost_, renderer_->held().bytes);
    frameStats_.add({seconds(updated - start), seconds(drawn - updated), seconds(now - drawn),
                     renderer_ ? renderer_->drawCalls() : 0, renderer_ ? renderer_->pixelsDrawn() : 0});
    const double elapsed = seconds(now - statsStart_);
    if (elapsed < 1.0) return;
    std::printf("%s\n", frameStats_.take(elapsed).c_str());
    std::printf("%s\n", frameStats_.pooled().c_str());
    if (renderer_) {
        const GlRenderer::Held held = renderer_->held();
        std::printf("textures: %zu KiB held in %d pictures, at most %zu KiB in any frame so far\n",
                    held.bytes / 1024, held.pictures, heldMost_ / 1024);
    }
    std::fflush(stdout);
    statsStart_ = now;
}

void PlatformBase::printChange() const {
    std::printf("scene change: %s, longest frame %.1f ms of %d\n", change_.name.c_str(), change_.longest,
                change_.frames);
}

void PlatformBase::drawFrame() {
    SceneManager& sm = SceneManager::instance();
    const Size px = drawableSize();
    // The design area's pixels, which are the window's unless it is letterboxed.
    const GlRenderer::View v = view();
    const Size shown{float(v.width), float(v.height)};
    // Before the frame's uploads: a scene that went out of sight in this update (past the
    // middle of a fade, or ended) makes room for the next one's pictures.
    releaseUnusedTextures();
    matchPictureScale(shown);
    standInForOutgoing(shown);
    renderer_->uploadAhead(kUploadAheadBytes);
    renderer_->beginFrame(int(px.width), int(px.height), sm.getWinSize(), v);
    sm.draw(*renderer_);
    if (badge_) badge_->visit(*renderer_, AffineTransform());
    renderer_->endFrame();
}

GlRenderer::View PlatformBase::view() const {
    const Size px = drawableSize();
    return {0, 0, int(px.width), int(px.height)};
}

void PlatformBase::showBadge(const std::string& picture) {
    auto sprite = Sprite::create(picture);
    const Size win = SceneManager::instance().getWinSize();
    sprite->setAnchorPoint({0.5f, 1.0f});
    sprite->setPosition(win.width / 2, win.height - kBadgeTop);
    badge_ = std::move(sprite);
    badgeFrames_ = kBadgeFrames;
}

void PlatformBase::ageBadge() {
    if (!badge_) return;
    if (--badgeFrames_ <= 0) {
        badge_.reset();
        return;
    }
    if (badgeFrames_ < kBadgeFadeFrames)
        static_cast<Sprite*>(badge_.get())->setOpacity(std::uint8_t(255 * badgeFrames_ / kBadgeFadeFrames));
}

void PlatformBase::standInForOutgoing(Size pixels) {
    SceneManager& sm = SceneManager::instance();
    // The 1x pictures of two scenes fit in 26 MiB: the few ms a snapshot costs in the fade's
    // first frame are spent only for the 2x ones, which need the room.
    if (TextureCache::instance().scale() == 1) return;
    if (!sm.wantsStandIn() || pixels.width < 1 || pixels.height < 1) return;
    // One texel a pixel of the design area's part of the window, shown over it.
    const Size design = sm.getWinSize();
    auto shot = RenderTexture::create(int(pixels.width), int(pixels.height));
    if (!shot->drawAsScreen(*sm.getOutgoingScene(), design)) return;
    shot->setScale(design.width / pixels.width, design.height / pixels.height);
    shot->setPosition(design.width * 0.5f, design.height * 0.5f);
    sm.setOutgoingStandIn(std::move(shot));
    // The outgoing scene's pictures go before this frame's uploads.
    releaseUnusedTextures();
}

void PlatformBase::matchPictureScale(Size pixels) {
    TextureCache& cache = TextureCache::instance();
    const SceneManager& sm = SceneManager::instance();
    const int scale = TextureCache::scaleFor(pixels, sm.getWinSize());
    if (scale == cache.scale()) return;
    // Every GPU copy goes, pages and all: the pictures in use decode again from the other set
    // on the workers, and this frame waits only for those it draws.
    std::vector<const Texture*> inUse;
    sm.collectTextures(inUse);
    if (badge_) badge_->collectTextures(inUse);
    if (renderer_) renderer_->releaseUnused({});
    cache.setScale(scale, inUse);
}

void PlatformBase::releaseUnusedTextures() {
    const SceneManager& sm = SceneManager::instance();
    if (sm.scenesEnded() + sm.scenesHidden() == scenesEndedSeen_) return;
    scenesEndedSeen_ = sm.scenesEnded() + sm.scenesHidden();
    std::vector<const Texture*> keep;
    sm.collectTextures(keep);
    if (badge_) badge_->collectTextures(keep);
    if (renderer_) {
        renderer_->releaseUnused(keep);
        // Likewise packing the pages again, which makes pages and copies in a change's frame.
        if (TextureCache::instance().scale() > 1) renderer_->packPages();
    }
    TextureCache::instance().releaseUnused(keep);
}

bool PlatformBase::screenshot(const std::string& path, std::string* error) {
    if (!ensureGl(error)) return false;
    drawFrame();
    const Size px = drawableSize();
    const int w = int(px.width);
    const int h = int(px.height);
    return savePng(path, GlRenderer::readPixels(w, h), w, h, error);
}

bool PlatformBase::contextLoss(std::string* error) {
    if (!ensureGl(error)) return false;
    SessionRecorder::command({"context-loss"});
    // Everything on the GPU goes with the context; the renderer builds it again from the
    // sources it keeps (shader text, the picture files, render targets read back first).
    renderer_->preserveTargets();
    renderer_->releaseGpu(true);
    if (!window_->recreateContext(error)) return false;
    return renderer_->init(error);
}

}  // namespace gb
