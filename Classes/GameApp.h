#pragma once

#include "engine/platform/Application.h"

// The application object the platform calls: it sets up the view and runs the main menu.
class GameApp final : public gb::Application {
public:
    bool onLaunched() override;
    void onEnteredBackground() override;
    void onWillEnterForeground() override;

    // Makes the scene classes known by name (the scene flow builds through this, scripts
    // `goto` them) and the progress values settable by their qualified names.
    static void registerGame();
};
