#pragma once

#include <vector>

#include "engine/base/Math.h"

namespace gb {

// One finger, in design points.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;

    Vec2 getLocation() const { return location; }
};

using TouchSet = std::vector<Touch>;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One piece of queued input: a touch event of one finger, or the back key.
struct InputEvent {
    enum class Kind { Touch, Back } kind;
    TouchPhase phase;
    int id;
    Vec2 point;
};

}  // namespace gb
