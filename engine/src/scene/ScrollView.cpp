#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"

namespace gb {

namespace {

// Finger travel (own coordinates) before a touch counts as a drag, so a tap on an item does
// not nudge the list.
constexpr float kDeadZone = 6.0f;
// Share of the speed kept per 1/60 s inside the bounds, and while running out past an end.
constexpr double kDecay = 0.95;
constexpr double kDecayPastEnd = 0.5;
constexpr float kStopSpeed = 15.0f;
// A finger jump between two frames (a tap far away) must not fling the list off.
constexpr float kMaxSpeed = 5000.0f;
// Weight of the newest frame's motion in the release speed.
constexpr float kSampleWeight = 0.6f;
constexpr float kBounceSeconds = 0.25f;
constexpr float kAnimatedSeconds = 0.25f;
// Rubber band past an end: at first about half the finger's motion, never more than a
// viewport's length however far the finger goes.
constexpr float kStretch = 0.55f;

float rubber(float beyond, float length) {
    if (length <= 0.0f) return beyond * 0.5f;
    return length * (1.0f - 1.0f / (1.0f + kStretch * beyond / length));
}

float unrubber(float shown, float length) {
    if (length <= 0.0f) return shown * 2.0f;
    const float f = std::min(shown, length * 0.999f);
    return length / kStretch * (1.0f / (1.0f - f / length) - 1.0f);
}

float shownFromRaw(float raw, float lo, float hi, float length) {
    if (raw > hi) return hi + rubber(raw - hi, length);
    if (raw < lo) return lo - rubber(lo - raw, length);
    return raw;
}

float rawFromShown(float shown, float lo, float hi, float length) {
    if (shown > hi) return hi + unrubber(shown - hi, length);
    if (shown < lo) return lo - unrubber(lo - shown, length);
    return shown;
}

float bound(float view, float content) { return std::min(0.0f, view - content); }

float cap(float v) { return std::clamp(v, -kMaxSpeed, kMaxSpeed); }

}  // namespace

ScrollView::ScrollView() = default;

std::unique_ptr<ScrollView> ScrollView::create(Size viewport, std::unique_ptr<Node> container) {
    auto sv = std::make_unique<ScrollView>();
    if (!container) container = Node::create();
    container->setAnchorPoint({0, 0});
    container->setPosition(0, 0);
    sv->container_ = sv->addChild(std::move(container));
    sv->Node::setContentSize(viewport);
    return sv;
}

void ScrollView::setContentSize(Size s) {
    if (!container_) return;
    container_->setContentSize(s);
    if (!tracking_) setContentOffset(getContentOffset());
}

Size ScrollView::getContentSize() const { return container_ ? container_->getContentSize() : Size{}; }

void ScrollView::setViewSize(Size s) {
    Node::setContentSize(s);
    if (!tracking_) setContentOffset(getContentOffset());
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2{}; }

Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return {};
    const Size view = getViewSize();
    const Size content = container_->getContentSize();
    return {bound(view.width, content.width * std::fabs(container_->getScaleX())),
            bound(view.height, content.height * std::fabs(container_->getScaleY()))};
}

Vec2 ScrollView::maxContainerOffset() const { return {0, 0}; }

Vec2 ScrollView::clampOffset(Vec2 o) const {
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    return {std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
}

bool ScrollView::insideBounds(Vec2 o) const { return clampOffset(o) == o; }

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    const Vec2 target = clampOffset(offset);
    if (animated && !tracking_) {
        startSettle(target, kAnimatedSeconds);
        return;
    }
    stop();
    placeContent(target);
    if (tracking_) syncRaw();
}

void ScrollView::placeContent(Vec2 o) {
    if (container_) container_->setPosition(o);
}

void ScrollView::syncRaw() {
    const Vec2 o = getContentOffset();
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    const Size view = getViewSize();
    raw_ = {rawFromShown(o.x, lo.x, hi.x, view.width), rawFromShown(o.y, lo.y, hi.y, view.height)};
}

