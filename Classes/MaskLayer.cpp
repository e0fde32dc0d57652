#include "MaskLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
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
}  // namespace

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
    return complete;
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
    reached_ = {};
    showReached();
}

void MaskLayer::drawInto(bool object) {
    if (object && objectNode) {
        renderTarget->renderNode(*objectNode);
        // The object's soft edges may have lowered the alpha anywhere.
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
    const Rect box = maskNode->getBoundingBox();
    if (reached_.size.width <= 0 || reached_.size.height <= 0) {
        reached_ = box;
        return;
    }
    const float x0 = std::min(reached_.origin.x, box.origin.x);
    const float y0 = std::min(reached_.origin.y, box.origin.y);
    const float x1 = std::max(reached_.origin.x + reached_.size.width, box.origin.x + box.size.width);
    const float y1 = std::max(reached_.origin.y + reached_.size.height, box.origin.y + box.size.height);
    reached_ = {x0, y0, x1 - x0, y1 - y0};
}

void MaskLayer::showReached() {
    const auto w = float(renderTarget->pixelWidth());
    const auto h = float(renderTarget->pixelHeight());
    Rect shown{0, 0, w, h};
    if (inverted_ && wholeAlpha_) {
        // Whole texels, so that the part is drawn one texel to one point like the whole.
        const float x0 = std::clamp(std::floor(reached_.origin.x), 0.0f, w);
        const float y0 = std::clamp(std::floor(reached_.origin.y), 0.0f, h);
        const float x1 = std::clamp(std::ceil(reached_.origin.x + reached_.size.width), 0.0f, w);
        const float y1 = std::clamp(std::ceil(reached_.origin.y + reached_.size.height), 0.0f, h);
        shown = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    Sprite& sprite = *renderTarget->getSprite();
    sprite.setVisible(shown.size.width > 0 && shown.size.height > 0);
    if (!sprite.isVisible()) return;
    // Texture rows start at the top, window rows at the bottom.
    sprite.setTextureRect(
        {shown.origin.x, h - shown.origin.y - shown.size.height, shown.size.width, shown.size.height});
    sprite.setPosition(shown.origin.x + shown.size.width * 0.5f, shown.origin.y + shown.size.height * 0.5f);
}
