#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Node.h"

namespace gb {
class RenderTexture;
class Sprite;
}  // namespace gb

// A window-sized picture kept offscreen whose alpha a small mask sprite erases spot by spot.
// Shown with the inverted blend (createMaskForObject1) the layer is invisible while the alpha
// is whole and shows its picture for good wherever the mask has passed; shown with the usual
// blend (createMaskForObject) it is the other way round.
//
// The object is either a node of the scene, drawn where it stands (borrowed: it must outlive
// every drawing call), or a node of the layer's own. The mask sprite is always the layer's
// own. Both are outside the tree, so nothing but the layer destroys them: a replaced node goes
// at once, the rest with the layer.
class MaskLayer : public gb::Node {
public:
    // Missing arguments are reported through the engine's asserts; the layer is still made,
    // and draws whatever it has until setObject or setMask supplies the rest.
    static std::unique_ptr<MaskLayer> createMaskForObject1(gb::Node* object,
                                                           std::unique_ptr<gb::Sprite> mask);
    static std::unique_ptr<MaskLayer> createMaskForObject1(std::unique_ptr<gb::Node> object,
                                                           std::unique_ptr<gb::Sprite> mask);
    static std::unique_ptr<MaskLayer> createMaskForObject(gb::Node* object, std::unique_ptr<gb::Sprite> mask);
    static std::unique_ptr<MaskLayer> createMaskForObject(std::unique_ptr<gb::Node> object,
                                                          std::unique_ptr<gb::Sprite> mask);
    ~MaskLayer() override;

    // Clears the picture, then draws the object and the mask into it.
    void maskWithClear(float r, float g, float b, float a);
    // maskWithClear to transparent.
    void mask();
    // Draws the object and the mask over what the picture holds.
    void maskWithoutClear();
    // Draws only the mask: the one call a frame of painting needs.
    void reDrawMask();
    // Draws only the mask, at each of these points in turn, in one pass into the picture (each
    // pass costs a switch of render target); the mask is left at the last one.
    void reDrawMaskAt(std::initializer_list<gb::Vec2> points);
    // Makes the picture's alpha whole everywhere, its colours kept. Ordinary blending leaves
    // a picture's soft edges partly transparent even over an opaque snapshot, and through the
    // inverted blend those texels would show before the mask has passed.
    void fillAlpha();

    // From now on only the part of the picture where this sprite has paint (as the layer would
    // draw it, by its own transform; to within a few texels) is ever shown: for example the
    // object, when the rest of the picture is what lies below the layer anyway. Every texel
    // shown costs a texture read and a blend each frame.
    void setShownArea(gb::Sprite& paint);

    void setObject(gb::Node& node);
    void setObject(std::unique_ptr<gb::Node> node);
    // The sprite gets the erasing blend.
    void setMask(std::unique_ptr<gb::Sprite> sprite);

    gb::Sprite* maskSprite() const { return maskNode; }
    gb::Node* object() const { return objectNode; }
    gb::RenderTexture* target() const { return renderTarget; }

    const char* typeName() const override { return "MaskLayer"; }

private:
    enum class Show { Inverted, Plain };
    class ShownParts;
    MaskLayer() = default;
    static std::unique_ptr<MaskLayer> make(Show show, gb::Node* object, std::unique_ptr<gb::Node> owned,
                                           std::unique_ptr<gb::Sprite> mask);
    bool initWith(Show show, gb::Node* object, std::unique_ptr<gb::Node> owned,
                  std::unique_ptr<gb::Sprite> mask);
    void drawInto(bool object);
    void stampMask();
    // Once the alpha is whole (fillAlpha) only what the mask has reached can show through the
    // inverted blend, so only the tiles of the picture it has reached are drawn (and of those
    // only the shown area's): the rest would change no pixel, and every pixel drawn costs a
    // texture read and a blend.
    void showReached();
    // Calls f(row, column) for each tile under a rectangle of window points within the texture.
    template <class F>
    void forTilesUnder(const gb::Rect& r, F f) const;
    std::size_t tileIndex(int row, int column) const {
        return std::size_t(row) * std::size_t(tileColumns_) + std::size_t(column);
    }

    gb::Size winSize;
    // What is drawn: a borrowed node, or ownedObject_.
    gb::Node* objectNode = nullptr;
    gb::Sprite* maskNode = nullptr;
    gb::RenderTexture* renderTarget = nullptr;
    std::unique_ptr<gb::Node> ownedObject_;
    std::unique_ptr<gb::Sprite> ownedMask_;
    std::unique_ptr<gb::Sprite> filler_;
    bool inverted_ = false;
    bool wholeAlpha_ = false;
    // Tiles of kTile x kTile texels, rows from the bottom like the window: 1 once the mask has
    // touched one since the alpha was last made whole; 1 where setShownArea's sprite has paint
    // (empty: everywhere).
    std::vector<std::uint8_t> reached_;
    std::vector<std::uint8_t> area_;
    int tileColumns_ = 0;
    int tileRows_ = 0;
    bool partsChanged_ = false;
    ShownParts* parts_ = nullptr;
};
