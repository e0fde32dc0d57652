#pragma once

#include <vector>

#include "GameScene.h"
#include "Tray.h"

namespace gb {
class ImageButton;
class ScrollView;
class Sprite;
}  // namespace gb
class MaskLayer;

// The paint shop: the car as it was built stands between two spray machines waiting off
// screen. One colour pick a visit sends them across the car for 50 seconds while the new
// colour builds up wherever their spray passes; then stickers, one after another, and Next.
class ColorScene : public GameScene<ColorScene> {
public:
    static constexpr const char* className = "ColorScene";
    // Read by the finale; they keep the last pick for the life of the process.
    static inline int paintColorSelected = 1;
    static inline int StikerSelected = 1;
    static inline bool paintColorApplied = false;

    bool init() override;
    void onTouchesBegan(const gb::TouchSet& touches) override;
    // Paints where the two spray points pass over the car; runs from the colour pick on.
    void update(float dt) override;

    void menuNextBack(gb::ImageButton* sender);
    // The left machine has left: the sticker stage opens.
    void carmove();
    // Builds the paint job of the picked colour; the touch itself is not used.
    void setMaskingParamsForCarPaint(gb::Vec2 touch);

    gb::Node* paintBase = nullptr;
    gb::Sprite* background = nullptr;
    gb::Sprite* grill = nullptr;
    gb::Sprite* carBody = nullptr;
    gb::Sprite* roofLight = nullptr;
    gb::Sprite* tyreLeft = nullptr;
    gb::Sprite* tyreRight = nullptr;
    gb::Sprite* stand = nullptr;
    gb::Sprite* standBase = nullptr;
    gb::Sprite* standPart1 = nullptr;
    gb::Sprite* standPart2 = nullptr;
    gb::Sprite* standPart3 = nullptr;
    gb::Sprite* standPart4 = nullptr;
    gb::Sprite* sprayMachineLeft = nullptr;
    gb::Sprite* sprayMachineRight = nullptr;
    gb::Sprite* sprayArmLeft = nullptr;
    gb::Sprite* sprayArmRight = nullptr;
    gb::Sprite* sprayGunLeft = nullptr;
    gb::Sprite* sprayGunRight = nullptr;
    gb::Sprite* wobbleLeft = nullptr;
    gb::Sprite* wobbleRight = nullptr;
    gb::Sprite* detailLeft = nullptr;
    gb::Sprite* detailRight = nullptr;
    gb::Sprite* sliderLeft = nullptr;
    gb::Sprite* sliderRight = nullptr;
    gb::Sprite* cloudLeft = nullptr;
    gb::Sprite* cloudRight = nullptr;
    gb::Sprite* pickerPanel = nullptr;
    gb::ScrollView* colourList = nullptr;
    gb::ScrollView* stickerList = nullptr;
    // Bottle and sticker n at [n - 1].
    std::vector<gb::Sprite*> colourBottles;
    std::vector<gb::Sprite*> stickerThumbs;
    gb::Sprite* carSticker = nullptr;
    gb::ImageButton* nextButton = nullptr;
    gb::ImageButton* arrowButton = nullptr;
    gb::ImageButton* colourButton = nullptr;
    gb::ImageButton* stickerButton = nullptr;
    bool paintStarted = false;
    // The paint job; it owns the dot and the recoloured car, which stand outside the tree.
    MaskLayer* carPaintMask = nullptr;
    gb::Sprite* paintDot = nullptr;
    gb::Sprite* recolouredCar = nullptr;

private:
    void buildStandAndCar();
    void buildSprayMachines();
    void buildPicker();
    void buildButtons();
    void pickColour(int n, gb::Vec2 touch);
    void pickSticker(int n);
    void startSprayRun();

    Tray colours_;
    Tray stickers_;
};
