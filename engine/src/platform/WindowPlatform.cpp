/*
 * Runs the game in an SDL window: events become queued touches, back presses and background
 * changes, then a frame is updated, drawn and swapped. runFrame opens the window on first use and
 * drains the events before the scenes advance, so the update finds the input already queued.
 * Positions go from window units or fractions to drawable pixels, then through the view to design
 * coordinates. The view follows from the drawable size and the design size, so updateFrameSize has
 * to run whenever the window's size changes.
 */
#include "engine/platform/WindowPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/GlWindow.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/SceneManager.h"

namespace gb {

WindowPlatform::WindowPlatform(Application& app, WindowPlatformOptions options)
    : PlatformBase(app), options_(options) {
    setStats(options_.stats);
}

bool WindowPlatform::open(std::string* error) {
    if (window()) return true;
    GlWindowOptions o;
    o.width = int(options_.window.width);
    o.height = int(options_.window.height);
    o.fullscreen = options_.fullscreen;
    o.title = options_.title;
    if (!attachGl(GlWindow::create(o, error), error)) return false;
    updateFrameSize();
    return true;
}

bool WindowPlatform::ensureGl(std::string* error) { return open(error); }

GlRenderer::View WindowPlatform::view() const {
    return fitView(options_.fit, window()->drawableSize(), SceneManager::instance().getWinSize());
}

void WindowPlatform::updateFrameSize() {
    const Size px = window()->drawableSize();
    // A drawable without pixels leaves the last frame size in force instead of passing on an empty
    // one.
    if (px.width <= 0 || px.height <= 0) return;
    const GlRenderer::View v = view();
    // The scenes get the view's size, not the window's, so any bars round the view are left out.
    SceneManager::instance().setFrameSize({float(v.width), float(v.height)});
}

Vec2 WindowPlatform::windowToView(float x, float y) const {
    // Mouse coordinates are in window units; the view is in drawable pixels, y down from the
    // view's top edge.
    const Size win = window()->windowSize();
    const Size px = window()->drawableSize();
    // On a dense display a window 800 units wide may have 1600 pixels: sx is 2 and mouse x 100
    // becomes pixel 200. An empty window falls back to 1 rather than dividing by zero.
    const float sx = win.width > 0 ? px.width / win.width : 1.0f;
    const float sy = win.height > 0 ? px.height / win.height : 1.0f;
    return drawableToView({x * sx, y * sy});
}

Vec2 WindowPlatform::drawableToView(Vec2 px) const {
    // The gb:: is needed: inside the class the member of the same name hides the free function.
    return gb::drawableToView(view(), window()->drawableSize(), px);
}

void WindowPlatform::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(&e);
}

void WindowPlatform::handleEvent(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    SceneManager& sm = SceneManager::instance();
    InputDispatcher& input = sm.input();
    switch (e.type) {
        case SDL_QUIT:
            // Only a flag: the events still waiting and the rest of this frame are handled as
            // usual.
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // Losing the focus counts as background too. One user action can send several of
                // these events; enterBackground and enterForeground ignore a repeat, so the
                // application hears of each change once.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    enterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    enterForeground();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    updateFrameSize();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            // A key held down acts once; otherwise holding M would keep flipping the sound.
            if (e.key.repeat) break;
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                e.key.keysym.scancode == SDL_SCANCODE_AC_BACK || e.key.keysym.sym == SDLK_AC_BACK) {
                input.queueBack();
            } else if (e.key.keysym.sym == SDLK_m &&
                       (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0) {
                // A parent's first wish: the siren and the music loop as long as a scene runs.
                AudioEngine& audio = AudioEngine::instance();
                audio.setMuted(!audio.isMuted());
                // Read after the switch, so the badge shows the new state.
                showBadge(audio.isMuted() ? "desktop/sound off.png" : "desktop/sound on.png");
            } else if (e.key.keysym.sym == SDLK_F11 ||
                       (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                window()->toggleFullscreen();
                updateFrameSize();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events for the first finger; those come as fingers.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // Remembered so that motion without a press sends nothing, and a release whose press
            // was never seen ends no touch.
            mouseDown_ = true;
            ++touchesBegun_;
            // The mouse is touch 0; finger numbering restarts at 1, which keeps the two apart.
            input.queueTouch(TouchPhase::Began, 0,
                             sm.viewToDesign(windowToView(float(e.button.x), float(e.button.y))));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            input.queueTouch(TouchPhase::Moved, 0,
                             sm.viewToDesign(windowToView(float(e.motion.x), float(e.motion.y))));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            input.queueTouch(TouchPhase::Ended, 0,
                             sm.viewToDesign(windowToView(float(e.button.x), float(e.button.y))));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Mouse clicks may come back as a synthetic finger; the mouse is handled above.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // Finger places are fractions of the whole window.
            const Size px = window()->drawableSize();
            // A finger at 0.5 across 1600 pixels is at pixel 800, so the window-unit scaling in
            // windowToView is not needed here.
            const Vec2 at =
                sm.viewToDesign(drawableToView({e.tfinger.x * px.width, e.tfinger.y * px.height}));
            const std::int64_t key = std::int64_t(e.tfinger.fingerId);
            auto it = fingers_.find(key);
            if (e.type == SDL_FINGERDOWN) {
                // A second press of a finger already down would begin its touch twice.
                if (it != fingers_.end()) break;
                const int id = nextFinger_++;
                fingers_.emplace(key, id);
                ++touchesBegun_;
                input.queueTouch(TouchPhase::Began, id, at);
            } else if (it != fingers_.end()) {
                // Copied out first, because erasing the entry below invalidates the iterator.
                const int id = it->second;
                if (e.type == SDL_FINGERUP) {
                    fingers_.erase(it);
                    input.queueTouch(TouchPhase::Ended, id, at);
                    // Numbers start over only when no finger is left, so none is given out twice
                    // at once: with 1 and 2 down, lifting 1 makes the next finger 3.
                    if (fingers_.empty()) nextFinger_ = 1;
                } else {
                    input.queueTouch(TouchPhase::Moved, id, at);
                }
            }
            break;
        }
        default:
            break;
    }
}

void WindowPlatform::runFrame() {
    std::string error;
    if (!window() && !open(&error)) {
        if (options_.programName.empty())
            std::fprintf(stderr, "%s\n", error.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", options_.programName.c_str(), error.c_str());
        // Without a window there is nothing to run, so the failure is printed and the loop is
        // asked to end.
        quit_ = true;
        return;
    }
    const auto start = Clock::now();
    // Pumped in the background as well: the event that brings the game back arrives here, and
    // skipping it would leave the game paused.
    pumpEvents();
    SceneManager& sm = SceneManager::instance();
    // In the background nothing advances and there is nothing to show.
    if (inBackground() || !sm.frame()) return;
    const auto updated = Clock::now();
    drawFrame();
    const auto drawn = Clock::now();
    // Swapped after `drawn` is taken and before countFrame, so any wait for the display counts as
    // the frame's last part, not as drawing.
    window()->swap();
    // Reached only for frames that were shown, so a badge does not run out while the game is in
    // the background.
    ageBadge();
    countFrame(start, updated, drawn);
    releaseUnusedTextures();
}

}  // namespace gb
