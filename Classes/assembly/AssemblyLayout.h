#pragma once

#include <array>
#include <span>

#include "engine/base/Math.h"

// What one car's assembly station is made of. Every car has the same kinds of steps; the
// tables say which steps exist and where everything goes.

// One fitting step: the part on the robot's arm, the touch square that starts it, and where
// the part ends up on the body of the step's view.
struct AssemblyStep {
    int n;
    const char* picture;
    gb::Vec2 onArm;
    // Centre of the 100 x 100 touch square, in scene points.
    gb::Vec2 target;
    float armAngle;
    gb::Vec2 fitted;
    int z;
};

struct AssemblyBody {
    const char* picture;
    gb::Vec2 at;
};

// The pictures each tray offers and gives, as "%d" patterns.
struct AssemblyChoices {
    const char* tyreIcons;
    const char* tyrePicture;
    const char* backBumperIcons;
    const char* backBumperPicture;
    const char* roofLightIcons;
    const char* roofLightPicture;
    float roofLightContentFactor;
    const char* frontBumperIcons;
    const char* frontBumperPicture;
};

struct AssemblyLayout {
    AssemblyBody sideBody, backBody, frontBody;
    // The steps in the order they are played: the side run, the back run, then the front
    // bumper and the rest of the front run.
    std::span<const AssemblyStep> side, back, frontBumper, front;
    AssemblyChoices choices;
    // Where the front bumper moves once its design is chosen; only car 2 moves it.
    bool movesFrontBumper;
    gb::Vec2 frontBumperAfterChoice;
};

// The steps whose end opens a tray, or changes the view; the same in every car.
namespace step {
constexpr int kFirstWheel = 9;
constexpr int kSecondWheel = 10;
constexpr int kBackBumper = 15;
constexpr int kRoofLight = 17;
constexpr int kFrontBumper = 19;
}  // namespace step

extern const AssemblyLayout kCar1Assembly;
extern const AssemblyLayout kCar2Assembly;
extern const AssemblyLayout kCar3Assembly;
extern const AssemblyLayout kCar4Assembly;
