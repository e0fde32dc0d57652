#include "engine/input/InputDispatcher.h"

#include <algorithm>

#include "engine/base/Trace.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"

namespace gb {

namespace {

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "?";
}

// Topmost first: reverse drawing order.
template <class T, class Fn>
void collectTopFirst(Node* node, std::vector<T*>& out, Fn accept) {
    const auto& kids = node->getChildren();
    std::size_t i = kids.size();
    // Children drawn after the node (z >= 0) are above it.
    for (; i > 0 && kids[i - 1]->getLocalZOrder() >= 0; --i)
        collectTopFirst<T>(kids[i - 1].get(), out, accept);
    if (auto* t = dynamic_cast<T*>(node); t && accept(t)) out.push_back(t);
    for (; i > 0; --i) collectTopFirst<T>(kids[i - 1].get(), out, accept);
}

}  // namespace

void InputDispatcher::queueTouch(TouchPhase phase, int id, Vec2 designPoint) {
    queue_.push_back({Event::Kind::Touch, phase, id, designPoint});
}

void InputDispatcher::queueBack() { queue_.push_back({Event::Kind::Back, TouchPhase::Began, 0, {}}); }

void InputDispatcher::clear() {
    queue_.clear();
    fingers_.clear();
    menuTouches_.clear();
    scrollTouches_.clear();
    onOverlay_.clear();
    orphans_.clear();
    overlay_ = nullptr;
}

void InputDispatcher::forgetFinger(int id) {
    fingers_.erase(id);
    menuTouches_.erase(id);
    scrollTouches_.erase(id);
    onOverlay_.erase(id);
    orphans_.erase(id);
}

void InputDispatcher::deliver(Scene* scene, bool blocked) {
    if (queue_.empty()) return;
    // Handlers may queue more input; that waits for the next frame.
    delivering_.swap(queue_);
    for (const Event& e : delivering_) {
        // A handler may have put an overlay up or taken it down: read it for every event.
        const bool toScene = !overlay_;
        if (e.kind == Event::Kind::Back) {
            if (Trace::active())
                Trace::event("back",
                             blocked && toScene ? Json::Object{{"dropped", Json(true)}} : Json::Object{});
            if (!toScene)
                deliverBack(overlay_);
            else if (!blocked && scene)
                deliverBack(scene);
            continue;
        }
        if (Trace::active()) {
            Json::Object f{{"phase", Json(phaseName(e.phase))},
                           {"id", Json(e.id)},
                           {"x", Json(e.point.x)},
                           {"y", Json(e.point.y)}};
            if (blocked && toScene) f.emplace_back("dropped", Json(true));
            Trace::event("touch", std::move(f));
        }
        if (toScene && (blocked || !scene)) {
            // A finger that goes down during a fade belongs to nobody.
            if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) forgetFinger(e.id);
            continue;
        }
        if (routeTouch(scene, e)) deliverTouch(overlay_ ? overlay_ : scene, e);
    }
    delivering_.clear();
}

bool InputDispatcher::routeTouch(Scene* scene, const Event& e) {
    const bool lifts = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;
    const bool overlayUp = overlay_ != nullptr;
    if (e.phase == TouchPhase::Began) {
        orphans_.erase(e.id);
        onOverlay_[e.id] = overlayUp;
        return true;
    }
    if (orphans_.count(e.id)) {
        if (lifts) forgetFinger(e.id);
        return false;
    }
    const auto it = onOverlay_.find(e.id);
    if (it == onOverlay_.end() || it->second == overlayUp) {
        if (lifts) onOverlay_.erase(e.id);
        return true;
    }
    // Its owner is no longer the one taking input: the scene hears the finger leave (an
    // overlay came up over it); a finger of an overlay that went away ends unheard.
    if (!it->second && scene) deliverTouch(scene, {Event::Kind::Touch, TouchPhase::Cancelled, e.id, e.point});
    forgetFinger(e.id);
    if (!lifts) orphans_.insert(e.id);
    return false;
}

