#pragma once

#include "engine/platform/PlatformBase.h"

namespace gb {

// No window, no real time: every frame advances the game by exactly one frame interval and
// nothing is drawn, unless every frame is to be rendered (to time real frames without a
// window). A screenshot renders that frame offscreen with the real renderer, whose context is
// made on first need.
class HeadlessPlatform final : public PlatformBase {
public:
    // The application is kept, not copied: it must outlive the platform.
    explicit HeadlessPlatform(Application& app);
    explicit HeadlessPlatform(Application&& app) = delete;
    ~HeadlessPlatform() override;

    void runFrame() override;
    [[nodiscard]] bool ensureOffscreen(std::string* error);
    // Each frame is then drawn offscreen and finished (glFinish stands for the swap).
    void setRenderEveryFrame(bool on) { renderEveryFrame_ = on; }

private:
    void drawAndCount(Clock::time_point start);
    bool renderEveryFrame_ = false;

protected:
    [[nodiscard]] bool ensureGl(std::string* error) override;
};

}  // namespace gb
