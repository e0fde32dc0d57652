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

// The mask at each of the points in turn, drawn in one go: one draw call for them all.
class MaskLayer::Stamps final : public Node {
public:
    Sprite* mask = nullptr;
    std::vector<Vec2> points;

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override {
        for (Vec2 p : points) {
            mask->setPosition(p);
            mask->visit(renderer, parentTransform);
        }
    }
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

MaskLayer::~MaskLayer() {
    for (PaintedOverSprite* s : paintedOver_) s->layer_ = nullptr;
}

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
    cleared_.assign(reached_.size(), 0);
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

namespace {
// The least and the most alpha of the texels showing point (x, y) of a picture (rows from the
// top): one texel in the 1x set, a square of them in the 2x set.
std::pair<std::uint8_t, std::uint8_t> pointAlpha(const Texture& texture, const std::vector<std::uint8_t>& px,
                                                 int x, int y) {
    const int k = texture.scale();
    const auto row = std::size_t(texture.texelWidth());
    std::uint8_t least = 255, most = 0;
    for (int dy = 0; dy < k; ++dy)
        for (int dx = 0; dx < k; ++dx) {
            const std::uint8_t a = px[(std::size_t(y * k + dy) * row + std::size_t(x * k + dx)) * 4 + 3];
            least = std::min(least, a);
            most = std::max(most, a);
        }
    return {least, most};
}

// The runs of points with some alpha, row by row, as rectangles in the sprite's own points,
// each grown by a texel all round (filtering spreads a texel's alpha half a texel further).
// The sprite's whole box when its pixels cannot be read.
std::vector<Rect> paintedRuns(Sprite& sprite) {
    const Size size = sprite.getContentSize();
    Texture* texture = sprite.getTexture();
    const std::vector<std::uint8_t>* px = texture ? &texture->ensurePixels() : nullptr;
    const Rect tr = sprite.getTextureRect();
    if (!px || px->empty() || tr.size.width <= 0 || tr.size.height <= 0)
        return {{-1, -1, size.width + 2, size.height + 2}};
    std::vector<Rect> runs;
    const float sx = size.width / tr.size.width;
    const float sy = size.height / tr.size.height;
    const int x0 = std::max(0, int(tr.minX()));
    const int x1 = std::min(texture->width(), int(std::ceil(tr.maxX())));
    const int y0 = std::max(0, int(tr.minY()));
    const int y1 = std::min(texture->height(), int(std::ceil(tr.maxY())));
    for (int j = y0; j < y1; ++j) {
        const auto painted = [&](int i) { return pointAlpha(*texture, *px, i, j).second != 0; };
        for (int i = x0; i < x1;) {
            if (!painted(i)) {
                ++i;
                continue;
            }
            const int first = i;
            while (i < x1 && painted(i)) ++i;
            float x = (float(first) - tr.minX()) * sx;
            const float w = float(i - first) * sx;
            if (sprite.isFlippedX()) x = size.width - x - w;
            // Texture rows start at the top, the sprite's points at the bottom.
            runs.push_back({x - sx, (tr.maxY() - float(j + 1)) * sy - sy, w + 2 * sx, 3 * sy});
        }
    }
    return runs;
}
}  // namespace

namespace {
// Per row of the sprite's texture rectangle (from its top), the longest run of opaque points.
std::vector<std::pair<int, int>> opaqueCore(Sprite& sprite) {
    Texture* texture = sprite.getTexture();
    const std::vector<std::uint8_t>* px = texture ? &texture->ensurePixels() : nullptr;
    const Rect tr = sprite.getTextureRect();
    if (!px || px->empty() || tr.minX() < 0 || tr.minY() < 0 || tr.maxX() > float(texture->width()) ||
        tr.maxY() > float(texture->height()) || tr.minX() != std::floor(tr.minX()) ||
        tr.minY() != std::floor(tr.minY()))
        return {};
    const int x0 = int(tr.minX());
    const int y0 = int(tr.minY());
    const int w = int(tr.size.width);
    std::vector<std::pair<int, int>> core(std::size_t(tr.size.height));
    for (std::size_t j = 0; j < core.size(); ++j) {
        const auto opaque = [&](int i) {
            return pointAlpha(*texture, *px, x0 + i, y0 + int(j)).first == 255;
        };
        for (int i = 0; i < w;) {
            if (!opaque(i)) {
                ++i;
                continue;
            }
            const int first = i;
            while (i < w && opaque(i)) ++i;
            if (i - first > core[j].second - core[j].first) core[j] = {first, i};
        }
    }
    return core;
}
}  // namespace

void MaskLayer::setShownArea(Sprite& paint) {
    area_.assign(reached_.size(), 0);
    const AffineTransform m = paint.nodeToParentTransform();
    for (const Rect& run : paintedRuns(paint))
        forTilesUnder(m.applyToRect(run), [&](int row, int column) { area_[tileIndex(row, column)] = 1; });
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
    maskRuns_.clear();
    if (sprite) {
        sprite->setBlendFunc(kErase);
        maskRuns_ = paintedRuns(*sprite);
        maskCore_ = opaqueCore(*sprite);
    } else {
        maskCore_.clear();
    }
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
    stampMask(points);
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
    std::fill(cleared_.begin(), cleared_.end(), std::uint8_t(0));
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
    if (maskNode) stampMask({maskNode->getPosition()});
    renderTarget->setColorMask(true, true, true, true);
    renderTarget->end();
    showReached();
}

void MaskLayer::stampMask(std::initializer_list<Vec2> points) {
    for (Vec2 p : points) {
        maskNode->setPosition(p);
        // Only the tiles under the mask's texels that erase something: a round dot reaches
        // less than its square box. The mask has no parent here, so its transform is in
        // window coordinates.
        const AffineTransform m = maskNode->nodeToParentTransform();
        for (const Rect& run : maskRuns_)
            forTilesUnder(m.applyToRect(run), [&](int row, int column) {
                std::uint8_t& tile = reached_[tileIndex(row, column)];
                partsChanged_ = partsChanged_ || tile == 0;
                tile = 1;
            });
        if (wholeAlpha_) markCleared();
    }
    if (!stamps_) stamps_ = std::make_unique<Stamps>();
    stamps_->mask = maskNode;
    stamps_->points.assign(points.begin(), points.end());
    renderTarget->renderNode(*stamps_);
}

template <class F>
void MaskLayer::tileRuns(int column0, int column1, int row0, int row1, F shown,
                         std::vector<Rect>& out) const {
    const int w = renderTarget->pixelWidth();
    const int h = renderTarget->pixelHeight();
    std::vector<std::size_t> below, here;
    for (int r = row0; r < row1; ++r) {
        here.clear();
        const float y0 = float(r * kTile);
        const float y1 = float(std::min(h, (r + 1) * kTile));
        for (int c = column0; c < column1;) {
            if (!shown(r, c)) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < column1 && shown(r, c)) ++c;
            const float x0 = float(first * kTile);
            const float x1 = float(std::min(w, c * kTile));
            const auto same = std::find_if(below.begin(), below.end(), [&](std::size_t i) {
                return out[i].origin.x == x0 && out[i].size.width == x1 - x0;
            });
            if (same != below.end()) {
                out[*same].size.height = y1 - out[*same].origin.y;
                here.push_back(*same);
            } else {
                here.push_back(out.size());
                out.push_back({x0, y0, x1 - x0, y1 - y0});
            }
        }
        std::swap(below, here);
    }
}

