#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Json.h"
#include "engine/base/Math.h"

namespace gb {

class Action;
class Renderer;
class Texture;

// Base of everything in the scene graph. A parent owns its children; removal during a frame
// is deferred to the end of the frame so that running actions, timers and handlers never see
// a destroyed node.
class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }

    // --- tree ---
    template <class T>
    T* addChild(std::unique_ptr<T> child, int z = 0, std::string name = {}) {
        T* raw = child.get();
        addChildNode(std::unique_ptr<Node>(std::move(child)), z, std::move(name));
        return raw;
    }
    void addChildNode(std::unique_ptr<Node> child, int z, std::string name);

    // Takes the node out of its parent and destroys it (at the end of the frame when asked
    // for while a frame runs).
    void removeFromParent();
    void removeChild(Node* child);
    void removeAllChildren();
    // Takes the node out of its parent and hands its ownership back.
    std::unique_ptr<Node> detachFromParent();

    Node* getParent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    // Depth-first search in drawing order, this node first.
    Node* findByName(const std::string& name);
    // Direct children only.
    Node* getChildByName(const std::string& name) const;
    // Topmost ancestor (the scene when the node is in one).
    Node* getRoot();

    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    int getLocalZOrder() const { return z_; }
    void setLocalZOrder(int z);
    std::uint64_t getOrderOfArrival() const { return arrival_; }

    // --- geometry ---
    Vec2 getPosition() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }

    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Uniform scale reads scale x.
    float getScale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }

    // Degrees, clockwise positive.
    float getRotation() const { return rotation_; }
    void setRotation(float deg) { rotation_ = deg; }

    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // Applies to this node only, not its children.
    std::uint8_t getOpacity() const { return opacity_; }
    void setOpacity(std::uint8_t o) { opacity_ = o; }
    Color3B getColor() const { return color_; }
    void setColor(Color3B c) { color_ = c; }
    bool isFlippedX() const { return flipX_; }
    void setFlippedX(bool f) { flipX_ = f; }

    // translate(position) x rotate(-rotation) x scale x translate(-anchor x size)
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Axis-aligned box of the content rectangle in the parent's coordinates.
    Rect getBoundingBox() const;
    // The same box in scene (world) coordinates.
    Rect getWorldBoundingBox() const;
    // Visible and every ancestor visible.
    bool isVisibleInTree() const;

    // --- actions ---
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    std::size_t getNumberOfRunningActions() const;

    // --- timers ---
    using TimerFn = std::function<void(float)>;
    // Repeating timer; the key lets it be stopped alone. A new timer with a key in use
    // replaces the old one's interval.
    void schedule(TimerFn fn, double interval, const std::string& key);
    void scheduleOnce(TimerFn fn, double delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    // Every timer and the per-frame update of this node.
    void unscheduleAllCallbacks();
    virtual void update(float dt);

    // --- lifecycle ---
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();

    // --- drawing and inspection ---
    // Visits the tree in drawing order: negative z children, the node, the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    virtual void draw(Renderer& renderer, const AffineTransform& transform);
    virtual const char* typeName() const { return "Node"; }
    // Asset path of the picture the node shows, empty when none.
    virtual std::string texturePath() const { return {}; }
    // Extra keys of this node type in the scene dump.
    virtual void dumpExtra(Json::Object& out) const;
    // Every picture this node and its children may draw, shown or not: what a scene change
    // keeps of the texture cache.
    void collectTextures(std::vector<const Texture*>& out) const;
    // This node's own pictures, its children's aside.
    virtual void addOwnTextures(std::vector<const Texture*>& out) const { (void)out; }

private:
    void cleanup();
    void insertChild(std::unique_ptr<Node> child);
    std::unique_ptr<Node> takeChild(Node* child);

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::string name_;
    int tag_ = -1;
    int z_ = 0;
    std::uint64_t arrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool visible_ = true;
    bool flipX_ = false;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool running_ = false;
    bool updateScheduled_ = false;
};

}  // namespace gb
