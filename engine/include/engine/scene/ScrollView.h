#pragma once

#include <cstdint>
#include <memory>

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace gb {

// A viewport onto a larger content node (the container) that a finger drags, with momentum
// and a bounce back at the ends. Its children are drawn clipped to the viewport.
//
// Sizes: the scroll view's own rectangle is the viewport, so its anchor, bounding box and the
// dump's `size` are the viewport's. Through ScrollView, get/setContentSize mean the container's
// size, the extent that scrolls (through a Node pointer, getContentSize reads the viewport).
//
// Offset: the container's position in the scroll view's coordinates; (0, 0) puts the content's
// bottom-left corner at the viewport's. Valid offsets per axis are [view - content, 0] when the
// content is larger than the viewport, just 0 otherwise.
//
// Touches come from the input dispatch, before the scene's layers see the same touch; a
// scroll view never takes a touch away from them.
class ScrollView : public Node {
public:
    enum class Direction { Horizontal, Vertical, Both };

    ScrollView();
    // A plain container node is made when none is given; the container's anchor is set to
    // (0, 0) so that its position is the offset.
    static std::unique_ptr<ScrollView> create(Size viewport, std::unique_ptr<Node> container = nullptr);

    Node* getContainer() const { return container_; }
    // The container's size (see above). Changing it puts the offset back inside the bounds.
    void setContentSize(Size s) override;
    Size getContentSize() const;
    void setViewSize(Size s);
    Size getViewSize() const { return Node::getContentSize(); }

    // Which way the finger drags the content; vertical by default.
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    // On (the default): past the ends the content follows the finger with resistance and
    // springs back. Off: it stops hard at the ends.
    void setBounceable(bool b) { bounceable_ = b; }
    bool isBounceable() const { return bounceable_; }
    void setTouchEnabled(bool e) { touchEnabled_ = e; }
    bool isTouchEnabled() const { return touchEnabled_; }

    Vec2 getContentOffset() const;
    // Clamped into the bounds. Animated: an eased move over a quarter of a second, unless a
    // finger holds the content, which then jumps.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // A design point inside the viewport, edges included.
    bool viewportContains(Vec2 world) const;
    // Something still moves the content: a finger, momentum, a bounce or an animated offset.
    bool isMoving() const { return tracking_ || motion_ != Motion::None; }

    // Touch tracking, driven by the input dispatch; one finger at a time. began returns true
    // when this scroll view follows the finger.
    bool touchBegan(const Touch& t);
    void touchMoved(const Touch& t);
    void touchEnded(const Touch& t);
    void touchCancelled(const Touch& t);
    bool isTracking() const { return tracking_; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    const char* typeName() const override { return "ScrollView"; }
    void dumpExtra(Json::Object& out) const override;

private:
    enum class Motion { None, Momentum, Settle };

    bool scrollsX() const { return direction_ != Direction::Vertical; }
    bool scrollsY() const { return direction_ != Direction::Horizontal; }
    Vec2 clampOffset(Vec2 o) const;
    bool insideBounds(Vec2 o) const;
    void moveFinger(Vec2 world);
    void foldSamples(std::int64_t now);
    void release(bool withMomentum);
    void placeContent(Vec2 o);
    void syncRaw();
    void startSettle(Vec2 target, float seconds);
    void stepMomentum(float dt);
    void stepSettle(float dt);
    void stop();
    void wake();

    Node* container_ = nullptr;
    Direction direction_ = Direction::Vertical;
    bool bounceable_ = true;
    bool touchEnabled_ = true;

    // The finger being followed, in this node's coordinates.
    bool tracking_ = false;
    bool dragging_ = false;  // past the dead zone
    int touchId_ = 0;
    Vec2 fingerStart_;
    Vec2 fingerLast_;
    // Release speed: motion per frame, the newest frames weighing most.
    Vec2 fingerSinceSample_;
    std::int64_t sampleFrame_ = 0;
    // Offset before resistance: what the finger alone would have made it.
    Vec2 raw_;

    Motion motion_ = Motion::None;
    Vec2 velocity_;  // points per second
    Vec2 settleFrom_;
    Vec2 settleTo_;
    float settleSeconds_ = 0.0f;
    double settleElapsed_ = 0.0;
};

}  // namespace gb
