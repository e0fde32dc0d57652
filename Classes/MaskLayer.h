#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Node.h"

#include "engine/scene/Sprite.h"

namespace gb {
class RenderTexture;
}  // namespace gb

class MaskLayer;

// A sprite below a mask layer that leaves its own picture out where the layer's picture is
// fully revealed: the layer replaces every pixel there, so drawing it would be lost work. It
// draws whole while it has no layer, or the layer is not shown.
class PaintedOverSprite : public gb::Sprite {
public:
    explicit PaintedOverSprite(const std::string& path);
    ~PaintedOverSprite() override;
    void draw(gb::Renderer& renderer, const gb::AffineTransform& transform) override;

private:
    friend class MaskLayer;
    MaskLayer* layer_ = nullptr;
    std::vector<gb::Rect> pieces_;
};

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
    // Draws only the mask, at each of these points in turn, in one pass and one draw call into
    // the picture (each pass costs a switch of render target); the mask is left at the last one.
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
    // The sprite leaves out its picture where this layer's is fully revealed, until either
    // goes.
    void paintOver(PaintedOverSprite& sprite);
    // Window rectangles within r where the picture is not fully revealed, so that what lies
    // below the layer still shows: all of r unless the layer is shown, inverted, with its alpha
    // whole.
    void unrevealedParts(const gb::Rect& r, std::vector<gb::Rect>& out) const;
    // Window points of the picture drawn each frame (the texture's whole box while it is shown
    // whole).
    float drawnArea() const;

    const char* typeName() const override { return "MaskLayer"; }
    // The nodes it holds outside the tree draw into its picture.
    void addOwnTextures(std::vector<const gb::Texture*>& out) const override;

private:
    friend class PaintedOverSprite;
    enum class Show { Inverted, Plain };
    class ShownParts;
    class Stamps;
    MaskLayer() = default;
    static std::unique_ptr<MaskLayer> make(Show show, gb::Node* object, std::unique_ptr<gb::Node> owned,
                                           std::unique_ptr<gb::Sprite> mask);
    bool initWith(Show show, gb::Node* object, std::unique_ptr<gb::Node> owned,
                  std::unique_ptr<gb::Sprite> mask);
    void drawInto(bool object);
    // Draws the mask at each point, leaving it at the last, and notes the tiles it reaches.
    void stampMask(std::initializer_list<gb::Vec2> points);
    // Once the alpha is whole (fillAlpha) only what the mask has reached can show through the
    // inverted blend, so only the tiles of the picture it has reached are drawn (and of those
    // only the shown area's): the rest would change no pixel, and every pixel drawn costs a
    // texture read and a blend.
    void showReached();
    // Rectangles of texels (rows from the bottom) covering the tiles for which shown(row,
    // column) holds within the given tile columns and rows; a run with the same columns as one
    // in the row below extends that part upwards instead of starting another.
    template <class F>
    void tileRuns(int column0, int column1, int row0, int row1, F shown, std::vector<gb::Rect>& out) const;
    // Marks the tiles the mask's opaque texels cover whole at its position: no alpha is left
    // in them.
    void markCleared();
    bool coversBelow() const;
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
    std::unique_ptr<Stamps> stamps_;
    // Where the mask has alpha, in its own points (see paintedRuns).
    std::vector<gb::Rect> maskRuns_;
    // Per texture row of the mask (from the top of its texture rectangle), the longest run of
    // opaque texels, [first, last) in texels from the rectangle's left; first == last if none.
    std::vector<std::pair<int, int>> maskCore_;
    // 1 where a tile has no alpha left since the alpha was last made whole.
    std::vector<std::uint8_t> cleared_;
    std::vector<PaintedOverSprite*> paintedOver_;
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
