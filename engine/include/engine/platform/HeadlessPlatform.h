#pragma once

#include "engine/platform/PlatformBase.h"

namespace gb {

// No window, no real time: every frame advances the game by exactly one frame interval and
// nothing is drawn. A screenshot renders that frame offscreen with the real renderer, whose
// context is made on first need.
class HeadlessPlatform final : public PlatformBase {
public:
    explicit HeadlessPlatform(Application& app);
    ~HeadlessPlatform() override;

    void runFrame() override;
    bool ensureOffscreen(std::string* error);

protected:
    bool ensureGl(std::string* error) override;
};

}  // namespace gb
