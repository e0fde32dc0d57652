#include "MaskLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

using namespace gb;

namespace {
// Colour writes are off while the mask draws, so this only scales the alpha below it by
// (1 - mask alpha): an opaque mask texel erases, a clear one leaves the alpha as it is.
constexpr BlendFunc kErase{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};
// Where the picture's alpha is whole the screen below shows through unchanged; where it is
// gone the picture replaces the screen.
constexpr BlendFunc kInverted{BlendFactor::OneMinusSrcAlpha, BlendFactor::SrcAlpha};
// Side of the tiles whose reach is tracked, in texels: small enough that little beyond the
// dot's path is drawn, large enough that the parts stay few.
constexpr int kTile = 8;
}  // namespace

// Draws rectangles of the render texture's picture (in its points, rows from the bottom) one
// texel to one point, with its sprite's blend, colour and opacity: the parts that can show.
class MaskLayer::ShownParts final : public Node {
public:
    explicit ShownParts(const Sprite& sprite) : sprite_(sprite) {}
    std::vector<Rect> parts;

    void draw(Renderer& renderer, const AffineTransform& transform) override {
        const Texture* texture = sprite_.getTexture();
        if (!texture) return;
        const auto h = float(texture->height());
        SpriteDraw d;
        d.texture = texture;
        const Color3B c = sprite_.getColor();
        d.color = {c.r, c.g, c.b, sprite_.getOpacity()};
        d.blend = sprite_.getBlendFunc();
        for (const Rect& p : parts) {
            // Texture rows start at the top, window rows at the bottom.
            d.textureRect = {p.origin.x, h - p.origin.y - p.size.height, p.size.width, p.size.height};
            d.size = p.size;
            d.transform = transform * AffineTransform::translation(p.origin.x, p.origin.y);
            renderer.drawSprite(d);
        }
    }

private:
    const Sprite& sprite_;
};

std::unique_ptr<MaskLayer> MaskLayer::make(Show show, Node* object, std::unique_ptr<Node> owned,
                                           std::unique_ptr<Sprite> mask) {
    std::unique_ptr<MaskLayer> layer(new MaskLayer());
    // A layer missing an argument is still usable once it gets it, so it is kept.
    (void)layer->initWith(show, object, std::move(owned), std::move(mask));
    return layer;
}

std::unique_ptr<MaskLayer> MaskLayer::createMaskForObject1(Node* object, std::unique_ptr<Sprite> mask) {
    return make(Show::Inverted, object, nullptr, std::move(mask));
}

std::unique_ptr<MaskLayer> MaskLayer::createMaskForObject1(std::unique_ptr<Node> object,
                                                           std::unique_ptr<Sprite> mask) {
    Node* raw = object.get();
    return make(Show::Inverted, raw, std::move(object), std::move(mask));
}

std::unique_ptr<MaskLayer> MaskLayer::createMaskForObject(Node* object, std::unique_ptr<Sprite> mask) {
    return make(Show::Plain, object, nullptr, std::move(mask));
}

std::unique_ptr<MaskLayer> MaskLayer::createMaskForObject(std::unique_ptr<Node> object,
                                                          std::unique_ptr<Sprite> mask) {
    Node* raw = object.get();
    return make(Show::Plain, raw, std::move(object), std::move(mask));
}

MaskLayer::~MaskLayer() = default;

bool MaskLayer::initWith(Show show, Node* object, std::unique_ptr<Node> owned, std::unique_ptr<Sprite> mask) {
    GB_ASSERT(object != nullptr, "Invalid sprite for OBJECT");
    GB_ASSERT(mask != nullptr, "Invalid sprite for mask");
    const bool complete = object != nullptr && mask != nullptr;
    inverted_ = show == Show::Inverted;
    ownedObject_ = std::move(owned);
    objectNode = object;
    winSize = SceneManager::instance().getWinSize();
    setMask(std::move(mask));

    auto target = RenderTexture::create(int(winSize.width), int(winSize.height));
    target->getSprite()->setBlendFunc(show == Show::Inverted ? kInverted : BlendFunc{});
    // Centred, so that each texture point lies under the same window point.
    target->setPosition(winSize.width * 0.5f, winSize.height * 0.5f);
    renderTarget = addChild(std::move(target), 0, "renderTarget");
    parts_ =
        renderTarget->addChild(std::make_unique<ShownParts>(*renderTarget->getSprite()), 0, "shownParts");
    tileColumns_ = (renderTarget->pixelWidth() + kTile - 1) / kTile;
    tileRows_ = (renderTarget->pixelHeight() + kTile - 1) / kTile;
    reached_.assign(std::size_t(tileColumns_) * std::size_t(tileRows_), 0);
    return complete;
}

