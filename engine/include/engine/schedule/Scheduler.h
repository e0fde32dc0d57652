#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gb {

class Node;

// Repeating and one-shot timers and per-frame updates, fired in the order they were
// scheduled. A timer fires at most once per frame; elapsed time is summed in double with a
// small epsilon so intervals that are whole multiples of the frame interval fire on time.
class Scheduler {
public:
    using Fn = std::function<void(float)>;

    void schedule(Node* target, Fn fn, double interval, const std::string& key, bool once, bool paused,
                  std::int64_t firstFrame);
    void scheduleUpdate(Node* target, bool paused, std::int64_t firstFrame);
    void unschedule(const Node* target, const std::string& key);
    void unscheduleUpdate(const Node* target);
    void unscheduleAllFor(const Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    std::size_t size() const;

    void update(double dt, std::int64_t frame);
    void clear();

    static constexpr double kEpsilon = 1e-6;

private:
    struct Timer {
        Node* target;
        std::string key;  // empty for the per-frame update
        Fn fn;
        double interval;
        double elapsed;
        std::int64_t firstFrame;
        bool once;
        bool isUpdate;
        bool paused;
        bool dead;
    };
    Timer* findLive(const Node* target, const std::string& key, bool isUpdate);
    void sweep();

    // Boxed so a timer stays put while its own function runs and schedules more.
    std::vector<std::unique_ptr<Timer>> timers_;
    bool updating_ = false;
    bool needsSweep_ = false;
};

}  // namespace gb
