#pragma once

namespace gb {

// The platform calls the application when launching has finished and when it goes to the
// background or comes back.
class Application {
public:
    virtual ~Application() = default;
    // false when the game cannot start.
    [[nodiscard]] virtual bool onLaunched() = 0;
    virtual void onEnteredBackground() = 0;
    virtual void onWillEnterForeground() = 0;
};

}  // namespace gb
