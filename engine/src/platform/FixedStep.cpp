#include "engine/platform/FixedStep.h"

#include <algorithm>
#include <cmath>

namespace gb {

FixedStep::FixedStep(double interval, int maxSteps) : interval_(interval), maxSteps_(std::max(1, maxSteps)) {}

int FixedStep::advance(double elapsed) {
    if (restart_) {
        restart_ = false;
        pending_ = 0;
        return 1;
    }
    // A clock that went back, or a NaN from one, brings no time.
    if (!(elapsed > 0)) elapsed = 0;
    pending_ += elapsed;
    const double slack = interval_ / 8;
    const double whole = std::floor((pending_ + slack) / interval_);
    if (whole > double(maxSteps_)) {
        pending_ = 0;
        return maxSteps_;
    }
    const int steps = int(whole);
    pending_ -= steps * interval_;
    return steps;
}

void FixedStep::restart() { restart_ = true; }

}  // namespace gb
