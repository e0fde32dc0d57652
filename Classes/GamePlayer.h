#pragma once

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/driver/AutoPlayer.h"
#include "engine/input/Touch.h"

namespace gb {
class Node;
}

// The game playing itself: it reads the running scene by the names the dump shows (which
// nodes are shown, where they stand, whether they still move) and touches the screen there,
// like a child, with a short pause between touches. It never calls into a scene, so it finds
// what a child would find. Its choices come from its own seed, so the game's random source
// runs as it would with a person playing.
class GamePlayer final : public gb::AutoPlayer {
public:
    explicit GamePlayer(const Options& options);

    void beforeFrame(gb::InputDispatcher& input) override;
    std::string progress() const override;
    bool roundDone() const override { return done_; }
    std::vector<gb::Rect> hotSpots() const override;

    // Makes the game's player the one the driver's autoplay runs.
    static void install();

private:
    struct Event {
        gb::TouchPhase phase;
        gb::Vec2 at;
    };
    void decide(const std::string& scene);
    void playSelection();
    void playScratches();
    void playAssembly();
    void playEngine();
    void playPaint();
    void playFinale();

    void tap(gb::Vec2 at);
    void drag(gb::Vec2 from, gb::Vec2 to, int frames);
    // Taps the node's middle when it is shown (and enabled, for a button); false otherwise.
    bool tapIfShown(const char* name);
    // Taps one of the choices named `items[1]` .. `items[10]` that stands inside the list's
    // viewport; returns its number, 0 when none is in view.
    int tapChoice(const char* list, const char* items);
    int pick(int lo, int hi);
    void pause();
    void note(const std::string& what, int value);

    std::mt19937_64 random_;
    int car_;
    // Frames to wait before the next touch.
    int wait_ = 0;
    // Touch events still to deliver, one frame's worth at a time.
    std::deque<std::vector<Event>> queued_;
    std::string scene_;
    int sceneFrames_ = 0;
    bool sawFinale_ = false;
    bool done_ = false;
    bool engineStarted_ = false;
    int stickersPicked_ = 0;
};
