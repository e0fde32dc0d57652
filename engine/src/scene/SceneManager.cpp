/*
 * Owns the running scene, an outgoing one during a fade, and an overlay, and decides when one
 * scene gives way to another. A frame delivers input, runs actions and the scheduler, steps the
 * fade, carries out a waiting request, draws, and finally destroys released nodes. Requests made
 * inside a frame or during a fade wait in pending_. Nodes dropped while running go through the
 * release pool, so a handler can replace its own scene without being destroyed under its feet.
 */
#include "engine/scene/SceneManager.h"
#include <algorithm>
#include <cmath>

#include "engine/base/Trace.h"
#include "engine/driver/SessionRecorder.h"
#include "engine/render/Renderer.h"

namespace gb {

SceneManager& SceneManager::instance() {
    // Never destroyed: nodes torn down late at exit still find it.
    static SceneManager* sm = new SceneManager();
    return *sm;
}

namespace {
void traceRequest(const Scene& scene, double fade) {
    Trace::event("scene", {{"name", Json(scene.getName())},
                           {"transition", Json(fade > 0.0 ? "fade" : "none")},
                           {"duration", Json(fade)}});
}
}  // namespace

void SceneManager::setDesignResolution(Size points, FitPolicy) { designSize_ = points; }

Vec2 SceneManager::viewToDesign(Vec2 px) const {
    // Exact fit: x and y scale on their own.
    const float sx = frameSize_.width / designSize_.width;
    const float sy = frameSize_.height / designSize_.height;
    // Pixels count down from the top and design points up from the bottom, so y is flipped. With a
    // 960 by 640 frame and a 480 by 320 design, pixel (100, 40) becomes (50, 300).
    return {px.x / sx, (frameSize_.height - px.y) / sy};
}

double SceneManager::transitionProgress() const {
    // Without a fade there is no duration to divide by.
    if (fadeDuration_ <= 0.0) return 0.0;
    return std::min(1.0, fadeElapsed_ / fadeDuration_);
}

void SceneManager::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    traceRequest(*scene, 0.0);
    startScene(std::move(scene), 0.0);
}

void SceneManager::replaceScene(std::unique_ptr<Scene> scene) { request(std::move(scene), 0.0); }

void SceneManager::replaceScene(std::unique_ptr<Scene> scene, double fadeSeconds) {
    // A negative or NaN duration becomes zero, a plain switch.
    request(std::move(scene), fadeSeconds > 0.0 ? fadeSeconds : 0.0);
}

void SceneManager::request(std::unique_ptr<Scene> scene, double fade) {
    if (!scene) return;
    traceRequest(*scene, fade);
    // The latest request wins; an earlier one is dropped without ever running.
    if (pending_) releaseLater(std::move(pending_->scene));
    pending_ = std::make_unique<Request>(Request{std::move(scene), fade});
    // Inside a frame, or while a fade runs, the request stays pending and frame carries it out at
    // its end; otherwise the switch happens here.
    if (!inFrame_ && !isTransitionRunning()) carryOutPending();
}

// Does not wait for the frame or a fade: it drops the pending request, cuts the fade short and
// starts the scene. Inside a frame the old scene still lives in the release pool until that frame
// has been drawn.
void SceneManager::replaceSceneNow(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    traceRequest(*scene, 0.0);
    if (pending_) releaseLater(std::move(pending_->scene));
    pending_.reset();
    endOutgoing();
    startScene(std::move(scene), 0.0);
    if (!inFrame_) drainReleasePool();
}

void SceneManager::carryOutPending() {
    if (!pending_) return;
    // Taken out of pending_ first, because onExit or onEnter may place a new request there.
    std::unique_ptr<Request> r = std::move(pending_);
    startScene(std::move(r->scene), r->fade);
}

void SceneManager::startScene(std::unique_ptr<Scene> scene, double fade) {
    std::unique_ptr<Scene> old = std::move(running_);
    running_ = std::move(scene);
    // The old scene leaves before the new one enters, though running_ already points to the new
    // one.
    if (old && old->isRunning()) old->onExit();
    if (fade > 0.0 && old) {
        // The old scene stays to be drawn under the first half of the fade.
        endOutgoing();
        outgoing_ = std::move(old);
        // Set only after endOutgoing, which zeroes both fade values.
        fadeDuration_ = fade;
        fadeElapsed_ = 0.0;
    } else {
        fadeDuration_ = 0.0;
        fadeElapsed_ = 0.0;
        if (old) {
            ++scenesEnded_;
            releaseLater(std::unique_ptr<Node>(std::move(old)));
        }
    }
    // Comes last, when the fade state is settled, so the scene may ask for another switch from
    // here.
    running_->onEnter();
    Trace::event("scene-entered", {{"name", Json(running_->getName())}});
}

void SceneManager::collectTextures(std::vector<const Texture*>& out) const {
    // Past the middle of a fade, or once it has a stand-in, the outgoing scene is not drawn.
    const Node* outgoing = outgoingShown() && !standIn_ ? outgoing_.get() : nullptr;
    for (const Node* n : {static_cast<const Node*>(running_.get()), outgoing,
                          pending_ ? static_cast<const Node*>(pending_->scene.get()) : nullptr,
                          static_cast<const Node*>(overlay_.get())})
        if (n) n->collectTextures(out);
}