bool ScrollView::viewportContains(Vec2 world) const {
    const Size view = getViewSize();
    return Rect{0, 0, view.width, view.height}.containsPoint(convertToNodeSpace(world));
}

bool ScrollView::touchBegan(const Touch& t) {
    if (tracking_ || !touchEnabled_ || !container_ || !isRunning() || !isVisibleInTree()) return false;
    if (!viewportContains(t.location)) return false;
    tracking_ = true;
    dragging_ = false;
    touchId_ = t.id;
    fingerStart_ = fingerLast_ = convertToNodeSpace(t.location);
    fingerSinceSample_ = {};
    sampleFrame_ = SceneManager::instance().frameCount();
    // A finger on moving content catches it where it is.
    stop();
    syncRaw();
    return true;
}

void ScrollView::touchMoved(const Touch& t) {
    if (!tracking_ || t.id != touchId_) return;
    if (!touchEnabled_ || !isVisibleInTree()) {
        release(false);
        return;
    }
    moveFinger(t.location);
}

void ScrollView::foldSamples(std::int64_t now) {
    if (now <= sampleFrame_) return;
    const auto dt = float(SceneManager::instance().getFrameInterval());
    velocity_ = velocity_ * (1.0f - kSampleWeight) + fingerSinceSample_ * (kSampleWeight / dt);
    // Frames with no motion at all since then count as standing still.
    velocity_ = velocity_ * float(std::pow(1.0f - kSampleWeight, double(now - sampleFrame_ - 1)));
    fingerSinceSample_ = {};
    sampleFrame_ = now;
}

void ScrollView::moveFinger(Vec2 world) {
    foldSamples(SceneManager::instance().frameCount());
    const Vec2 at = convertToNodeSpace(world);
    const Vec2 mask{scrollsX() ? 1.0f : 0.0f, scrollsY() ? 1.0f : 0.0f};
    Vec2 delta{(at.x - fingerLast_.x) * mask.x, (at.y - fingerLast_.y) * mask.y};
    fingerLast_ = at;
    if (!dragging_) {
        const Vec2 total{(at.x - fingerStart_.x) * mask.x, (at.y - fingerStart_.y) * mask.y};
        if (total.length() <= kDeadZone) return;
        // Past the dead zone the content catches up, so it moves by the whole finger motion.
        dragging_ = true;
        delta = total;
    }
    fingerSinceSample_ += delta;

    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    const Size view = getViewSize();
    Vec2 o = getContentOffset();
    if (bounceable_) {
        raw_ += delta;
        if (scrollsX()) o.x = shownFromRaw(raw_.x, lo.x, hi.x, view.width);
        if (scrollsY()) o.y = shownFromRaw(raw_.y, lo.y, hi.y, view.height);
    } else {
        // Clamping the raw offset too makes a finger turning back move the content at once.
        raw_ = clampOffset(raw_ + delta);
        if (scrollsX()) o.x = raw_.x;
        if (scrollsY()) o.y = raw_.y;
    }
    placeContent(o);
}

void ScrollView::touchEnded(const Touch& t) {
    if (!tracking_ || t.id != touchId_) return;
    if (touchEnabled_ && isVisibleInTree()) moveFinger(t.location);
    release(touchEnabled_ && isVisibleInTree());
}

void ScrollView::touchCancelled(const Touch& t) {
    if (!tracking_ || t.id != touchId_) return;
    release(false);
}

