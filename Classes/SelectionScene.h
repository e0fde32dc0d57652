#pragma once

#include "GameScene.h"
#include "engine/base/Math.h"

namespace gb {
class ImageButton;
class Sprite;
}  // namespace gb

// The car selection: drifting scenery, four car buttons, and after a pick a fixed 17 s crane
// sequence that carries the chosen car off to the scratch repair station.
class SelectionScene : public GameScene<SelectionScene> {
public:
    static constexpr const char* className = "SelectionScene";
    // The car picked, 1 to 4.
    static inline int carSelected = 1;

    bool init() override;

    void menucarSelection(gb::ImageButton* sender);
    void menuNextBack(gb::ImageButton* sender);
    void ButtonSetEnable();
    void machineAnimation();
    void stopWheel();
    void hook2();
    void NextScene();

    gb::Sprite* background = nullptr;
    gb::Sprite* sky = nullptr;
    gb::Sprite* skyItem1 = nullptr;
    gb::Sprite* skyItem2 = nullptr;
    gb::Sprite* skyItem3 = nullptr;
    gb::Sprite* crane = nullptr;
    gb::Sprite* craneWheel1 = nullptr;
    gb::Sprite* craneWheel2 = nullptr;
    gb::Sprite* craneHook = nullptr;
    gb::Sprite* train = nullptr;
    gb::Sprite* boat = nullptr;
    gb::Sprite* selectTitle = nullptr;
    gb::ImageButton* arrowButtonRight = nullptr;
    gb::ImageButton* arrowButtonLeft = nullptr;
    gb::ImageButton* carButton1 = nullptr;
    gb::ImageButton* carButton2 = nullptr;
    gb::ImageButton* carButton3 = nullptr;
    gb::ImageButton* carButton4 = nullptr;

private:
    void startCrane(gb::Vec2 stop, gb::Vec2 end);
};
