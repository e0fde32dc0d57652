#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace gb {

class GlRenderer;
class Sprite;
class RenderTarget;

// An offscreen picture of w x h pixels, one pixel per design point, shown through its own
// sprite (centred on the node, whose anchor is the centre). Drawing into it happens at once,
// outside the scene's own drawing: begin, draw nodes, end.
//
// A lost context is survived: the driver's context-loss reads the contents back first and
// they come back unchanged; when the system takes the context away unannounced the contents
// are lost and the target starts out clear (its owner draws it again if it must).
class RenderTexture : public Node {
public:
    static std::unique_ptr<RenderTexture> create(int width, int height);
    ~RenderTexture() override;

    // Starts drawing into the texture, keeping what it holds / clearing it first.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Draws a node with its children by its own transform: its position is read as a
    // position in the texture, whether it has a parent or not. Only between begin and end.
    void renderNode(Node& node);
    // Which channels drawing may change (GL's colour write mask), until end.
    void setColorMask(bool r, bool g, bool b, bool a);
    void end();
    // Draws `node` (a scene) into the texture as the screen would show it, the design area
    // over the whole texture, cleared to black; false when there is no renderer to draw with.
    [[nodiscard]] bool drawAsScreen(Node& node, Size design);

    Sprite* getSprite() const { return sprite_; }
    int pixelWidth() const;
    int pixelHeight() const;
    // The contents as RGBA, rows from the top (tests and screenshots of the texture alone).
    std::vector<std::uint8_t> readPixels();

    const char* typeName() const override { return "RenderTexture"; }

private:
    RenderTexture(int width, int height);
    void start(const Color4F* clearTo);

    std::unique_ptr<RenderTarget> target_;
    Sprite* sprite_ = nullptr;
    GlRenderer* drawing_ = nullptr;  // set between begin and end
};

}  // namespace gb
