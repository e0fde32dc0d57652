#include "engine/action/ActionManager.h"

#include <algorithm>

namespace gb {

Action* ActionManager::add(Node* target, ActionPtr action, bool paused, std::int64_t firstFrame) {
    Action* raw = action.get();
    // Started on its first step, so it reads the node as it is when it begins to run.
    entries_.push_back({target, std::move(action), firstFrame, paused, false, false});
    return raw;
}

void ActionManager::remove(Action* action) {
    for (Entry& e : entries_)
        if (e.action.get() == action && !e.dead) {
            e.dead = true;
            e.action->stop();
            needsSweep_ = true;
        }
    if (!updating_) sweep();
}

void ActionManager::removeAllFor(const Node* target) {
    bool any = false;
    for (Entry& e : entries_)
        if (e.target == target && !e.dead) {
            e.dead = true;
            e.action->stop();
            any = true;
        }
    if (!any) return;
    needsSweep_ = true;
    if (!updating_) sweep();
}

void ActionManager::pauseTarget(const Node* target) {
    for (Entry& e : entries_)
        if (e.target == target) e.paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    for (Entry& e : entries_)
        if (e.target == target) e.paused = false;
}

std::size_t ActionManager::countFor(const Node* target) const {
    return std::size_t(std::count_if(entries_.begin(), entries_.end(),
                                     [target](const Entry& e) { return e.target == target && !e.dead; }));
}

std::size_t ActionManager::size() const {
    return std::size_t(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void ActionManager::update(double dt, std::int64_t frame) {
    updating_ = true;
    // Actions started while we step are appended and wait for a later frame.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].dead || entries_[i].paused || entries_[i].firstFrame > frame) continue;
        Action* a = entries_[i].action.get();
        if (!entries_[i].started) {
            entries_[i].started = true;
            a->start(entries_[i].target);
        }
        a->step(dt);
        // entries_ may have grown (and moved) inside the step.
        Entry& e = entries_[i];
        if (!e.dead && (a->isDone() || a->isStopped())) {
            e.dead = true;
            needsSweep_ = true;
        }
    }
    updating_ = false;
    sweep();
}

void ActionManager::sweep() {
    if (!needsSweep_) return;
    needsSweep_ = false;
    // Move the dead out first: destroying an action may destroy captured state that
    // touches this manager.
    std::vector<ActionPtr> graveyard;
    auto it = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; });
    for (auto j = it; j != entries_.end(); ++j) graveyard.push_back(std::move(j->action));
    entries_.erase(it, entries_.end());
}

void ActionManager::clear() {
    std::vector<Entry> old;
    old.swap(entries_);
    needsSweep_ = false;
}

}  // namespace gb
