#include "engine/driver/Monkey.h"

#include <algorithm>

#include "engine/driver/AutoPlayer.h"
#include "engine/driver/Driver.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace gb {

namespace {

// How far outside the window a stray finger may land.
constexpr float kMargin = 40.0f;
// A context loss rebuilds every texture: now and then, not every second.
constexpr long kContextLossGap = 600;

void collectButtons(const Node& node, std::vector<Rect>& out) {
    if (!node.isVisible()) return;
    if (dynamic_cast<const ImageButton*>(&node)) {
        const Rect box = node.getWorldBoundingBox();
        if (box.size.width > 0 && box.size.height > 0) out.push_back(box);
    }
    for (const auto& child : node.getChildren()) collectButtons(*child, out);
}

}  // namespace

Monkey::Monkey(std::uint64_t seed) : state_(seed) {
    AutoPlayer::Options options;
    options.seed = seed;
    player_ = AutoPlayer::make(options);
}

Monkey::~Monkey() = default;

int Monkey::pick(int lo, int hi) {
    // splitmix64: the same numbers on every standard library, unlike its distributions.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return lo + int(z % std::uint64_t(hi - lo + 1));
}

std::vector<Rect> Monkey::targets() const {
    std::vector<Rect> out;
    SceneManager& sm = SceneManager::instance();
    if (const Node* overlay = sm.getOverlay()) collectButtons(*overlay, out);
    if (const Scene* scene = sm.getRunningScene()) collectButtons(*scene, out);
    if (player_)
        for (const Rect& r : player_->hotSpots())
            if (r.size.width > 0 && r.size.height > 0) out.push_back(r);
    return out;
}

Vec2 Monkey::anywhere() {
    const Size win = SceneManager::instance().getWinSize();
    return {float(pick(int(-kMargin), int(win.width + kMargin))),
            float(pick(int(-kMargin), int(win.height + kMargin)))};
}

Vec2 Monkey::aim(bool* aimed) {
    *aimed = false;
    if (chance(75)) {
        std::vector<Rect> all = targets();
        // The player's hot spots are what moves a scene on; buttons are mostly Back and Home.
        std::vector<Rect> spots = player_ ? player_->hotSpots() : std::vector<Rect>();
        std::erase_if(spots, [](const Rect& r) { return r.size.width <= 0 || r.size.height <= 0; });
        if (!spots.empty() && chance(60)) all = std::move(spots);
        if (!all.empty()) {
            const Rect& r = all[std::size_t(pick(0, int(all.size()) - 1))];
            // Well inside the box, in steps of a hundredth of it.
            const float fx = 0.1f + 0.008f * float(pick(0, 100));
            const float fy = 0.1f + 0.008f * float(pick(0, 100));
            *aimed = true;
            return {r.origin.x + r.size.width * fx, r.origin.y + r.size.height * fy};
        }
    }
    return anywhere();
}

