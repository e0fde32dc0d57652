#pragma once

#include "engine/driver/Driver.h"

namespace gb {

class Application;

// No window, no real time: every frame advances the game by exactly one frame interval.
class HeadlessPlatform final : public DriverHost {
public:
    explicit HeadlessPlatform(Application& app) : app_(app) {}

    void runFrame() override;
    void enterBackground() override;
    void enterForeground() override;
    bool screenshot(const std::string& path, std::string* error) override;
    bool contextLoss(std::string* error) override;

    bool inBackground() const { return background_; }

private:
    Application& app_;
    bool background_ = false;
};

}  // namespace gb
