#pragma once

#include "GameScene.h"

namespace gb {
class ParticleSystem;
class Sprite;
}  // namespace gb

// The title screen: the car, the flashing light, the waving character and three pulsing
// buttons that the scene's own touch handler tests.
class MainScene : public GameScene<MainScene> {
public:
    static constexpr const char* className = "MainScene";

    bool init() override;
    void onTouchesBegan(const gb::TouchSet& touches) override;

    void light1Animation();
    void light2Animation();

    gb::Sprite* background = nullptr;
    gb::Sprite* carPicture = nullptr;
    gb::Sprite* flashingLight = nullptr;
    gb::Sprite* gamesButton = nullptr;
    gb::Sprite* rateButton = nullptr;
    gb::Sprite* playButton = nullptr;
    gb::Sprite* titleText = nullptr;
    gb::Sprite* characterBody = nullptr;
    gb::Sprite* characterPart4 = nullptr;
    gb::Sprite* characterPart5 = nullptr;
    gb::Sprite* characterEyesClosed = nullptr;
    gb::Sprite* characterPart3 = nullptr;
    gb::Sprite* characterPart2 = nullptr;
    gb::ParticleSystem* playSparkle = nullptr;

private:
    // The buttons grow and shrink with their pulse, and so does the area they answer in.
    static bool hit(const gb::Sprite* button, gb::Vec2 point);
};
