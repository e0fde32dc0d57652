#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace gb {

class Texture;

// What a colour or alpha is multiplied by when a picture is blended onto what lies below:
// the source (the picture) and the destination (below), with GL's meanings.
enum class BlendFactor {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha,
    DstColor,
    OneMinusDstColor,
    SrcAlphaSaturate,  // min(source alpha, 1 - destination alpha); a source factor
};

// Pixel = source x src + destination x dst. Pictures have straight alpha, hence the default.
struct BlendFunc {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
};

struct SpriteDraw {
    const Texture* texture = nullptr;  // null: untextured quad in `color`
    Rect textureRect;                  // in the picture's points (its 1x pixels), origin top-left
    Size size;                         // quad size in points
    AffineTransform transform;         // quad (0,0,w,h) to design space
    Color4B color;
    bool flipX = false;
    BlendFunc blend;
};

// What nodes draw through. The headless loop uses one that draws nothing.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void drawSprite(const SpriteDraw& sprite) = 0;
    // Limits drawing to a design-space rectangle (intersected with any outer clip) until the
    // matching popClip.
    virtual void pushClip(const Rect& designRect) { (void)designRect; }
    virtual void popClip() {}
};

class NullRenderer final : public Renderer {
public:
    void drawSprite(const SpriteDraw&) override {}
};

}  // namespace gb
