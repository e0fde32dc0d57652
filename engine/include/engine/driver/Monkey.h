#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/driver/Driver.h"

namespace gb {

class AutoPlayer;
class DriverHost;
class InputDispatcher;

// A restless child at the screen: taps, drags, several fingers at once, fingers resting for
// good, the back key, leaving the app and coming back, a lost graphics context. More often than
// not it aims at what the running scene offers to touch, so it gets deep into the game. It draws
// from a random source of its own: the same seed on the same game gives the same input.
class Monkey {
public:
    // As for every count of frames in a script: a larger one is a typo, not a plan.
    static constexpr long kMaxFrames = kMaxScriptFrames;
    // Touch ids it uses: 0 .. kFingers - 1.
    static constexpr int kFingers = 10;

    struct Stats {
        long taps = 0;       // fingers that went down and lifted on the same spot
        long aimedTaps = 0;  // of those, the ones aimed at a target
        long drags = 0;
        long backKeys = 0;
        long backgrounds = 0;
        long contextLosses = 0;
        int mostFingers = 0;  // most fingers down at once
        long leftDown = 0;    // fingers still down at the end, lifted or cancelled then
    };

    explicit Monkey(std::uint64_t seed);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Plays `frames` frames (stops early when the person quits). The last frame lifts or
    // cancels every finger still down and brings the app back to the foreground, so nothing is
    // left stuck for whoever plays next. False with the reason when the host fails a context loss.
    [[nodiscard]] bool play(DriverHost& host, InputDispatcher& input, long frames, std::string* error);
    const Stats& stats() const { return stats_; }

    // What it aims at on the running scene: the shown buttons of the scene and its overlay,
    // then the game player's hot spots.
    std::vector<Rect> targets() const;

private:
    struct Finger {
        int id = 0;
        Vec2 at, from, to;
        int moveFrames = 0;  // frames of the move from `from` to `to`
        int moved = 0;
        int hold = 0;  // frames to stay down after moving; -1 until the monkey ends
        bool tap = false;
        bool aimed = false;
    };

    [[nodiscard]] bool step(DriverHost& host, InputDispatcher& input, std::string* error);
    void moveFingers(InputDispatcher& input);
    // At most one in kContextLossGap frames; false when the host fails it.
    [[nodiscard]] bool loseContext(DriverHost& host, std::string* error);
    void releaseAll(DriverHost& host, InputDispatcher& input);
    // A point on a target (aimed) or anywhere in the window or a little outside it.
    Vec2 aim(bool* aimed);
    Vec2 anywhere();
    int freeId();
    void press(InputDispatcher& input, Vec2 at, bool aimed, Vec2 to, int moveFrames, int hold);
    void lift(InputDispatcher& input, const Finger& f, bool cancel);
    int pick(int lo, int hi);
    bool chance(int percent) { return pick(1, 100) <= percent; }

    std::uint64_t state_;
    std::unique_ptr<AutoPlayer> player_;
    std::vector<Finger> fingers_;
    int cooldown_ = 0;
    int backgroundLeft_ = 0;  // > 0 while the app is in the background
    long sinceContextLoss_ = 0;
    Stats stats_;
};

}  // namespace gb
