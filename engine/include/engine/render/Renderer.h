#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace gb {

class Texture;

// GL blend factors as the GL enums' values (GL_ONE = 1, GL_SRC_ALPHA = 0x302, ...).
struct BlendFunc {
    unsigned src = 0x0302;  // GL_SRC_ALPHA
    unsigned dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
    constexpr bool operator==(const BlendFunc&) const = default;
};

struct SpriteDraw {
    const Texture* texture = nullptr;  // null: untextured quad in `color`
    Rect textureRect;                  // in texture pixels, origin top-left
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
