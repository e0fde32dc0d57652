#pragma once

// The desktop's answer to showExitDialogue: "Leave the game?" in the window, over the running
// game, as the scene manager's overlay. Yes ends the program through the window platform's
// normal quit; no, or the back key again, closes it. The game never stops beneath it.
class ExitDialogue {
public:
    static constexpr const char* kName = "ExitDialogue";

    // Puts it up; false (and nothing changes) when it is up already.
    static bool show();
    static bool isShown();
    static void close();
    // What yes does: asks for SDL_QUIT, which the window platform stops on.
    static void leave();
};
