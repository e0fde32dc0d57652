#pragma once

#include <memory>
#include <string>

#include "engine/base/Math.h"

namespace gb {

struct GlWindowOptions {
    int width = 960;
    int height = 640;
    // No display needed: SDL's offscreen video driver with a real GL ES context.
    bool offscreen = false;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    std::string title;
};

// An SDL2 window (or offscreen surface) with a current OpenGL ES 2.0 context.
class GlWindow {
public:
    // Offscreen also when there is no display to open a window on.
    [[nodiscard]] static std::unique_ptr<GlWindow> create(const GlWindowOptions& options, std::string* error);
    // Whether a window can be shown here (a display is named in the environment).
    static bool displayAvailable();
    // Virtual, as the two calls PlatformBase makes are: it holds a window, and so links only
    // through these where no SDL window is built (a page's canvas).
    virtual ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Drawable size in pixels (larger than the window on high-density displays).
    virtual Size drawableSize() const;
    // Window size in the units of mouse coordinates.
    Size windowSize() const;
    bool isOffscreen() const { return offscreen_; }
    bool hasVsync() const { return vsync_; }
    unsigned windowId() const;

    void swap();
    // Makes this window's context current again (after another context was used).
    void makeCurrent();
    void toggleFullscreen();
    bool isFullscreen() const;
    // Drops the GL context and makes a new one, as when the system takes it away.
    [[nodiscard]] virtual bool recreateContext(std::string* error);

private:
    GlWindow() = default;
    bool makeContext(std::string* error);

    void* window_ = nullptr;  // SDL_Window
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool vsync_ = false;
    bool wantVsync_ = true;
};

}  // namespace gb
