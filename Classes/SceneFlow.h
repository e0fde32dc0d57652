#pragma once

#include <span>
#include <string>

// Every scene change of the game in one table: from which scene, on what, to where and how.
// What a scene does on the way (sounds, progress values) stays in its own handler.
class SceneFlow {
public:
    enum class Trigger { Launch, PlayButton, LoadingDone, CraneDone, NextButton, BackButton, HomeButton };

    struct Change {
        const char* from;  // "" for the start
        Trigger trigger;
        // The value that picks among rows of the same trigger (LoadingScene::sceneNum,
        // SelectionScene::carSelected); 0 when there is one row.
        int when;
        const char* to;
        // Seconds of the fade through black; 0 replaces at once.
        double fade;
    };

    static std::span<const Change> table();
    // nullptr when no row matches.
    static const Change* find(const std::string& from, Trigger trigger, int when = 0);

    // Asks the scene manager for the change. A destination that cannot be built (no scene of
    // that name is registered) leaves the running scene as it is and says so in one log line.
    static bool go(const std::string& from, Trigger trigger, int when = 0);
    // Runs the first scene.
    static bool start();
};