void SceneManager::setOverlay(std::unique_ptr<Node> overlay) {
    removeOverlay();
    if (!overlay) return;
    overlay_ = std::move(overlay);
    // Input holds a plain pointer, which is why removeOverlay clears it before letting the node
    // go.
    input_.setOverlay(overlay_.get());
    overlay_->onEnter();
}

void SceneManager::removeOverlay() {
    if (!overlay_) return;
    input_.setOverlay(nullptr);
    std::unique_ptr<Node> old = std::move(overlay_);
    if (old->isRunning()) old->onExit();
    // A handler of the overlay may be what removes it: it lives until the frame ends.
    releaseLater(std::move(old));
    if (!inFrame_) drainReleasePool();
}

void SceneManager::setOutgoingStandIn(std::unique_ptr<Node> standIn) {
    if (!outgoing_ || !standIn) return;
    // Drawn in place of the outgoing scene for the rest of the first half of the fade.
    standIn_ = std::move(standIn);
    ++scenesHidden_;
}

// May be called with nothing outgoing; then it only clears the fade values.
void SceneManager::endOutgoing() {
    releaseLater(std::move(standIn_));
    if (outgoing_) {
        ++scenesEnded_;
        releaseLater(std::unique_ptr<Node>(std::move(outgoing_)));
    }
    fadeDuration_ = 0.0;
    fadeElapsed_ = 0.0;
}

bool SceneManager::frame() {
    if (!animating_) return false;
    ++frameCount_;
    Trace::setFrame(frameCount_);
    inFrame_ = true;
    // Time moves by the set interval, not by a measured one.
    const double dt = frameInterval_;

    if (SessionRecorder::active()) SessionRecorder::frameStarts(input_.queued());
    input_.deliver(running_.get(), isTransitionRunning());
    actions_.update(dt, frameCount_);
    scheduler_.update(dt, frameCount_);

    if (isTransitionRunning()) {
        // Compared with the state after the step, so crossing the middle of the fade is noticed
        // exactly once.
        const bool shown = outgoingShown();
        fadeElapsed_ += dt;
        if (fadeElapsed_ + 1e-6 >= fadeDuration_)
            endOutgoing();
        else if (shown && !outgoingShown()) {
            ++scenesHidden_;
            // Nothing of the outgoing scene is drawn from here on.
            releaseLater(std::move(standIn_));
        }
    }
    // Tested again because the fade may have ended just above; a waiting scene then starts in the
    // same frame.
    if (!isTransitionRunning()) carryOutPending();

    inFrame_ = false;
    if (renderer_) draw(*renderer_);
    drainReleasePool();
    return true;
}

void SceneManager::draw() {
    if (renderer_) draw(*renderer_);
}

void SceneManager::draw(Renderer& renderer) {
    drawScenes(renderer);
    // Drawn after the scenes, so a fade does not darken it.
    if (overlay_) overlay_->visit(renderer, AffineTransform());
}

bool SceneManager::outgoingShown() const { return outgoing_ && transitionProgress() < 0.5; }

void SceneManager::drawScenes(Renderer& renderer) {
    const AffineTransform identity;
    if (!isTransitionRunning()) {
        if (running_) running_->visit(renderer, identity);
        return;
    }
    // Through black: darken the old scene, then lighten the new one.
    const double p = transitionProgress();
    double alpha;
    // Black grows to full at the middle and then recedes: progress 0.25 and 0.75 both give 0.5, a
    // byte of 128.
    if (p < 0.5) {
        if (standIn_)
            standIn_->visit(renderer, identity);
        else if (outgoing_)
            outgoing_->visit(renderer, identity);
        alpha = p * 2.0;
    } else {
        if (running_) running_->visit(renderer, identity);
        alpha = (1.0 - p) * 2.0;
    }
    SpriteDraw black;
    black.size = designSize_;
    black.textureRect = {0, 0, designSize_.width, designSize_.height};
    black.color = {0, 0, 0, static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0))};
    renderer.drawSprite(black);
}

void SceneManager::releaseLater(std::unique_ptr<Node> node) {
    if (node) releasePool_.push_back(std::move(node));
}

void SceneManager::drainReleasePool() {
    // Destroying a node may release more (a scene's teardown); keep going until empty.
    while (!releasePool_.empty()) {
        std::vector<std::unique_ptr<Node>> batch;
        // Swapped out first, since destructors may add to releasePool_ while the batch is being
        // cleared.
        batch.swap(releasePool_);
        batch.clear();
    }
}

// Restores the starting state but keeps the renderer and the scene counts.
void SceneManager::reset() {
    pending_.reset();
    if (overlay_) {
        if (overlay_->isRunning()) overlay_->onExit();
        overlay_.reset();
    }
    if (outgoing_ || running_) ++scenesEnded_;
    standIn_.reset();
    if (outgoing_) outgoing_.reset();
    if (running_) {
        if (running_->isRunning()) running_->onExit();
        running_.reset();
    }
    // Emptied before actions, scheduler and input are cleared, so nodes being destroyed can still
    // reach their entries there.
    drainReleasePool();
    actions_.clear();
    scheduler_.clear();
    input_.clear();
    fadeDuration_ = 0.0;
    fadeElapsed_ = 0.0;
    animating_ = true;
    inFrame_ = false;
    frameCount_ = 0;
    Trace::setFrame(0);
    frameInterval_ = 1.0 / 60.0;
    frameSize_ = {960, 640};
    designSize_ = {960, 640};
}

}  // namespace gb
