#pragma once

#include "engine/platform/Application.h"

// Runs the demonstration scene until the game's own scenes land.
class DemoApp final : public gb::Application {
public:
    bool onLaunched() override;
    void onEnteredBackground() override;
    void onWillEnterForeground() override;
};
