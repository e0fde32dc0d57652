#pragma once

#include <string>

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace gbtest {

// A finger taps the grown-ups' gate's key for `digit`, and the frame that takes it runs.
inline void pressGateKey(int digit) {
    gb::SceneManager& sm = gb::SceneManager::instance();
    const gb::Rect r = sm.getOverlay()->findByName("key " + std::to_string(digit))->getWorldBoundingBox();
    const gb::Vec2 at{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    sm.input().queueTouch(gb::TouchPhase::Began, 0, at);
    sm.input().queueTouch(gb::TouchPhase::Ended, 0, at);
    sm.frame();
}

}  // namespace gbtest
