#pragma once

#include <cstdint>
#include <vector>

#include "engine/action/Action.h"

namespace gb {

class Node;

// Steps every running action once per frame, in the order they were started. Entries are
// only marked while the manager steps, and swept afterwards, so call-backs may stop or add
// actions of any node (their own included).
class ActionManager {
public:
    // The action is first stepped in frame `firstFrame`.
    Action* add(Node* target, ActionPtr action, bool paused, std::int64_t firstFrame);
    void remove(Action* action);
    void removeAllFor(const Node* target);
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    std::size_t countFor(const Node* target) const;
    std::size_t size() const;

    void update(double dt, std::int64_t frame);
    void clear();

private:
    struct Entry {
        Node* target;
        ActionPtr action;
        std::int64_t firstFrame;
        bool paused;
        bool dead;
        bool started;
    };
    void sweep();

    std::vector<Entry> entries_;
    bool updating_ = false;
    bool needsSweep_ = false;
};

}  // namespace gb