template <class F>
void MaskLayer::forTilesUnder(const Rect& r, F f) const {
    if (r.size.width <= 0 || r.size.height <= 0 || r.maxX() <= 0 || r.maxY() <= 0 ||
        r.minX() >= float(tileColumns_ * kTile) || r.minY() >= float(tileRows_ * kTile))
        return;
    const auto tileOf = [](float at, int count) {
        return std::clamp(int(std::floor(at / kTile)), 0, count - 1);
    };
    for (int row = tileOf(r.minY(), tileRows_); row <= tileOf(r.maxY(), tileRows_); ++row)
        for (int column = tileOf(r.minX(), tileColumns_); column <= tileOf(r.maxX(), tileColumns_); ++column)
            f(row, column);
}

void MaskLayer::setShownArea(Sprite& paint) {
    area_.assign(reached_.size(), 0);
    const AffineTransform m = paint.nodeToParentTransform();
    const Size size = paint.getContentSize();
    // A texel's paint spreads half a texel further when filtered.
    const auto mark = [&](Rect local) {
        local = {local.origin.x - 1, local.origin.y - 1, local.size.width + 2, local.size.height + 2};
        forTilesUnder(m.applyToRect(local), [&](int row, int column) { area_[tileIndex(row, column)] = 1; });
    };
    Texture* texture = paint.getTexture();
    const std::vector<std::uint8_t>* px = texture ? &texture->ensurePixels() : nullptr;
    const Rect tr = paint.getTextureRect();
    if (!px || px->empty() || tr.size.width <= 0 || tr.size.height <= 0) {
        mark({0, 0, size.width, size.height});
    } else {
        // Runs of painted texels row by row, in the sprite's own points.
        const float sx = size.width / tr.size.width;
        const float sy = size.height / tr.size.height;
        const int x0 = std::max(0, int(tr.minX()));
        const int x1 = std::min(texture->width(), int(std::ceil(tr.maxX())));
        const int y0 = std::max(0, int(tr.minY()));
        const int y1 = std::min(texture->height(), int(std::ceil(tr.maxY())));
        for (int j = y0; j < y1; ++j) {
            const auto painted = [&](int i) {
                return (*px)[(std::size_t(j) * std::size_t(texture->width()) + std::size_t(i)) * 4 + 3] != 0;
            };
            for (int i = x0; i < x1;) {
                if (!painted(i)) {
                    ++i;
                    continue;
                }
                const int first = i;
                while (i < x1 && painted(i)) ++i;
                float x = (float(first) - tr.minX()) * sx;
                const float w = float(i - first) * sx;
                if (paint.isFlippedX()) x = size.width - x - w;
                // Texture rows start at the top, the sprite's points at the bottom.
                mark({x, (tr.maxY() - float(j + 1)) * sy, w, sy});
            }
        }
    }
    partsChanged_ = true;
    showReached();
}

void MaskLayer::setObject(Node& node) {
    if (&node == ownedObject_.get()) return;
    objectNode = &node;
    ownedObject_.reset();
}

void MaskLayer::setObject(std::unique_ptr<Node> node) {
    objectNode = node.get();
    ownedObject_ = std::move(node);
}

void MaskLayer::setMask(std::unique_ptr<Sprite> sprite) {
    if (sprite) sprite->setBlendFunc(kErase);
    maskNode = sprite.get();
    ownedMask_ = std::move(sprite);
}

void MaskLayer::maskWithClear(float r, float g, float b, float a) {
    renderTarget->beginWithClear(r, g, b, a);
    drawInto(true);
}

void MaskLayer::mask() { maskWithClear(0, 0, 0, 0); }

