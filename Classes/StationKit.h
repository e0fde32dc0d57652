#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/action/Action.h"
#include "engine/base/Math.h"
#include "engine/scene/Menu.h"

namespace gb {
class Node;
class Sprite;
}  // namespace gb

// What the scenes build with: placing, buttons in menus, the Next and Back pair, the looping
// motions, and the game's sounds by name.
namespace kit {

namespace sound {
constexpr const char* kMusic = "Sounds/bg.mp3";
constexpr const char* kPop = "Sounds/bubble_pop-01.mp3";
constexpr const char* kCarPop = "Sounds/bubble_pop-03.mp3";
constexpr const char* kHomePop = "Sounds/bubble_pop.mp3";
constexpr const char* kButton = "Sounds/button_press.mp3";
constexpr const char* kRepairStart = "CarSounds/button_press.mp3";
constexpr const char* kClick = "Sounds/click.mp3";
constexpr const char* kFireworks = "Sounds/bigstars.mp3";
constexpr const char* kSiren = "Sounds/siren.mp3";
constexpr const char* kMachine = "Sounds/machine.mp3";
constexpr const char* kBoat = "boat.mp3";
constexpr const char* kWelding = "welding.mp3";
constexpr const char* kPour = "water.mp3";
constexpr const char* kEngine = "engineSound.mp3";
}  // namespace sound

// An asset path from a pattern such as "cars/car %d/tyres/%d.png": each "%d" in turn takes
// the next number. Plain text replacement, so a path can never act as a format.
std::string numbered(const std::string& pattern, std::initializer_list<int> numbers);

// A sprite of `path` at `at`, added to `parent`, which owns it; the pointer lives as long.
gb::Sprite* place(gb::Node& parent, const std::string& path, gb::Vec2 at, int z, const std::string& name);

// A menu at the origin, so its items are placed in the parent's coordinates.
gb::Menu* addMenu(gb::Node& parent, int z, const std::string& name);
// A button whose normal and selected pictures are the same.
gb::ImageButton* addButton(gb::Menu& menu, const std::string& path, gb::Vec2 at, const std::string& name,
                           gb::ButtonCallback callback);

// Every station's pair at the top corners: Next on the right, hidden until the work is
// done, Back on the left.
struct NextBack {
    gb::ImageButton* next;
    gb::ImageButton* back;
};
NextBack addNextBack(gb::Menu& menu, float y, const gb::ButtonCallback& callback);
// The pair where a station has its own places and Back picture.
NextBack addNextBack(gb::Menu& menu, gb::Vec2 nextAt, gb::Vec2 backAt, const std::string& backPicture,
                     const gb::ButtonCallback& callback);

// Scale to `a`, then to `b`, `half` seconds each, for ever.
gb::ActionPtr pulse(double half, float a, float b);
// Rotate to `a`, then to `b`, `half` seconds each, for ever.
gb::ActionPtr rock(double half, float a, float b);
// One turn clockwise as two half turns of `half` seconds each, for ever.
gb::ActionPtr spin(double half);
// `degrees` clockwise every `seconds`, for ever.
gb::ActionPtr turn(double seconds, float degrees);
// Fade out over `out`, back in over `in`, for ever.
gb::ActionPtr blink(double out, double in);
// `first`, wait, `second`, wait, for ever: the two frames of a flashing light.
gb::ActionPtr alternate(std::function<void()> first, double firstFor, std::function<void()> second,
                        double secondFor);

}  // namespace kit
