#pragma once

#include <string>
#include <vector>

#include "engine/base/Json.h"

namespace gb {

class Node;
class ScriptedHost;

// The longest one command may run: ten hours of frames at 60 fps. No real script comes near
// it; a typo of a few extra digits would otherwise hang a test run for days.
inline constexpr long kMaxScriptFrames = 10L * 60 * 60 * 60;
inline constexpr double kMaxScriptSeconds = double(kMaxScriptFrames) / 60.0;

// Checks a script word that counts frames (frames N, monkey FRAMES): empty and the count in
// `frames` when it is a whole number from 0 to kMaxScriptFrames, else what is wrong, to follow
// the command's name ("needs a whole number of 0 or more, not 'x'").
[[nodiscard]] std::string checkScriptFrames(const std::string& word, long& frames);
// The same for a word that gives seconds (wait S, drag's S): a finite number from 0 to
// kMaxScriptSeconds.
[[nodiscard]] std::string checkScriptSeconds(const std::string& word, double& seconds);

// What the driver needs from the platform it runs on.
class DriverHost {
public:
    virtual ~DriverHost() = default;
    // One frame: exactly 1/60 s headless, paced in real time with a window.
    virtual void runFrame() = 0;
    // The application loses / regains the foreground.
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    [[nodiscard]] virtual bool screenshot(const std::string& path, std::string* error) = 0;
    [[nodiscard]] virtual bool contextLoss(std::string* error) = 0;
    // The person closed the window.
    virtual bool quitRequested() const { return false; }
};

// Runs a scenario script (see the README) against the running game.
class Driver {
public:
    // Both are kept, not copied: every command goes to them, so they must outlive the driver.
    // Without a scripted host the host commands are refused.
    Driver(DriverHost& host, ScriptedHost* scriptedHost);
    Driver(DriverHost&& host, ScriptedHost* scriptedHost) = delete;

    [[nodiscard]] bool loadFile(const std::string& path, std::string* error);  // "-" is standard input
    [[nodiscard]] bool loadText(const std::string& text, std::string* error);
    // Runs every command; false with "line N: ..." on the first one that cannot be carried
    // out or the first failed expect.
    [[nodiscard]] bool run(std::string* error);

    // The scene graph and progress values as the dump command writes them.
    static Json dumpState();
    static Json dumpNode(const Node& node);
    // First node named `name`, depth first in drawing order.
    static Node* findNode(const std::string& name);

private:
    struct Command {
        int line;
        std::vector<std::string> words;
    };
    bool execute(const Command& c, std::string* error);
    // The game's own player plays until the scene is running, or one round without one.
    bool autoplay(const std::vector<std::string>& words, std::string* error);
    void frames(long n);

    DriverHost& host_;
    ScriptedHost* scripted_;
    std::vector<Command> commands_;
    bool quit_ = false;
};

}  // namespace gb
