#pragma once

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace gb {

class Texture;

// A picture from the texture cache, or a plain quad of a given rectangle when it has none.
class Sprite : public Node {
public:
    Sprite();
    static std::unique_ptr<Sprite> create(const std::string& path);
    static std::unique_ptr<Sprite> create(const std::string& path, const Rect& textureRect);
    // A picture that is not from the cache (a render target's); the sprite only points at it,
    // so it must outlive the sprite.
    static std::unique_ptr<Sprite> createWithTexture(Texture& texture);
    static std::unique_ptr<Sprite> createWithTexture(Texture&& texture) = delete;
    // No picture: a quad in the node's colour with the rectangle's size.
    static std::unique_ptr<Sprite> createEmpty(const Rect& textureRect);

    // Replaces the picture, keeping content size and texture rectangle.
    void setTexture(Texture* texture);
    // With resetRect, the texture rectangle and content size become the new picture's whole
    // size, so a picture swap is one call.
    void setTexture(const std::string& path, bool resetRect = false);
    Texture* getTexture() const { return texture_; }
    // Sets the texture rectangle and the content size to its size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    const char* typeName() const override { return "Sprite"; }
    std::string texturePath() const override;
    void addOwnTextures(std::vector<const Texture*>& out) const override {
        if (texture_) out.push_back(texture_);
    }

protected:
    // The whole picture as this sprite draws it under a transform.
    SpriteDraw drawOf(const AffineTransform& transform) const;

private:
    Texture* texture_ = nullptr;
    Rect textureRect_;
    BlendFunc blend_;
};

}  // namespace gb
