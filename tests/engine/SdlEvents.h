#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

// SDL events as a window gets them, pushed for a window platform's next frame.
namespace gbtest {

inline void pushEvent(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// A left-button press, release or motion at window units; `which` SDL_TOUCH_MOUSEID for the
// mouse events a touch screen also sends.
inline void pushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    pushEvent(e);
}

// A touch-screen finger at fractions of the window, from the top-left.
inline void pushFinger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    pushEvent(e);
}

inline void pushKey(SDL_Keycode sym, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    pushEvent(e);
}

inline void pushWindowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    pushEvent(e);
}

}  // namespace gbtest