int Monkey::freeId() {
    std::vector<int> free;
    for (int id = 0; id < kFingers; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
            free.push_back(id);
    return free.empty() ? -1 : free[std::size_t(pick(0, int(free.size()) - 1))];
}

void Monkey::press(InputDispatcher& input, Vec2 at, bool aimed, Vec2 to, int moveFrames, int hold) {
    const int id = freeId();
    if (id < 0) return;
    Finger f;
    f.id = id;
    f.at = f.from = at;
    f.to = to;
    f.moveFrames = moveFrames;
    f.hold = hold;
    f.tap = moveFrames == 0 && hold >= 0;
    f.aimed = aimed;
    input.queueTouch(TouchPhase::Began, id, at);
    if (moveFrames > 0) ++stats_.drags;
    if (f.tap && hold == 0) {
        // Down and up in one frame, as the `tap` command does.
        lift(input, f, false);
        return;
    }
    fingers_.push_back(f);
    stats_.mostFingers = std::max(stats_.mostFingers, int(fingers_.size()));
}

void Monkey::lift(InputDispatcher& input, const Finger& f, bool cancel) {
    input.queueTouch(cancel ? TouchPhase::Cancelled : TouchPhase::Ended, f.id, f.at);
    if (f.tap && !cancel) {
        ++stats_.taps;
        if (f.aimed) ++stats_.aimedTaps;
    }
}

void Monkey::moveFingers(InputDispatcher& input) {
    for (std::size_t i = 0; i < fingers_.size();) {
        Finger& f = fingers_[i];
        if (f.moved < f.moveFrames) {
            ++f.moved;
            f.at = f.from + (f.to - f.from) * (float(f.moved) / float(f.moveFrames));
            input.queueTouch(TouchPhase::Moved, f.id, f.at);
            ++i;
            continue;
        }
        if (f.hold < 0 || f.hold-- > 0) {
            ++i;
            continue;
        }
        // Now and then the system takes a finger away instead of it lifting.
        lift(input, f, chance(5));
        fingers_.erase(fingers_.begin() + std::ptrdiff_t(i));
    }
}

bool Monkey::step(DriverHost& host, InputDispatcher& input, std::string* error) {
    ++sinceContextLoss_;
    if (backgroundLeft_ > 0) {
        // Away from the app nothing is touched; fingers go on where they were once back.
        if (--backgroundLeft_ == 0) host.enterForeground();
        return true;
    }
    moveFingers(input);
    if (cooldown_ > 0) {
        --cooldown_;
        return true;
    }
    cooldown_ = pick(0, 20);
    bool aimed = false;
    const int roll = pick(1, 100);
    if (roll <= 40) {
        const Vec2 at = aim(&aimed);
        // Most taps lift in the same frame; some rest a moment first.
        press(input, at, aimed, at, 0, chance(60) ? 0 : pick(1, 20));
    } else if (roll <= 60) {
        const Vec2 from = aim(&aimed);
        const Vec2 to =
            chance(50) ? aim(&aimed) : from + Vec2(float(pick(-200, 200)), float(pick(-200, 200)));
        press(input, from, false, to, pick(2, 60), pick(0, 10));
    } else if (roll <= 70) {
        // Several fingers at once, some sliding.
        const int n = pick(2, 4);
        for (int k = 0; k < n; ++k) {
            const Vec2 at = aim(&aimed);
            const bool slides = chance(30);
            const Vec2 to = slides ? at + Vec2(float(pick(-100, 100)), float(pick(-100, 100))) : at;
            press(input, at, aimed, to, slides ? pick(2, 30) : 0, pick(0, 40));
        }
    } else if (roll <= 74) {
        // A finger that rests on the screen until the monkey ends; a few at most.
        const long resting =
            std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.hold < 0; });
        if (resting < 2) {
            // Mostly off the buttons: a menu follows one finger, and one resting on it for good
            // would shut the monkey out of that menu for the rest of its run.
            Vec2 at = anywhere();
            if (chance(80)) {
                const std::vector<Rect> all = targets();
                auto onTarget = [&](Vec2 p) {
                    return std::any_of(all.begin(), all.end(),
                                       [&](const Rect& r) { return r.containsPoint(p); });
                };
                for (int tries = 0; tries < 4 && onTarget(at); ++tries) at = anywhere();
            }
            press(input, at, false, at, 0, -1);
        }
    } else if (roll <= 77) {
        // Rare enough that a run gets past the first scenes; now and then hammered, several
        // presses in one frame.
        for (int k = chance(80) ? 1 : pick(2, 3); k > 0; --k) {
            input.queueBack();
            ++stats_.backKeys;
        }
    } else if (roll <= 79) {
        host.enterBackground();
        backgroundLeft_ = pick(1, 120);
        ++stats_.backgrounds;
        // Away is where a phone most often takes the graphics context.
        if (chance(25) && !loseContext(host, error)) return false;
    } else if (roll <= 80) {
        if (!loseContext(host, error)) return false;
    } else {
        // Looking at the screen for a while.
        cooldown_ = pick(1, 90);
    }
    return true;
}

bool Monkey::loseContext(DriverHost& host, std::string* error) {
    if (sinceContextLoss_ < kContextLossGap) return true;
    sinceContextLoss_ = 0;
    ++stats_.contextLosses;
    std::string why;
    if (host.contextLoss(&why)) return true;
    if (error) *error = "context loss failed: " + (why.empty() ? std::string("no reason given") : why);
    return false;
}

void Monkey::releaseAll(DriverHost& host, InputDispatcher& input) {
    for (const Finger& f : fingers_) {
        lift(input, f, chance(50));
        ++stats_.leftDown;
    }
    fingers_.clear();
    if (backgroundLeft_ > 0) {
        backgroundLeft_ = 0;
        host.enterForeground();
    }
}

bool Monkey::play(DriverHost& host, InputDispatcher& input, long frames, std::string* error) {
    for (long i = 0; i < frames; ++i) {
        if (host.quitRequested()) return true;
        if (i + 1 == frames)
            releaseAll(host, input);
        else if (!step(host, input, error))
            return false;
        host.runFrame();
    }
    return true;
}

}  // namespace gb
