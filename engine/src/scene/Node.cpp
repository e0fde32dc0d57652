/*
 * Keeps the scene tree: a node owns its children, holds a plain pointer to its parent, and enters,
 * exits and draws together with its subtree. children_ stays sorted by z and then by arrival,
 * which visit and insertChild depend on. Actions and timers are held by the SceneManager's
 * services under the node's address; they are added paused while the node is not running, resumed
 * by onEnter, paused by onExit and dropped by cleanup or the destructor.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"

namespace gb {

namespace {
// All nodes share this counter and it grows with each add, so among equal z the child added later
// draws later, on top.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}
bool drawsBefore(const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children go first, so each sees a valid parent while it is torn down.
    children_.clear();
    SceneManager& sm = SceneManager::instance();
    sm.actions().removeAllFor(this);
    sm.scheduler().unscheduleAllFor(this);
}

void Node::addChildNode(std::unique_ptr<Node> child, int z, std::string name) {
    if (!child) return;
    if (child->parent_) {
        // Owned twice already: leak it rather than free it under its other parent.
        GB_ASSERT(false, "addChild: node already has a parent");
        (void)child.release();
        return;
    }
    // z_ and arrival_ must be set before insertChild, which sorts by them, and parent_ before
    // onEnter, which may look upwards. An empty name keeps the one the node already has.
    child->z_ = z;
    if (!name.empty()) child->name_ = std::move(name);
    child->arrival_ = nextArrival();
    child->parent_ = this;
    Node* raw = child.get();
    insertChild(std::move(child));
    if (running_) raw->onEnter();
}

// Needs children_ sorted already. With z values -1, 0, 0, 2 a newly added child of z 0 goes to
// index 3, after its equals.
void Node::insertChild(std::unique_ptr<Node> child) {
    auto pos = std::upper_bound(children_.begin(), children_.end(), child, drawsBefore);
    children_.insert(pos, std::move(child));
}

// Hands ownership to the caller, or returns null if child is not in the list. Actions and timers
// are only paused, so a node added elsewhere can go on with them.
std::unique_ptr<Node> Node::takeChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    // parent_ is still set here, so an onExit override can reach its ancestors although the node
    // has left the list.
    if (owned->running_) owned->onExit();
    owned->parent_ = nullptr;
    return owned;
}

void Node::removeChild(Node* child) {
    std::unique_ptr<Node> owned = takeChild(child);
    if (!owned) return;
    // Its actions and timers end now, even if the object lives on until the frame ends.
    owned->cleanup();
    // Destroying waits for the end of the frame: a handler or call-back up the stack may
    // still be working with this node.
    SceneManager& sm = SceneManager::instance();
    // Outside a frame, owned is destroyed on return, so callers must not use the child afterwards.
    if (sm.inFrame()) sm.releaseLater(std::move(owned));
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto& c : children_) c->cleanup();
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
    while (!children_.empty()) removeChild(children_.back().get());
}

std::unique_ptr<Node> Node::detachFromParent() {
    if (!parent_) return nullptr;
    return parent_->takeChild(this);
}

// Searches depth first, this node included, while getChildByName looks at direct children only.
Node* Node::findByName(const std::string& name) {
    if (name_ == name) return this;
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (Node* n = children_[i]->findByName(name)) return n;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::getRoot() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// arrival_ is kept: of three siblings with z 0, the first one moved to z 5 and back to 0 is first
// again.
void Node::setLocalZOrder(int z) {
    if (z == z_) return;
    z_ = z;
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
    // Happens when an onExit override run by takeChild gets here: the node is off the list but
    // still has a parent, so only z_ changes.
    if (it == siblings.end()) return;
    // Ownership is moved out first, or erase would destroy this node.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_->insertChild(std::move(self));
}

// The rightmost factor acts first: anchor shift, scale, rotation, position. For size 100x50,
// anchor 0.5,0.5, scale 2, no rotation and position 200,100, the local corner 0,0 goes to -50,-25,
// then -100,-50, then 100,50. Positive rotation_ turns clockwise, hence the minus sign.
AffineTransform Node::nodeToParentTransform() const {
    const Vec2 anchorPts{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    AffineTransform t = AffineTransform::translation(position_.x, position_.y);
    if (rotation_ != 0.0f) t = t * AffineTransform::rotationCCW(-rotation_);
    if (scaleX_ != 1.0f || scaleY_ != 1.0f) t = t * AffineTransform::scaling(scaleX_, scaleY_);
    if (anchorPts.x != 0.0f || anchorPts.y != 0.0f)
        t = t * AffineTransform::translation(-anchorPts.x, -anchorPts.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor is multiplied on the left, so it acts after the transforms below it.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::getWorldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    SceneManager& sm = SceneManager::instance();
    return sm.actions().add(this, std::move(action), !running_, sm.nextFrame());
}

void Node::stopAllActions() { SceneManager::instance().actions().removeAllFor(this); }

void Node::stopAction(Action* action) { SceneManager::instance().actions().remove(action); }

std::size_t Node::getNumberOfRunningActions() const {
    return SceneManager::instance().actions().countFor(this);
}

void Node::schedule(TimerFn fn, double interval, const std::string& key) {
    SceneManager& sm = SceneManager::instance();
    sm.scheduler().schedule(this, std::move(fn), interval, key, false, !running_, sm.nextFrame());
}

void Node::scheduleOnce(TimerFn fn, double delay, const std::string& key) {
    SceneManager& sm = SceneManager::instance();
    sm.scheduler().schedule(this, std::move(fn), delay, key, true, !running_, sm.nextFrame());
}

void Node::unschedule(const std::string& key) { SceneManager::instance().scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
    return SceneManager::instance().scheduler().isScheduled(this, key);
}

void Node::scheduleUpdate() {
    SceneManager& sm = SceneManager::instance();
    sm.scheduler().scheduleUpdate(this, !running_, sm.nextFrame());
}

void Node::unscheduleUpdate() { SceneManager::instance().scheduler().unscheduleUpdate(this); }

void Node::unscheduleAllCallbacks() { SceneManager::instance().scheduler().unscheduleAllFor(this); }

void Node::update(float) {}

// running_ is set before the children enter, so a child added to this node meanwhile enters
// through addChildNode, and the check in the loop keeps it from entering twice.
void Node::onEnter() {
    running_ = true;
    SceneManager& sm = SceneManager::instance();
    sm.actions().resumeTarget(this);
    sm.scheduler().resumeTarget(this);
    // Index loop: an onEnter override may add children.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (!children_[i]->running_) children_[i]->onEnter();
}

// Children exit before their parent, the reverse of onEnter.
void Node::onExit() {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->running_) children_[i]->onExit();
    SceneManager& sm = SceneManager::instance();
    sm.actions().pauseTarget(this);
    sm.scheduler().pauseTarget(this);
    running_ = false;
}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!visible_) return;
    const AffineTransform t = parentTransform * nodeToParentTransform();
    std::size_t i = 0;
    // Relies on the sort: with z values -2, 0, 3 the first is drawn behind this node and the other
    // two over it.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(renderer, t);
    draw(renderer, t);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, t);
}

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::dumpExtra(Json::Object&) const {}

// Hidden nodes count too, as visible_ is not checked.
void Node::collectTextures(std::vector<const Texture*>& out) const {
    addOwnTextures(out);
    for (const auto& child : children_) child->collectTextures(out);
}

}  // namespace gb
