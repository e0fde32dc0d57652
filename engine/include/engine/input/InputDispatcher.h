#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/input/Touch.h"

namespace gb {

class Menu;
class Node;
class Scene;
class ScrollView;

// Queues raw input and delivers it at the start of the next frame. Menus take the touches
// that begin on their items; the rest go to the touch-enabled layers of the running scene.
// A touch that begins in a scroll view's viewport also drags the topmost such view: it sees
// each event first, so the layers' handlers read the offset that this frame draws.
// While an overlay is set, every touch and the back key go to it instead of the scene, even
// during a fade; a finger still down on the scene when it appears is cancelled there.
class InputDispatcher {
public:
    void queueTouch(TouchPhase phase, int id, Vec2 designPoint);
    void queueBack();
    bool hasQueued() const { return !queue_.empty(); }
    std::size_t queuedCount() const { return queue_.size(); }
    // What the next delivery hands out, in order.
    const std::vector<InputEvent>& queued() const { return queue_; }

    // Delivers everything queued; during a fade nothing reaches a scene and it is dropped.
    void deliver(Scene* scene, bool blocked);
    // Not owned; the scene manager keeps it current.
    void setOverlay(Node* overlay) { overlay_ = overlay; }
    void clear();

private:
    using Event = InputEvent;
    // Whether the event goes on to the overlay or the scene (false: dropped).
    bool routeTouch(Scene* scene, const Event& e);
    void deliverTouch(Node* root, const Event& e);
    void deliverToScrollView(Node* root, TouchPhase phase, const Touch& t);
    ScrollView* scrollViewFollowing(Node* root, int id);
    void deliverBack(Node* root);
    void forgetFinger(int id);

    std::vector<Event> queue_;
    std::vector<Event> delivering_;
    // Finger id -> where it was, for previous locations.
    std::unordered_map<int, Touch> fingers_;
    // Finger id -> the menu that took it.
    std::unordered_map<int, Menu*> menuTouches_;
    // Finger id -> the scroll view following it.
    std::unordered_map<int, ScrollView*> scrollTouches_;
    Node* overlay_ = nullptr;
    // Finger id -> whether it went down on the overlay.
    std::unordered_map<int, bool> onOverlay_;
    // Fingers whose owner went away (cancelled or removed): ignored until they lift.
    std::unordered_set<int> orphans_;
};

}  // namespace gb