void InputDispatcher::deliverTouch(Node* root, const Event& e) {
    Touch t;
    t.id = e.id;
    t.location = e.point;
    auto known = fingers_.find(e.id);
    if (e.phase == TouchPhase::Began || known == fingers_.end()) {
        t.previousLocation = e.point;
        t.startLocation = e.point;
    } else {
        t.previousLocation = known->second.location;
        t.startLocation = known->second.startLocation;
    }
    const bool lifts = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;
    if (lifts)
        fingers_.erase(e.id);
    else
        fingers_[e.id] = t;

    // Menus first: a touch that begins on an item is theirs until it lifts.
    if (e.phase == TouchPhase::Began) {
        menuTouches_.erase(e.id);
        // A lift that never arrived must not leave a scroll view holding this finger.
        if (ScrollView* stale = scrollViewFollowing(root, e.id)) stale->touchCancelled(t);
        scrollTouches_.erase(e.id);
        std::vector<Menu*> menus;
        collectTopFirst<Menu>(root, menus, [](Menu* m) { return m->isRunning(); });
        for (Menu* m : menus)
            if (m->touchBegan(t)) {
                menuTouches_[e.id] = m;
                return;
            }
    } else if (auto it = menuTouches_.find(e.id); it != menuTouches_.end()) {
        Menu* m = it->second;
        if (lifts) menuTouches_.erase(it);
        // The menu may have left the tree since; it is then no longer in the tree.
        std::vector<Menu*> menus;
        collectTopFirst<Menu>(root, menus, [m](Menu* x) { return x == m; });
        if (menus.empty()) return;
        if (e.phase == TouchPhase::Moved)
            m->touchMoved(t);
        else if (e.phase == TouchPhase::Ended)
            m->touchEnded(t);
        else
            m->touchCancelled(t);
        return;
    }

    deliverToScrollView(root, e.phase, t);

    std::vector<Layer*> layers;
    collectTopFirst<Layer>(root, layers, [](Layer* l) { return l->isTouchEnabled() && l->isRunning(); });
    const TouchSet set{t};
    for (Layer* l : layers) {
        // An earlier handler may have removed this layer.
        if (!l->isRunning()) continue;
        switch (e.phase) {
            case TouchPhase::Began:
                l->onTouchesBegan(set);
                break;
            case TouchPhase::Moved:
                l->onTouchesMoved(set);
                break;
            case TouchPhase::Ended:
                l->onTouchesEnded(set);
                break;
            case TouchPhase::Cancelled:
                l->onTouchesCancelled(set);
                break;
        }
    }
}

ScrollView* InputDispatcher::scrollViewFollowing(Node* root, int id) {
    auto it = scrollTouches_.find(id);
    if (it == scrollTouches_.end()) return nullptr;
    ScrollView* sv = it->second;
    // It may have left the tree since; it is then no longer in the tree.
    std::vector<ScrollView*> found;
    collectTopFirst<ScrollView>(root, found, [sv](ScrollView* x) { return x == sv; });
    return found.empty() ? nullptr : sv;
}

void InputDispatcher::deliverToScrollView(Node* root, TouchPhase phase, const Touch& t) {
    if (phase == TouchPhase::Began) {
        std::vector<ScrollView*> views;
        collectTopFirst<ScrollView>(root, views, [](ScrollView* v) {
            return v->isTouchEnabled() && v->isRunning() && v->isVisibleInTree();
        });
        // The topmost view under the finger has it, or none does while that one follows another.
        for (ScrollView* v : views)
            if (v->viewportContains(t.location)) {
                if (v->touchBegan(t)) scrollTouches_[t.id] = v;
                break;
            }
        return;
    }
    ScrollView* sv = scrollViewFollowing(root, t.id);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) scrollTouches_.erase(t.id);
    if (!sv) return;
    if (phase == TouchPhase::Moved)
        sv->touchMoved(t);
    else if (phase == TouchPhase::Ended)
        sv->touchEnded(t);
    else
        sv->touchCancelled(t);
}

void InputDispatcher::deliverBack(Node* root) {
    std::vector<Layer*> layers;
    collectTopFirst<Layer>(root, layers, [](Layer* l) { return l->isBackKeyEnabled() && l->isRunning(); });
    for (Layer* l : layers)
        if (l->isRunning()) l->onBackKey();
}

}  // namespace gb
