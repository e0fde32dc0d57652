#pragma once

#include <array>
#include <vector>

#include "AssemblyLayout.h"
#include "GameLayer.h"
#include "Tray.h"

namespace gb {
class ImageButton;
class ScrollView;
class Sprite;
}  // namespace gb

// The assembly station every car plays: a robot on a rail brings one part at a time on its
// swinging arm; touching the spot the hand points at fits the part to the body of the current
// view (side, back, front), and four trays let the child pick the tyres, both bumpers and the
// roof light. A car's station is this with the car's layout table and its own progress values.
class AssemblyStation : public GameLayer {
public:
    // Steps are numbered 2 to 23 as in the game; the arrays are indexed by step number.
    static constexpr int kSteps = 24;
    enum TrayKind { Tyres, BackBumper, RoofLight, FrontBumper, kTrayKinds };

    // Where the station's picks are kept: the scene class's own static values.
    struct Picks {
        int* tyres;
        int* backBumper;
        int* roofLight;
        int* frontBumper;
    };

    bool init() override;
    void onTouchesBegan(const gb::TouchSet& touches) override;

    void menuNextBack(gb::ImageButton* sender);
    // Open a tray: the end of steps 10, 15, 17 and 19.
    void TyresScroll();
    void BumperScroll();
    void RoterScroll();
    void Bumper1Scroll();
    // The robot is home again.
    void ClickFalse();
    // Side to back view, and back to front view, a second after the tyre and roof-light picks.
    void BackStart();
    void FrontStart();

    gb::Sprite* background = nullptr;
    gb::Sprite* grill = nullptr;
    gb::Sprite* viewBoard = nullptr;
    gb::Sprite* boardGlow = nullptr;
    gb::Sprite* sideLabel = nullptr;
    gb::Sprite* backLabel = nullptr;
    gb::Sprite* frontLabel = nullptr;
    gb::Sprite* stand = nullptr;
    gb::Sprite* standBase = nullptr;
    gb::Sprite* standPiece1 = nullptr;
    gb::Sprite* standPiece2 = nullptr;
    gb::Sprite* standPiece3 = nullptr;
    gb::Sprite* standPiece4 = nullptr;
    gb::Sprite* robot = nullptr;
    gb::Sprite* robotArm = nullptr;
    gb::Sprite* sideBody = nullptr;
    gb::Sprite* backBody = nullptr;
    gb::Sprite* frontBody = nullptr;
    // By step number; null for the steps the car does not have.
    std::array<gb::Sprite*, kSteps> parts{};
    std::array<gb::Sprite*, kSteps> targets{};
    gb::Sprite* hintHand = nullptr;
    gb::ImageButton* nextButton = nullptr;
    gb::ImageButton* backButton = nullptr;
    gb::Sprite* trayFrame = nullptr;
    gb::ScrollView* tyreTray = nullptr;
    gb::ScrollView* backBumperTray = nullptr;
    gb::ScrollView* roofLightTray = nullptr;
    gb::ScrollView* frontBumperTray = nullptr;
    // By tray kind: the ten choices in order.
    std::array<Tray, kTrayKinds> trays{};
    bool robotBusy = false;
    std::array<bool, kSteps> targetTapped{};
    std::array<bool, kSteps> stepDone{};

protected:
    AssemblyStation(const AssemblyLayout& layout, const char* sceneName, Picks picks)
        : layout_(layout), sceneName_(sceneName), picks_(picks) {}

private:
    void buildStation();
    void buildParts();
    void buildTrays();

    // The three kinds of step of a fitting: the touch that starts it, the part snapping onto
    // the body when the arm is down, and the next part brought while the robot comes back.
    void startFitting(const AssemblyStep& step);
    void placePart(const AssemblyStep& step);
    void bringPart(int n);
    // What follows a fitted part once the robot is off screen.
    void followUp(int n);
    void openTray(TrayKind kind);
    void choose(TrayKind kind, int choice);

    // The step played after step n; 0 after the last.
    int nextStep(int n) const;
    const AssemblyStep* find(int n) const;
    gb::Sprite* bodyOf(int n) const;

    const AssemblyLayout& layout_;
    const char* sceneName_;
    Picks picks_;
    // The car's steps in the order they are played.
    std::vector<const AssemblyStep*> steps_;
};
