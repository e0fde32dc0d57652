#pragma once

#include <unordered_map>
#include <vector>

#include "engine/input/Touch.h"

namespace gb {

class Menu;
class Scene;
class ScrollView;

// Queues raw input and delivers it at the start of the next frame. Menus take the touches
// that begin on their items; the rest go to the touch-enabled layers of the running scene.
// A touch that begins in a scroll view's viewport also drags the topmost such view: it sees
// each event first, so the layers' handlers read the offset that this frame draws.
class InputDispatcher {
public:
    void queueTouch(TouchPhase phase, int id, Vec2 designPoint);
    void queueBack();
    bool hasQueued() const { return !queue_.empty(); }
    std::size_t queuedCount() const { return queue_.size(); }

    // Delivers everything queued; during a fade nothing reaches a scene and it is dropped.
    void deliver(Scene* scene, bool blocked);
    void clear();

private:
    struct Event {
        enum class Kind { Touch, Back } kind;
        TouchPhase phase;
        int id;
        Vec2 point;
    };
    void deliverTouch(Scene* scene, const Event& e);
    void deliverToScrollView(Scene* scene, TouchPhase phase, const Touch& t);
    ScrollView* scrollViewFollowing(Scene* scene, int id);
    void deliverBack(Scene* scene);

    std::vector<Event> queue_;
    std::vector<Event> delivering_;
    // Finger id -> where it was, for previous locations.
    std::unordered_map<int, Touch> fingers_;
    // Finger id -> the menu that took it.
    std::unordered_map<int, Menu*> menuTouches_;
    // Finger id -> the scroll view following it.
    std::unordered_map<int, ScrollView*> scrollTouches_;
};

}  // namespace gb
