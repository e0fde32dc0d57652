#include "MaskLayer.h"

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
}

void MaskLayer::drawInto(bool object) {
    if (object && objectNode) renderTarget->renderNode(*objectNode);
    renderTarget->setColorMask(false, false, false, true);
    if (maskNode) renderTarget->renderNode(*maskNode);
    renderTarget->setColorMask(true, true, true, true);
    renderTarget->end();
}
