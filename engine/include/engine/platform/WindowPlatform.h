#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Math.h"
#include "engine/platform/Fit.h"
#include "engine/platform/PlatformBase.h"

namespace gb {

struct WindowPlatformOptions {
    Size window{960, 640};
    Fit fit = Fit::Exact;
    bool fullscreen = false;
    // Prints frame rate, draw calls and frame time percentiles once a second (FrameStats).
    bool stats = false;
    std::string title;
    // Starts the messages the platform prints, as the program's own do ("name: ...").
    std::string programName;
};

// A real window (offscreen when there is no display): events become touches, the back key,
// resizes and the lifecycle; every frame is drawn and shown.
class WindowPlatform final : public PlatformBase {
public:
    // The application is kept, not copied: it must outlive the platform.
    WindowPlatform(Application& app, WindowPlatformOptions options);
    WindowPlatform(Application&& app, WindowPlatformOptions options) = delete;

    // Opens the window; the frame size becomes its drawable size.
    [[nodiscard]] bool open(std::string* error);
    void runFrame() override;
    bool quitRequested() const override { return quit_; }
    // Fingers (and mouse presses) a person has put down on the window so far.
    std::uint64_t touchesBegun() const { return touchesBegun_; }

protected:
    [[nodiscard]] bool ensureGl(std::string* error) override;
    GlRenderer::View view() const override;

private:
    // Takes every waiting SDL event (tests push theirs with SDL_PushEvent).
    void pumpEvents();
    void handleEvent(const void* sdlEvent);
    void updateFrameSize();
    Vec2 windowToView(float x, float y) const;
    Vec2 drawableToView(Vec2 drawablePixels) const;

    WindowPlatformOptions options_;
    bool quit_ = false;
    bool mouseDown_ = false;
    // SDL finger ids to small touch ids; the mouse is touch 0.
    std::unordered_map<std::int64_t, int> fingers_;
    int nextFinger_ = 1;
    std::uint64_t touchesBegun_ = 0;
};

}  // namespace gb
