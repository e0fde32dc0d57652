#pragma once

#include "engine/platform/PlatformBase.h"

namespace gb {

// No window, no real time: every frame advances the game by exactly one frame interval and
// nothing is drawn. A screenshot renders that frame offscreen with the real renderer, whose
// context is made on first need.
class HeadlessPlatform final : public PlatformBase {
public:
    // The application is kept, not copied: it must outlive the platform.
    explicit HeadlessPlatform(Application& app);
    explicit HeadlessPlatform(Application&& app) = delete;
    ~HeadlessPlatform() override;

    void runFrame() override;
    [[nodiscard]] bool ensureOffscreen(std::string* error);

protected:
    [[nodiscard]] bool ensureGl(std::string* error) override;
};

}  // namespace gb
