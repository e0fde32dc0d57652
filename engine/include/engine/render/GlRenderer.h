#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace gb {

// An offscreen picture drawn into through the renderer. Its texture's rows start at the top
// like any decoded picture's, so a sprite shows it the right way up.
class RenderTarget {
public:
    RenderTarget(int width, int height)
        : texture("", width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4),
                  false) {}
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    Texture texture;

private:
    friend class GlRenderer;
    unsigned fbo_ = 0;  // 0 until first drawn into, and again after a lost context
};

// Draws sprites with OpenGL ES 2.0 into whatever framebuffer is bound, mapping the design
// space onto the whole viewport (exact fit).
//
// Alpha is straight, not premultiplied: pictures are uploaded as decoded, the shader outputs
// texel x colour, and each blend factor goes to glBlendFunc as its GL namesake, so the
// game's factors mean exactly what they say in GL terms. The default is (SrcAlpha,
// OneMinusSrcAlpha). Fully transparent texels take the colour of their neighbours on
// upload so that filtering leaves no dark fringes.
//
// A picture wider or taller than the GPU takes is drawn from tiles, as if whole.
//
// Consecutive sprites with the same texture and blend factors go out in one draw call; small
// pictures share atlas pages, so sprites of different pictures batch too. A picture's quad
// leaves out what could change no pixel (see Texture::coverage): its clear margins and, for a
// large picture, its clear tiles; its opaque tiles go without blending; and what a later quad
// drawn without blending covers in the same flush is cut away.
// Needs a current GL ES 2.0 context for everything but construction.
class GlRenderer final : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds shaders and buffers in the current context.
    [[nodiscard]] bool init(std::string* error);
    bool isReady() const;
    // Forgets every GPU object (textures included, which upload again on next use). With
    // `contextAlive` the objects are deleted first; otherwise they died with the context.
    void releaseGpu(bool contextAlive);

    // Uploads pictures of the texture cache whose decode on a worker has finished, in the
    // order their decodes were asked for, until about `bytes` of pixels have gone up; stops at
    // the first one still decoding. Called before a frame, it spreads a new scene's uploads
    // over the frames before the scene is first drawn.
    void uploadAhead(std::size_t bytes);
    // Drops the GPU copies of the texture cache's pictures that are not in `keep`. Small
    // pictures share pages: a page goes once none of its pictures is kept.
    void releaseUnused(const std::vector<const Texture*>& keep);
    // The pictures kept in pages are spread over the pages their scenes filled: packs them
    // again, copied on the GPU (nothing is decoded), where that takes fewer pages.
    void packPages();
    struct Held {
        std::size_t bytes = 0;
        int pictures = 0;
    };
    // Texture memory held now: GPU copies (atlas pages whole), pixels kept in memory, render
    // targets; `pictures` counts the texture cache's entries holding either.
    Held held() const;

    // Starts a frame on a viewport of this many pixels showing `design` points; clears to black.
    void beginFrame(int pixelWidth, int pixelHeight, Size design);
    // Where the design area goes in the window, in pixels from the bottom-left corner.
    struct View {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The same, showing `design` in `view` only; endFrame fills the bars around it with the
    // colours at the view's edges, darkened, so that they read as a frame round the game.
    void beginFrame(int pixelWidth, int pixelHeight, Size design, View view);
    void drawSprite(const SpriteDraw& sprite) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    // Sends what is batched. Call before reading pixels or swapping.
    void endFrame();
    // Of 255, for the colours the bars repeat: beside the view, and at the window's edge.
    static constexpr std::uint8_t kBarShade = 150;
    static constexpr std::uint8_t kBarOuterShade = 40;
    // Sends what is batched now, so that GL state set directly applies only to what follows.
    void flushPending();
    void setColorMask(bool r, bool g, bool b, bool a);

    // Draws into a render target (one texture point per design point) until endTarget, which
    // goes back to where drawing went before and turns all colour writes back on. The target
    // is tracked from then on (see preserveTargets) until forgetTarget: it must outlive that.
    [[nodiscard]] bool beginTarget(RenderTarget& target, const Color4F* clearTo);
    bool beginTarget(RenderTarget&& target, const Color4F* clearTo) = delete;
    void endTarget();
    // Draws into a render target as onto a screen of its size showing `design` points, cleared
    // to black and with sprites placed on whole pixels, until endTarget: what is drawn looks
    // as it would on the screen.
    [[nodiscard]] bool beginSnapshot(RenderTarget& target, Size design);
    bool beginSnapshot(RenderTarget&& target, Size design) = delete;
    // The target is going away: its framebuffer is deleted and it is no longer tracked.
    void forgetTarget(RenderTarget& target);
    // The target's contents as RGBA, rows from the top; empty when it has no framebuffer
    // (never drawn into, or since a lost context).
    std::vector<std::uint8_t> readTarget(const RenderTarget& target);
    // Reads every render target back into its texture's pixels, so that rebuilding the GPU
    // objects after this keeps their contents. Without it a lost context leaves them clear.
    void preserveTargets();

    // The renderer that drawing outside a frame (render targets) goes through; the platform
    // sets it, or a provider that makes one on first need (headless).
    static GlRenderer* current();
    // The current renderer without asking the provider to make one.
    static GlRenderer* existing();
    static void setCurrent(GlRenderer* renderer);
    static void setProvider(GlRenderer* (*provider)(void* context), void* context);

    // Figures of the last finished frame, counted from the end of the one before: drawing into
    // render targets between frames counts with the frame that follows.
    int drawCalls() const { return lastDrawCalls_; }
    int spritesDrawn() const { return lastSprites_; }
    // Off, every quad is drawn whole: for comparing what the trim saves and that it changes
    // nothing.
    void setTrimming(bool on) { trimming_ = on; }
    // A sprite shown one texel a pixel, unturned, is drawn on the nearest whole pixels of the
    // window, and so sampled nearest: sharper, and cheaper to rasterize than filtering it half
    // a pixel off. Render targets are drawn where asked. Off, for comparing.
    void setSnapping(bool on) { snapping_ = on; }
    // The area of every quad sent, as trimmed, within the target it went to, in its pixels.
    double pixelsDrawn() const { return lastPixels_; }

    // The viewport's pixels as RGBA, rows from the top, alpha forced opaque.
    static std::vector<std::uint8_t> readPixels(int width, int height);
    // Waits until the current context has drawn everything submitted (glFinish).
    static void finish();

private:
    struct Gpu;
    void flush();
    void fillBars();
    // Cuts back or drops the parts of quads that a later quad of the same flush replaces.
    void hideCovered();
    void countPixels();
    // The sprite's texels land one to one on whole pixels.
    bool pixelExact(const SpriteDraw& s) const;
    // Unturned, and each texel of its rectangle covers one pixel of the target.
    bool oneTexelAPixel(const SpriteDraw& s) const;
    // The sprite moved to whole pixels when snapping applies to it.
    bool snapToPixels(const SpriteDraw& s, SpriteDraw& out) const;
    bool beginTarget(RenderTarget& target, const Color4F* clearTo, std::optional<Size> design);
    void applyTarget();
    void applyClip();
    unsigned textureFor(const Texture* texture);
    // A texture of its own for these pixels; the placeholder's checks when the GPU refuses
    // them, reported under `name`.
    unsigned uploadWhole(const std::string& name, int width, int height, const std::uint8_t* pixels);
    // Splits a picture larger than the GPU takes into tiles it takes, and uploads them.
    void uploadTiles(Texture& texture, const std::vector<std::uint8_t>& pixels, int maxSide);
    // Draws a tiled picture's sprite as one sprite per tile it shows.
    void drawTiled(const SpriteDraw& sprite);
    // A cleared page's texture, bound; 0 when the GPU will not make one.
    unsigned newPage();
    // Puts a small picture into a shared page; false when it is too large for one.
    bool placeInAtlas(Texture& texture, const std::vector<std::uint8_t>& pixels);

    std::unique_ptr<Gpu> gpu_;
    int drawCalls_ = 0;
    int sprites_ = 0;
    int lastDrawCalls_ = 0;
    int lastSprites_ = 0;
    bool trimming_ = true;
    bool snapping_ = true;
    double pixels_ = 0;
    double lastPixels_ = 0;
};

// Writes RGBA pixels (rows from the top) as a PNG; false with a reason.
[[nodiscard]] bool savePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width,
                           int height, std::string* error);

}  // namespace gb
