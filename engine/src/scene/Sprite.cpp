/*
 * Draws a rectangle of a texture as a scene node. Each factory ends in setTextureRect, which keeps
 * the node's content size in step with the rectangle. When drawn, drawOf packs that state with the
 * node's colour, opacity and flip into one SpriteDraw for the renderer.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/Texture.h"

namespace gb {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::unique_ptr<Sprite> Sprite::create(const std::string& path) {
    auto s = std::make_unique<Sprite>();
    Texture* t = TextureCache::instance().get(path);
    s->texture_ = t;
    s->setTextureRect({0, 0, t->contentSize().width, t->contentSize().height});
    return s;
}

std::unique_ptr<Sprite> Sprite::create(const std::string& path, const Rect& textureRect) {
    auto s = std::make_unique<Sprite>();
    s->texture_ = TextureCache::instance().get(path);
    s->setTextureRect(textureRect);
    return s;
}

std::unique_ptr<Sprite> Sprite::createWithTexture(Texture& texture) {
    auto s = std::make_unique<Sprite>();
    s->texture_ = &texture;
    s->setTextureRect({0, 0, texture.contentSize().width, texture.contentSize().height});
    return s;
}

// No texture is assigned, yet the node already has the rectangle's size; setTexture can supply the
// picture later.
std::unique_ptr<Sprite> Sprite::createEmpty(const Rect& textureRect) {
    auto s = std::make_unique<Sprite>();
    s->setTextureRect(textureRect);
    return s;
}

void Sprite::setTexture(Texture* texture) { texture_ = texture; }

// With resetRect false the old rectangle and content size stay, so the new picture is cut at the
// same place.
void Sprite::setTexture(const std::string& path, bool resetRect) {
    texture_ = TextureCache::instance().get(path);
    if (resetRect) setTextureRect({0, 0, texture_->contentSize().width, texture_->contentSize().height});
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

// Size and rectangle travel separately: a content size set after setTextureRect changes the drawn
// size but not the part of the texture used.
SpriteDraw Sprite::drawOf(const AffineTransform& transform) const {
    SpriteDraw d;
    d.texture = texture_;
    d.textureRect = textureRect_;
    d.size = getContentSize();
    d.transform = transform;
    const Color3B c = getColor();
    d.color = {c.r, c.g, c.b, getOpacity()};
    d.flipX = isFlippedX();
    d.blend = blend_;
    return d;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    renderer.drawSprite(drawOf(transform));
}

std::string Sprite::texturePath() const { return texture_ ? texture_->path() : std::string(); }

}  // namespace gb
