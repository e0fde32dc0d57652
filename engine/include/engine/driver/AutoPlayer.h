#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace gb {

class InputDispatcher;

// A player of the game's own: it looks at the running scene the way the dump shows it and
// touches the screen like a child would. The engine runs it; the game supplies it.
class AutoPlayer {
public:
    struct Options {
        // 1 to 4 picks that car; 0 lets the seed choose.
        int car = 0;
        std::uint64_t seed = 0;
    };

    virtual ~AutoPlayer() = default;
    // Before each frame: queue the touches a finger would make now.
    virtual void beforeFrame(InputDispatcher& input) = 0;
    // What the player has achieved so far; any change counts as progress, so a player whose
    // text stays the same for a long time is stuck.
    virtual std::string progress() const = 0;
    // One whole play-through is over.
    virtual bool roundDone() const = 0;
    // World boxes of what the player would touch on the running scene besides its buttons
    // (the things a child drags or taps), so the monkey aims there too.
    virtual std::vector<Rect> hotSpots() const { return {}; }

    using Factory = std::function<std::unique_ptr<AutoPlayer>(const Options&)>;
    // The game registers its player; nothing is registered in an engine of its own.
    static void setFactory(Factory factory);
    static std::unique_ptr<AutoPlayer> make(const Options& options);
};

}  // namespace gb