void MaskLayer::maskWithoutClear() {
    renderTarget->begin();
    drawInto(true);
}

void MaskLayer::reDrawMask() {
    renderTarget->begin();
    drawInto(false);
}

void MaskLayer::reDrawMaskAt(std::initializer_list<Vec2> points) {
    if (!maskNode || points.size() == 0) return;
    renderTarget->begin();
    renderTarget->setColorMask(false, false, false, true);
    for (Vec2 p : points) {
        maskNode->setPosition(p);
        stampMask();
    }
    renderTarget->setColorMask(true, true, true, true);
    renderTarget->end();
    showReached();
}

void MaskLayer::fillAlpha() {
    if (!filler_) {
        // A plain opaque quad over the whole picture that replaces what lies below it.
        filler_ = Sprite::createEmpty(
            {0, 0, float(renderTarget->pixelWidth()), float(renderTarget->pixelHeight())});
        filler_->setAnchorPoint({0, 0});
        filler_->setBlendFunc({BlendFactor::One, BlendFactor::Zero});
    }
    renderTarget->begin();
    renderTarget->setColorMask(false, false, false, true);
    renderTarget->renderNode(*filler_);
    renderTarget->setColorMask(true, true, true, true);
    renderTarget->end();
    wholeAlpha_ = true;
    std::fill(reached_.begin(), reached_.end(), std::uint8_t(0));
    partsChanged_ = true;
    showReached();
}

void MaskLayer::drawInto(bool object) {
    if (object && objectNode) {
        renderTarget->renderNode(*objectNode);
        // The object's soft edges may have lowered the alpha anywhere.
        partsChanged_ = partsChanged_ || wholeAlpha_;
        wholeAlpha_ = false;
    }
    renderTarget->setColorMask(false, false, false, true);
    if (maskNode) stampMask();
    renderTarget->setColorMask(true, true, true, true);
    renderTarget->end();
    showReached();
}

void MaskLayer::stampMask() {
    renderTarget->renderNode(*maskNode);
    // The mask has no parent here, or its box would not be in window coordinates.
    forTilesUnder(maskNode->getBoundingBox(), [&](int row, int column) {
        std::uint8_t& tile = reached_[tileIndex(row, column)];
        partsChanged_ = partsChanged_ || tile == 0;
        tile = 1;
    });
}

void MaskLayer::showReached() {
    Sprite& sprite = *renderTarget->getSprite();
    const bool onlyReached = inverted_ && wholeAlpha_;
    if (!onlyReached && area_.empty()) {
        sprite.setVisible(true);
        parts_->setVisible(false);
        return;
    }
    sprite.setVisible(false);
    if (!partsChanged_) return;
    partsChanged_ = false;
    const auto shown = [&](int row, int column) {
        const std::size_t i = tileIndex(row, column);
        return (!onlyReached || reached_[i]) && (area_.empty() || area_[i]);
    };
    // Runs of shown tiles row by row; a run with the same columns as one in the row below
    // extends that part upwards instead of starting another.
    const int w = renderTarget->pixelWidth();
    const int h = renderTarget->pixelHeight();
    std::vector<Rect>& parts = parts_->parts;
    parts.clear();
    std::vector<std::size_t> below, here;
    for (int r = 0; r < tileRows_; ++r) {
        here.clear();
        const float y0 = float(r * kTile);
        const float y1 = float(std::min(h, (r + 1) * kTile));
        for (int c = 0; c < tileColumns_;) {
            if (!shown(r, c)) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < tileColumns_ && shown(r, c)) ++c;
            const float x0 = float(first * kTile);
            const float x1 = float(std::min(w, c * kTile));
            const auto same = std::find_if(below.begin(), below.end(), [&](std::size_t i) {
                return parts[i].origin.x == x0 && parts[i].size.width == x1 - x0;
            });
            if (same != below.end()) {
                parts[*same].size.height = y1 - parts[*same].origin.y;
                here.push_back(*same);
            } else {
                here.push_back(parts.size());
                parts.push_back({x0, y0, x1 - x0, y1 - y0});
            }
        }
        std::swap(below, here);
    }
    parts_->setVisible(!parts.empty());
}
