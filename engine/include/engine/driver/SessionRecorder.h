#pragma once

#include <string>
#include <vector>

#include "engine/input/Touch.h"

namespace gb {

// Writes what the game receives as a driver script that brings a headless run to the same
// state: each frame's touches (every finger by its id) and back keys before the frame that
// delivers them, `frames N` for the game frames in between (a frame that does not run, as
// in the background, is not counted), and what changed the game between frames
// (background, foreground, a lost context, a script's set, goto and host lines).
// The file is a whole script at every moment: it always ends with the frames begun so far,
// so a crash or a kill leaves one that replays up to the frame it stopped in.
class SessionRecorder {
public:
    // Starts a new file at `path`, `header` first as comment lines; false with the reason.
    [[nodiscard]] static bool open(const std::string& path, const std::vector<std::string>& header,
                                   std::string* error);
    // Ends the file with the frames run and a comment saying the session ended there.
    static void close();
    static bool active();

    // A frame starts and delivers `input` (possibly nothing), in this order.
    static void frameStarts(const std::vector<InputEvent>& input);
    // Something that changed the game between frames, as the words of a script line.
    static void command(const std::vector<std::string>& words);

    // A coordinate as written: the shortest decimal that the driver reads back as this float.
    static std::string coordinate(float v);
    // A script word, in double quotes when it holds a blank or '#'; empty when no script
    // word can hold it (a double quote or a control character).
    static std::string scriptWord(const std::string& word);
};

}  // namespace gb
