#include "engine/scene/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/Sprite.h"

namespace gb {

RenderTexture::RenderTexture(int width, int height)
    : target_(std::make_unique<RenderTarget>(std::max(1, width), std::max(1, height))) {
    const int w = target_->texture.width();
    const int h = target_->texture.height();
    setContentSize({float(w), float(h)});
    setAnchorPoint({0.5f, 0.5f});
    auto s = Sprite::createWithTexture(target_->texture);
    s->setPosition(float(w) * 0.5f, float(h) * 0.5f);
    sprite_ = addChild(std::move(s));
}

std::unique_ptr<RenderTexture> RenderTexture::create(int width, int height) {
    return std::unique_ptr<RenderTexture>(new RenderTexture(width, height));
}

RenderTexture::~RenderTexture() {
    if (drawing_) end();
    // The sprite points at our texture: let it go before the texture does.
    removeAllChildren();
    if (GlRenderer* r = GlRenderer::existing()) r->forgetTarget(*target_);
}

int RenderTexture::pixelWidth() const { return target_->texture.width(); }
int RenderTexture::pixelHeight() const { return target_->texture.height(); }

void RenderTexture::start(const Color4F* clearTo) {
    if (drawing_) return;
    GlRenderer* r = GlRenderer::current();
    GB_ASSERT(r != nullptr, "render texture: no renderer to draw with");
    if (!r) return;
    const bool ok = r->beginTarget(*target_, clearTo);
    GB_ASSERT(ok, "render texture: the framebuffer cannot be made");
    if (ok) drawing_ = r;
}

void RenderTexture::begin() { start(nullptr); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    const Color4F clear{r, g, b, a};
    start(&clear);
}

void RenderTexture::renderNode(Node& node) {
    if (!drawing_) return;
    // By the node's own transform: its parent's place in the scene does not count.
    node.visit(*drawing_, AffineTransform::identity());
    // Sent now, so that GL state the caller sets next applies only to what follows.
    drawing_->flushPending();
}

void RenderTexture::setColorMask(bool r, bool g, bool b, bool a) {
    if (drawing_) drawing_->setColorMask(r, g, b, a);
}

void RenderTexture::end() {
    if (!drawing_) return;
    drawing_->endTarget();
    drawing_ = nullptr;
}

bool RenderTexture::drawAsScreen(Node& node, Size design) {
    if (drawing_) return false;
    GlRenderer* r = GlRenderer::current();
    if (!r || !r->beginSnapshot(*target_, design)) return false;
    node.visit(*r, AffineTransform::identity());
    r->endTarget();
    return true;
}

std::vector<std::uint8_t> RenderTexture::readPixels() {
    GlRenderer* r = GlRenderer::existing();
    std::vector<std::uint8_t> px = r ? r->readTarget(*target_) : std::vector<std::uint8_t>();
    // Never drawn into on the GPU: the pixels it was made or restored with.
    return px.empty() ? target_->texture.ensurePixels() : px;
}

}  // namespace gb
