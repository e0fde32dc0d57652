#pragma once

#include "GameScene.h"

namespace gb {
class ImageButton;
class Sprite;
}  // namespace gb

// The finale drive: the finished car in front of a street strip that scrolls behind it, a
// helicopter crossing the sky and the siren looping until Home.
class EndScene : public GameScene<EndScene> {
public:
    static constexpr const char* className = "EndScene";

    bool init() override;
    // The frame time is ignored: the strip moves a fixed step a frame.
    void update(float dt) override;

    void RunParalaxing();
    void menuNextBack(gb::ImageButton* sender);
    void routerAnimation1();
    void routerAnimation2();
    void heliAnimation1();
    void heliAnimation2();
    void arrowanimation1();
    void arrowanimation2();

    gb::Sprite* scenery = nullptr;
    gb::Sprite* sceneryCopy = nullptr;
    gb::Sprite* sky = nullptr;
    gb::Sprite* skyCopy = nullptr;
    gb::Sprite* star = nullptr;
    gb::Sprite* starCopy = nullptr;
    gb::Sprite* cafeArrow = nullptr;
    gb::Sprite* cafeArrowCopy = nullptr;
    gb::Sprite* cafe01 = nullptr;
    gb::Sprite* cafe01Copy = nullptr;
    gb::Sprite* cafe02 = nullptr;
    gb::Sprite* cafe02Copy = nullptr;
    gb::Sprite* cafe3 = nullptr;
    gb::Sprite* cafe3Copy = nullptr;
    gb::Sprite* sceneryItem1 = nullptr;
    gb::Sprite* sceneryItem1Copy = nullptr;
    gb::Sprite* sceneryItem2 = nullptr;
    gb::Sprite* sceneryItem2Copy = nullptr;
    gb::Sprite* sceneryItem4 = nullptr;
    gb::Sprite* sceneryItem4Copy = nullptr;
    gb::Sprite* paintedCar = nullptr;
    gb::Sprite* wheelLeft = nullptr;
    gb::Sprite* wheelRight = nullptr;
    gb::Sprite* sticker = nullptr;
    gb::Sprite* roofLight = nullptr;
    gb::ImageButton* upButton = nullptr;
    gb::ImageButton* downButton = nullptr;
    gb::ImageButton* homeButton = nullptr;
    gb::Sprite* helicopter = nullptr;
    gb::Sprite* helicopterRotor = nullptr;
    gb::Sprite* helicopterLight = nullptr;
    gb::Sprite* helicopterBody = nullptr;

private:
    void buildCar();
    void startStripLights();
    void buildHelicopter();

    int car_ = 1;  // 1 to 4, whatever the selection holds
};