void MaskLayer::markCleared() {
    const AffineTransform m = maskNode->nodeToParentTransform();
    const Rect tr = maskNode->getTextureRect();
    const Size size = maskNode->getContentSize();
    if (maskCore_.empty() || m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0 || size.width <= 0 ||
        size.height <= 0)
        return;
    // Texels of the mask per window point.
    const float kx = tr.size.width / (size.width * m.a);
    const float ky = tr.size.height / (size.height * m.d);
    const int rows = int(maskCore_.size());
    const int columns = int(tr.size.width);
    forTilesUnder(m.applyToRect({0, 0, size.width, size.height}), [&](int row, int column) {
        std::uint8_t& tile = cleared_[tileIndex(row, column)];
        if (tile) return;
        // The mask's texels over the tile, a texel more all round: filtering reads that far.
        int i0 = int(std::floor((float(column * kTile) - m.tx) * kx)) - 1;
        int i1 = int(std::ceil((float((column + 1) * kTile) - m.tx) * kx)) + 1;
        if (maskNode->isFlippedX()) {
            const int flipped = columns - i1;
            i1 = columns - i0;
            i0 = flipped;
        }
        // Texture rows run from the top, window rows from the bottom.
        const float top = size.height * m.d + m.ty;
        const int j0 = int(std::floor((top - float((row + 1) * kTile)) * ky)) - 1;
        const int j1 = int(std::ceil((top - float(row * kTile)) * ky)) + 1;
        if (i0 < 0 || j0 < 0 || i1 > columns || j1 > rows) return;
        for (int j = j0; j < j1; ++j)
            if (maskCore_[std::size_t(j)].first > i0 || maskCore_[std::size_t(j)].second < i1) return;
        tile = 1;
    });
}

bool MaskLayer::coversBelow() const {
    return inverted_ && wholeAlpha_ && isVisible() && getParent() != nullptr;
}

