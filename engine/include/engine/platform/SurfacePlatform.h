#pragma once

#include <string>

#include "engine/input/Touch.h"
#include "engine/platform/PlatformBase.h"

namespace gb {

// The platform of a view whose GL context belongs to someone else (a phone's GL view, a test's
// offscreen context): it draws into whatever context is current when it is called, and the
// owner shows the frame. Every call comes on the owner's GL thread.
class SurfacePlatform final : public PlatformBase {
public:
    // The application is kept, not copied: it must outlive the platform.
    explicit SurfacePlatform(Application& app);
    explicit SurfacePlatform(Application&& app) = delete;
    ~SurfacePlatform() override;

    // A context has been made current for the surface. The first one launches the application;
    // a later one means the one before has gone with every object in it, so they are all made
    // again from their sources (render targets from what they held when the game last went to
    // the background) and the game is told it is in front, without launching it again.
    [[nodiscard]] bool surfaceCreated(std::string* error);
    // The surface's size in pixels.
    void surfaceChanged(int width, int height);
    bool launched() const { return launched_; }

    // One frame of exactly one frame interval, drawn into the current context; nothing in the
    // background.
    void runFrame() override;
    // A pointer in surface pixels from the top-left corner; its id is the game's touch id.
    void touch(TouchPhase phase, int id, float x, float y);
    void backKey();

    // Render targets are read back first: the owner may give up the context once the game is
    // in the background, and a dead context cannot be read.
    void enterBackground() override;
    // Refused: only the owner can take the context away (a new surfaceCreated follows).
    [[nodiscard]] bool contextLoss(std::string* error) override;

protected:
    [[nodiscard]] bool ensureGl(std::string* error) override;
    Size drawableSize() const override { return size_; }

private:
    Size size_;
    bool launched_ = false;
};

}  // namespace gb
