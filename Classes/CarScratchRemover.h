#pragma once

#include "GameScene.h"

namespace gb {
class ImageButton;
class ParticleSystem;
class Sprite;
}  // namespace gb

// The scratch repair station: the crane brings the chosen car in over the rising stand, and
// each touched scratch is welded away by the tool that runs along the ceiling rail.
class CarScratchRemover : public GameScene<CarScratchRemover> {
public:
    static constexpr const char* className = "CarScratchRemover";
    static constexpr int kScratches = 7;

    bool init() override;
    void onTouchesBegan(const gb::TouchSet& touches) override;

    void handVisible();
    void menuNextBack(gb::ImageButton* sender);

    void ScratchesUsedTrue();
    void ScratchesUsedFalse();
    void showWelding();
    void StopSparksAction();
    void Scractch1CallBack();
    void Scractch2CallBack();
    void Scractch3CallBack();
    void Scractch4CallBack();
    void Scractch5CallBack();
    void Scractch6CallBack();
    void Scractch7CallBack();

    gb::Sprite* background = nullptr;
    gb::Sprite* grill = nullptr;
    gb::Sprite* standTop = nullptr;
    gb::Sprite* standBase = nullptr;
    gb::Sprite* standPiece1 = nullptr;
    gb::Sprite* standPiece2 = nullptr;
    gb::Sprite* standPiece3 = nullptr;
    gb::Sprite* standPiece4 = nullptr;
    gb::Sprite* carPicker = nullptr;
    gb::Sprite* carSprite = nullptr;
    // Numbered 1 to 7 as in the game; index 0 stays empty.
    gb::Sprite* scratchSprites[kScratches + 1] = {};
    gb::Sprite* hintHand = nullptr;
    gb::Sprite* toolCarriage = nullptr;
    gb::Sprite* toolHead = nullptr;
    gb::ImageButton* nextButton = nullptr;
    gb::ImageButton* backButton = nullptr;
    gb::ParticleSystem* sparks = nullptr;
    bool scratchRepaired[kScratches + 1] = {};
    bool scratchesUsed = true;

private:
    // The car number as a table index; the flow never sets one outside 1 to 4.
    static int car();
    void startRepair(int n);
    // What the seven call-back entry points share.
    void placeSparks(int n);
};