void MaskLayer::unrevealedParts(const Rect& r, std::vector<Rect>& out) const {
    if (!coversBelow() || r.size.width <= 0 || r.size.height <= 0) {
        out.push_back(r);
        return;
    }
    const std::size_t first = out.size();
    const auto column = [](float x) { return int(std::floor(x / kTile)); };
    const int c0 = std::max(0, column(r.minX()));
    const int c1 = std::min(tileColumns_, column(r.maxX()) + 1);
    const int r0 = std::max(0, column(r.minY()));
    const int r1 = std::min(tileRows_, column(r.maxY()) + 1);
    // A cleared tile outside the shown area shows nothing of the picture, so it covers nothing.
    const auto uncovered = [&](int row, int col) {
        const std::size_t i = tileIndex(row, col);
        return cleared_[i] == 0 || (!area_.empty() && area_[i] == 0);
    };
    tileRuns(c0, c1, r0, r1, uncovered, out);
    // Clipped to r; beyond the texture nothing is covered.
    std::size_t kept = first;
    for (std::size_t i = first; i < out.size(); ++i) {
        const float x0 = std::max(out[i].minX(), r.minX());
        const float x1 = std::min(out[i].maxX(), r.maxX());
        const float y0 = std::max(out[i].minY(), r.minY());
        const float y1 = std::min(out[i].maxY(), r.maxY());
        if (x1 > x0 && y1 > y0) out[kept++] = {x0, y0, x1 - x0, y1 - y0};
    }
    out.resize(kept);
    const float texW = float(renderTarget->pixelWidth());
    const float texH = float(renderTarget->pixelHeight());
    if (r.minX() < 0) out.push_back({r.minX(), r.minY(), std::min(0.0f, r.maxX()) - r.minX(), r.size.height});
    if (r.maxX() > texW)
        out.push_back(
            {std::max(texW, r.minX()), r.minY(), r.maxX() - std::max(texW, r.minX()), r.size.height});
    const float mx0 = std::max(0.0f, r.minX());
    const float mx1 = std::min(texW, r.maxX());
    if (mx1 > mx0) {
        if (r.minY() < 0) out.push_back({mx0, r.minY(), mx1 - mx0, std::min(0.0f, r.maxY()) - r.minY()});
        if (r.maxY() > texH)
            out.push_back({mx0, std::max(texH, r.minY()), mx1 - mx0, r.maxY() - std::max(texH, r.minY())});
    }
}

void MaskLayer::paintOver(PaintedOverSprite& sprite) {
    if (sprite.layer_ == this) return;
    if (sprite.layer_) {
        auto& list = sprite.layer_->paintedOver_;
        list.erase(std::remove(list.begin(), list.end(), &sprite), list.end());
    }
    sprite.layer_ = this;
    paintedOver_.push_back(&sprite);
}

void MaskLayer::addOwnTextures(std::vector<const Texture*>& out) const {
    for (const Node* n :
         {static_cast<const Node*>(ownedObject_.get()), static_cast<const Node*>(ownedMask_.get()),
          static_cast<const Node*>(filler_.get())})
        if (n) n->collectTextures(out);
}

PaintedOverSprite::PaintedOverSprite(const std::string& path) { setTexture(path, true); }

PaintedOverSprite::~PaintedOverSprite() {
    if (!layer_) return;
    auto& list = layer_->paintedOver_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void PaintedOverSprite::draw(Renderer& renderer, const AffineTransform& t) {
    const Size size = getContentSize();
    if (!layer_ || t.b != 0 || t.c != 0 || t.a <= 0 || t.d <= 0 || size.width <= 0 || size.height <= 0) {
        Sprite::draw(renderer, t);
        return;
    }
    const Rect box = t.applyToRect({0, 0, size.width, size.height});
    pieces_.clear();
    layer_->unrevealedParts(box, pieces_);
    if (pieces_.size() == 1 && pieces_[0].origin == box.origin && pieces_[0].size.width == box.size.width &&
        pieces_[0].size.height == box.size.height) {
        Sprite::draw(renderer, t);
        return;
    }
    const Rect tr = getTextureRect();
    const float kx = tr.size.width / size.width;
    const float ky = tr.size.height / size.height;
    SpriteDraw d = drawOf(t);
    for (const Rect& p : pieces_) {
        // Each piece is placed in window points, so that neighbours share their edges exactly.
        const float lx = (p.minX() - t.tx) / t.a;
        const float lw = p.size.width / t.a;
        const float ly = (p.minY() - t.ty) / t.d;
        const float lh = p.size.height / t.d;
        const float u = d.flipX ? size.width - lx - lw : lx;
        // Texture rows start at the top, the sprite's points at the bottom.
        d.textureRect = {tr.minX() + u * kx, tr.minY() + (size.height - ly - lh) * ky, lw * kx, lh * ky};
        d.size = p.size;
        d.transform = AffineTransform::translation(p.minX(), p.minY());
        renderer.drawSprite(d);
    }
}

float MaskLayer::drawnArea() const {
    const Sprite& sprite = *renderTarget->getSprite();
    if (sprite.isVisible()) return sprite.getContentSize().width * sprite.getContentSize().height;
    float area = 0;
    if (parts_->isVisible())
        for (const Rect& p : parts_->parts) area += p.size.width * p.size.height;
    return area;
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
    std::vector<Rect>& parts = parts_->parts;
    parts.clear();
    tileRuns(0, tileColumns_, 0, tileRows_, shown, parts);
    parts_->setVisible(!parts.empty());
}
