/*
 * Keeps the station's sprites, buttons and progress flags together with the handlers that touches,
 * menu presses and timed actions call. The flags hold the order of play: touches set them, and a
 * can whose poured flag is up no longer reacts to the finger.
 */
#pragma once

#include "GameScene.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace gb {
class ImageButton;
class ParticleSystem;
class Sprite;
}  // namespace gb

// The engine service station: water, then diesel, poured by dragging their cans; then the
// engine can be started and stopped.
class EngineScene : public GameScene<EngineScene> {
public:
    // The name the scene is registered under, and the one it gives SceneFlow when leaving.
    static constexpr const char* className = "EngineScene";
    // The exhaust smoke's look (showsSmoke).
    static constexpr gb::Color4F kSmokeStart{0.62f, 0.62f, 0.62f, 0.7f};
    static constexpr gb::Color4F kSmokeEnd{0.92f, 0.92f, 0.92f, 0.0f};
    static constexpr gb::Vec2 kSmokeDrift{-50, 40};

    bool init() override;
    void onTouchesBegan(const gb::TouchSet& touches) override;
    void onTouchesMoved(const gb::TouchSet& touches) override;
    void onTouchesEnded(const gb::TouchSet& touches) override;

    void WaterDropVisible();
    void OilDropVisible();
    void WaterDropInVisible();
    void OilDropInVisible();
    void pistionAnimation();
    void pistionAnimation1();
    void showsSmoke();
    void menuNextBack(gb::ImageButton* sender);

    // The sprite and button pointers are filled by init() and do not own what they point to.
    gb::Sprite* background = nullptr;
    gb::Sprite* engineBlock = nullptr;
    gb::Sprite* dieselLevel = nullptr;
    gb::Sprite* waterLevel = nullptr;
    gb::Sprite* piston = nullptr;
    gb::Sprite* fan = nullptr;
    gb::Sprite* engineWheelLeft = nullptr;
    gb::Sprite* engineWheelRight = nullptr;
    gb::Sprite* exhaust = nullptr;
    gb::Sprite* meter = nullptr;
    gb::Sprite* meterNeedleLarge = nullptr;
    gb::Sprite* meterNeedleSmall = nullptr;
    gb::Sprite* waterStream = nullptr;
    gb::Sprite* dieselStream = nullptr;
    gb::Sprite* waterCan = nullptr;
    gb::Sprite* dieselCan = nullptr;
    gb::ImageButton* nextButton = nullptr;
    gb::ImageButton* backButton = nullptr;
    gb::ImageButton* startButton = nullptr;
    gb::ImageButton* stopButton = nullptr;
    gb::Sprite* startPointer = nullptr;
    // Set by showsSmoke() at each engine start and null before the first, so test it before use.
    gb::ParticleSystem* smoke = nullptr;
    // A held flag falls when the can is let go short of its inlet, but stays up once the can has
    // poured.
    bool waterCanHeld = false;
    bool waterPoured = false;
    bool dieselCanHeld = false;
    bool dieselPoured = false;

private:
    void startEngine();
    void stopEngine();
};
