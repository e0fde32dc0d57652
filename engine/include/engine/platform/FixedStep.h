#pragma once

namespace gb {

// Turns the time between a screen's frames into whole game steps of a fixed length, so that
// the game keeps its timings whatever the screen's rate: the time is summed, whole steps are
// taken from the sum, and a frame runs at most a few of them, so that a page that was asleep
// does not race to catch up.
class FixedStep {
public:
    // `interval` seconds a step, at most `maxSteps` (one or more) a frame.
    FixedStep(double interval, int maxSteps);

    // The steps to run for a frame `elapsed` seconds after the one before. A screen's frames
    // come a little early or late: a sum short of a whole step by less than an eighth of one
    // takes the step and owes the rest, so a 60 Hz screen runs one step every frame rather than
    // none and then two. Time beyond the frame's last step is dropped.
    [[nodiscard]] int advance(double elapsed);
    // The next frame runs one step, whatever time has passed: the first frame, and the first
    // after the loop was held (the background, a script run in between).
    void restart();

    // The time summed and not yet run (negative while a step is owed).
    double pending() const { return pending_; }

private:
    double interval_;
    int maxSteps_;
    double pending_ = 0;
    bool restart_ = true;
};

}  // namespace gb
