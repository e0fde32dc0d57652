/*
 * Opens an SDL window with an OpenGL ES 2.0 context, or a hidden one on SDL's offscreen driver
 * when asked to or when no display is set. create() starts SDL video if it is not yet running,
 * then makes the window and lastly the context. The context can be replaced later while the window
 * stays. Failures come back as null or false, with a message if the caller passed a place for one.
 */
#include "engine/platform/GlWindow.h"

#include <SDL.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

namespace gb {

namespace {

SDL_Window* sdl(void* w) { return static_cast<SDL_Window*>(w); }

// Under the leak checker only: the GL driver is unloaded at exit with its one-time allocations
// still held, which then look like leaks of ours. Kept mapped, they stay reachable.
void keepGlDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    // The results are ignored: a library that is not installed is just not pinned.
    for (const char* lib : {"libEGL_mesa.so.0", "libglapi.so.0", "libgallium_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
#endif
}

// A variable set to an empty string counts as unset.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

bool GlWindow::displayAvailable() { return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY"); }

std::unique_ptr<GlWindow> GlWindow::create(const GlWindowOptions& o, std::string* error) {
    const bool offscreen = o.offscreen || !displayAvailable();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        keepGlDriverLoaded();
        // The video driver is chosen once per process, when video starts.
        if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // GL ES through EGL on X11 as well, the same path as on a phone.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        // Like the other hints here, it has to be in place before video starts.
        SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (error) *error = std::string("cannot start video: ") + SDL_GetError();
            return nullptr;
        }
    }
    std::unique_ptr<GlWindow> w(new GlWindow());
    // Asks which driver is really running: if video was already started, o.offscreen had no say in
    // the choice.
    w->offscreen_ = std::string(SDL_GetCurrentVideoDriver()) == "offscreen";
    w->wantVsync_ = o.vsync;

    // SDL reads these attributes when it creates the window and the context, so they come before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (w->offscreen_) {
        // Nothing is shown offscreen, so the resizable and fullscreen options are not applied.
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                  o.height, flags);
    if (!w->window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Returning null destroys w, and its destructor closes the window that was already opened.
    if (!w->makeContext(error)) return nullptr;
    return w;
}

bool GlWindow::makeContext(std::string* error) {
    context_ = SDL_GL_CreateContext(sdl(window_));
    if (!context_) {
        if (error) *error = std::string("cannot create an OpenGL ES 2.0 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(sdl(window_), context_);
    // The swap interval applies to the current context, so this follows MakeCurrent. vsync_
    // records what was obtained, not what was wanted: it stays false offscreen or when the driver
    // refuses.
    vsync_ = wantVsync_ && !offscreen_ && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);
    return true;
}

// The context goes before the window it was created for.
GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(sdl(window_));
}

// In pixels, which can exceed windowSize() on a high-density display because the window allows
// high DPI.
Size GlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl(window_), &w, &h);
    return {float(w), float(h)};
}

Size GlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl(window_), &w, &h);
    return {float(w), float(h)};
}

unsigned GlWindow::windowId() const { return SDL_GetWindowID(sdl(window_)); }

void GlWindow::swap() { SDL_GL_SwapWindow(sdl(window_)); }

void GlWindow::makeCurrent() { SDL_GL_MakeCurrent(sdl(window_), context_); }

bool GlWindow::isFullscreen() const {
    // SDL's desktop fullscreen flag contains the plain fullscreen bit, so this test is true for
    // either mode.
    return (SDL_GetWindowFlags(sdl(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GlWindow::toggleFullscreen() {
    if (offscreen_) return;
    SDL_SetWindowFullscreen(sdl(window_), isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Textures, buffers and programs of the old context are gone afterwards and must be created again.
// The window is kept, and vsync is set up anew by makeContext.
bool GlWindow::recreateContext(std::string* error) {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    // Cleared first, so that if makeContext fails the destructor does not delete the old context a
    // second time.
    context_ = nullptr;
    return makeContext(error);
}

}  // namespace gb