void ScrollView::release(bool withMomentum) {
    const SceneManager& sm = SceneManager::instance();
    if (sampleFrame_ < sm.frameCount()) {
        foldSamples(sm.frameCount());
    } else if (fingerSinceSample_.x != 0.0f || fingerSinceSample_.y != 0.0f) {
        // This frame's motion counts towards the flick too.
        const auto dt = float(sm.getFrameInterval());
        velocity_ = velocity_ * (1.0f - kSampleWeight) + fingerSinceSample_ * (kSampleWeight / dt);
    }
    if (!withMomentum || !dragging_) velocity_ = {};
    velocity_ = {cap(velocity_.x), cap(velocity_.y)};
    tracking_ = false;
    dragging_ = false;
    fingerSinceSample_ = {};
    // Let go past an end, the content springs straight back rather than stretching further.
    const Vec2 o = getContentOffset();
    if (!insideBounds(o)) {
        startSettle(clampOffset(o), kBounceSeconds);
        return;
    }
    motion_ = Motion::Momentum;
    wake();
}

void ScrollView::stop() {
    motion_ = Motion::None;
    velocity_ = {};
}

void ScrollView::wake() { scheduleUpdate(); }

void ScrollView::startSettle(Vec2 target, float seconds) {
    motion_ = Motion::Settle;
    velocity_ = {};
    settleFrom_ = getContentOffset();
    settleTo_ = target;
    settleSeconds_ = seconds;
    settleElapsed_ = 0.0;
    wake();
}

void ScrollView::update(float dt) {
    switch (motion_) {
        case Motion::None:
            // A held or resting view costs nothing per frame: the finger's moves drive it.
            unscheduleUpdate();
            return;
        case Motion::Momentum:
            stepMomentum(dt);
            return;
        case Motion::Settle:
            stepSettle(dt);
            return;
    }
}

void ScrollView::stepMomentum(float dt) {
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    const double frames = double(dt) * 60.0;
    Vec2 o = getContentOffset();
    auto step = [&](float& p, float& v, float min, float max) {
        if (std::fabs(v) < kStopSpeed) v = 0.0f;
        p += v * dt;
        const bool outward = (p > max && v > 0.0f) || (p < min && v < 0.0f);
        if (outward && !bounceable_) {
            p = std::clamp(p, min, max);
            v = 0.0f;
        } else {
            v *= float(std::pow(outward ? kDecayPastEnd : kDecay, frames));
        }
        if (std::fabs(v) < kStopSpeed) v = 0.0f;
    };
    if (scrollsX()) step(o.x, velocity_.x, lo.x, hi.x);
    if (scrollsY()) step(o.y, velocity_.y, lo.y, hi.y);
    placeContent(o);
    if (velocity_.x != 0.0f || velocity_.y != 0.0f) return;
    if (insideBounds(o))
        stop();
    else
        startSettle(clampOffset(o), kBounceSeconds);
}

void ScrollView::stepSettle(float dt) {
    settleElapsed_ += dt;
    const double p = settleSeconds_ > 0.0f ? std::min(1.0, settleElapsed_ / settleSeconds_) : 1.0;
    if (p >= 1.0 - 1e-4) {
        placeContent(settleTo_);
        stop();
        return;
    }
    // Ease out: quick at first, gentle on arrival.
    const auto e = float(1.0 - std::pow(1.0 - p, 3.0));
    placeContent(settleFrom_ + (settleTo_ - settleFrom_) * e);
}

void ScrollView::onEnter() {
    Node::onEnter();
    // Taking the node out of its parent drops its timers; pick the motion up again.
    if (motion_ != Motion::None) wake();
}

void ScrollView::onExit() {
    // The finger is gone for a node that left the scene; content left past an end comes back
    // once it runs again.
    if (tracking_) release(false);
    Node::onExit();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    const Size view = getViewSize();
    const AffineTransform t = parentTransform * nodeToParentTransform();
    renderer.pushClip(t.applyToRect({0, 0, view.width, view.height}));
    Node::visit(renderer, parentTransform);
    renderer.popClip();
}

void ScrollView::dumpExtra(Json::Object& out) const {
    const Vec2 o = getContentOffset();
    const Size view = getViewSize();
    out.emplace_back("offset", Json::array({Json(o.x), Json(o.y)}));
    out.emplace_back("viewport", Json::array({Json(view.width), Json(view.height)}));
}

}  // namespace gb
