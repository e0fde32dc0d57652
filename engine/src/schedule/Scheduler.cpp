/*
 * Runs per-frame updates and keyed interval callbacks for nodes, in the order they were added.
 * Cancelling only marks a timer dead; sweep removes it, at once when idle or at the end of update
 * when a pass is running. Callbacks can therefore schedule and cancel timers while update walks
 * the list.
 */
#include "engine/schedule/Scheduler.h"

#include <algorithm>
#include <iterator>

#include "engine/scene/Node.h"

namespace gb {

// Matching isUpdate too keeps a callback with an empty key apart from the node's per-frame update,
// which also has an empty key.
Scheduler::Timer* Scheduler::findLive(const Node* target, const std::string& key, bool isUpdate) {
    for (auto& t : timers_)
        if (!t->dead && t->target == target && t->isUpdate == isUpdate && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::schedule(Node* target, Fn fn, double interval, const std::string& key, bool once, bool paused,
                         std::int64_t firstFrame) {
    // Same key again restarts the timer; the old one may be the one running right now, so it
    // is only marked.
    if (Timer* t = findLive(target, key, false)) {
        t->dead = true;
        needsSweep_ = true;
    }
    timers_.push_back(std::make_unique<Timer>(
        Timer{target, key, std::move(fn), interval, 0.0, firstFrame, once, false, paused, false}));
}

void Scheduler::scheduleUpdate(Node* target, bool paused, std::int64_t firstFrame) {
    // A repeated request changes nothing: the existing entry keeps its paused state and first
    // frame.
    if (findLive(target, {}, true)) return;
    timers_.push_back(
        std::make_unique<Timer>(Timer{target, {}, {}, 0.0, 0.0, firstFrame, false, true, paused, false}));
}

void Scheduler::unschedule(const Node* target, const std::string& key) {
    if (Timer* t = findLive(target, key, false)) {
        t->dead = true;
        needsSweep_ = true;
    }
    // Erasing during update would shift the indexes it walks and could destroy the function being
    // run.
    if (!updating_) sweep();
}

void Scheduler::unscheduleUpdate(const Node* target) {
    if (Timer* t = findLive(target, {}, true)) {
        t->dead = true;
        needsSweep_ = true;
    }
    if (!updating_) sweep();
}

void Scheduler::unscheduleAllFor(const Node* target) {
    for (auto& t : timers_)
        if (t->target == target && !t->dead) {
            t->dead = true;
            needsSweep_ = true;
        }
    if (!updating_) sweep();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const std::unique_ptr<Timer>& t) {
        return !t->dead && !t->isUpdate && t->target == target && t->key == key;
    });
}

void Scheduler::pauseTarget(const Node* target) {
    for (auto& t : timers_)
        if (t->target == target) t->paused = true;
}

void Scheduler::resumeTarget(const Node* target) {
    for (auto& t : timers_)
        if (t->target == target) t->paused = false;
}

std::size_t Scheduler::size() const {
    return std::size_t(std::count_if(timers_.begin(), timers_.end(),
                                     [](const std::unique_ptr<Timer>& t) { return !t->dead; }));
}

void Scheduler::update(double dt, std::int64_t frame) {
    updating_ = true;
    // Timers added by callbacks land past n and wait for a later pass. Growing the vector leaves t
    // valid, as each Timer has its own allocation.
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Timer& t = *timers_[i];
        // Skipped timers gain no elapsed time, so a paused one resumes where it stood.
        if (t.dead || t.paused || t.firstFrame > frame) continue;
        if (t.isUpdate) {
            Node* target = t.target;
            target->update(float(dt));
            continue;
        }
        t.elapsed += dt;
        if (t.elapsed + kEpsilon < t.interval) continue;
        const float fired = float(t.elapsed);
        if (t.once) {
            // Marked before the call, so the callback can schedule the same key again as a fresh
            // timer.
            t.dead = true;
            needsSweep_ = true;
        } else {
            // The excess carries over: interval 0.5 with steps of 0.2 fires at 0.6 and keeps 0.1.
            t.elapsed -= t.interval;
            // Intervals shorter than a frame fire once a frame, with no backlog.
            if (t.elapsed + kEpsilon >= t.interval || t.elapsed < 0.0) t.elapsed = 0.0;
        }
        if (t.fn) t.fn(fired);
    }
    updating_ = false;
    sweep();
}

void Scheduler::sweep() {
    if (!needsSweep_) return;
    // Cleared before the dead timers are destroyed, so a request made by a captured object's
    // destructor is not lost.
    needsSweep_ = false;
    std::vector<std::unique_ptr<Timer>> graveyard;
    auto it = std::stable_partition(timers_.begin(), timers_.end(),
                                    [](const std::unique_ptr<Timer>& t) { return !t->dead; });
    std::move(it, timers_.end(), std::back_inserter(graveyard));
    timers_.erase(it, timers_.end());
}

void Scheduler::clear() {
    std::vector<std::unique_ptr<Timer>> old;
    // Swapped out first, so destructors that reach back here find an empty list.
    old.swap(timers_);
    needsSweep_ = false;
}

}  // namespace gb
