#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MaskLayer.h"
#include "TestSupport.h"
#include "engine/platform/GlWindow.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
constexpr Rgb kBlue{0, 0, 255}, kGreen{0, 255, 0}, kRed{255, 0, 0}, kYellow{255, 255, 0};

// Counts the nodes of its kind alive, so that a test sees what the layer destroys.
class Probe : public gb::Sprite {
public:
    explicit Probe(int& alive) : alive_(alive) { ++alive_; }
    ~Probe() override { --alive_; }

private:
    int& alive_;
};

// A scene standing in for the paint station on an offscreen GL context of its own: an opaque
// window-filling background and a soft-edged "car" in a container at the origin, a recoloured
// car, and a dot. Pictures are made by the test.
class MaskLayerTest : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gb::TextureCache::instance().clear();
        gb::Assets::resetReported();
        oldRoot_ = gb::Assets::root();
        root_ = gbtest::freshTestDir("mask-layer");
        gb::Assets::setRoot(root_.string());

        gb::GlWindowOptions o;
        o.width = 960;
        o.height = 640;
        o.offscreen = true;
        o.vsync = false;
        std::string error;
        window_ = gb::GlWindow::create(o, &error);
        ASSERT_NE(window_, nullptr) << error;
        renderer_ = std::make_unique<gb::GlRenderer>();
        ASSERT_TRUE(renderer_->init(&error)) << error;
        gb::GlRenderer::setCurrent(renderer_.get());
        sm().setFrameSize(window_->drawableSize());

        scene_ = runScene();
        auto base = gb::Node::create();
        base_ = scene_->addChild(std::move(base), 2, "paintBase");
        gb::Sprite* bg = base_->addChild(gb::Sprite::create(picture("bg.png", 960, 640, kBlue, 255, false)));
        bg->setAnchorPoint({0, 0});
        car_ = base_->addChild(
            std::make_unique<PaintedOverSprite>(picture("car.png", 400, 200, kGreen, 255, true)));
        car_->setPosition(480, 320);
    }
    void TearDown() override {
        EXPECT_TRUE(eventsOf("assert").empty() || expectAsserts_);
        EngineTest::TearDown();
        if (renderer_) renderer_->releaseGpu(true);
        gb::GlRenderer::setCurrent(nullptr);
        renderer_.reset();
        window_.reset();
        gb::TextureCache::instance().clear();
        gb::Assets::setRoot(oldRoot_);
        gb::Assets::resetReported();
    }

    // A picture of one colour; with softEdge its outer 8 pixels fade out, as a drawn car's
    // outline and the paint dot do. Only the top left `painted` texels are painted, if given.
    std::string picture(const std::string& name, int w, int h, Rgb c, int alpha, bool softEdge,
                        gb::Size painted = {}) {
        std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
                p[0] = std::uint8_t(c.r);
                p[1] = std::uint8_t(c.g);
                p[2] = std::uint8_t(c.b);
                p[3] = std::uint8_t(softEdge && edge < 8 ? alpha * edge / 8 : alpha);
                if (painted.width > 0 && (x >= painted.width || y >= painted.height)) p[3] = 0;
            }
        std::string error;
        EXPECT_TRUE(gb::savePng((root_ / name).string(), px, w, h, &error)) << error;
        return name;
    }
    std::unique_ptr<gb::Sprite> dot(const std::string& name, gb::Vec2 at, int alpha = 255) {
        auto d = gb::Sprite::create(picture(name, 40, 40, kYellow, alpha, false));
        d->setPosition(at);
        return d;
    }
    // A round dot like the paint station's: opaque in the middle, fading out towards its rim,
    // clear in the corners of its box.
    std::unique_ptr<gb::Sprite> disc(const std::string& name, int side) {
        std::vector<std::uint8_t> px(std::size_t(side) * std::size_t(side) * 4, 255);
        const float r = float(side) * 0.5f;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
                const float a = std::clamp((r - d) / (r * 0.5f), 0.0f, 1.0f);
                px[(std::size_t(y) * std::size_t(side) + std::size_t(x)) * 4 + 3] = std::uint8_t(a * 255);
            }
        std::string error;
        EXPECT_TRUE(gb::savePng((root_ / name).string(), px, side, side, &error)) << error;
        return gb::Sprite::create(name);
    }
    std::unique_ptr<gb::Sprite> recoloured() {
        auto s = gb::Sprite::create(picture("car-red.png", 400, 200, kRed, 255, true));
        s->setPosition(480, 320);
        return s;
    }

    // The paint station's protocol: snapshot, the recoloured car over it, the dot off screen,
    // the soft edges closed.
    MaskLayer* layerAfterProtocol() {
        auto layer = MaskLayer::createMaskForObject1(base_, dot("dot.png", {30, 750}));
        layer->mask();
        layer->setObject(recoloured());
        layer->maskWithoutClear();
        layer->fillAlpha();
        layer->paintOver(*car_);
        return scene_->addChild(std::move(layer), 3, "carPaintMask");
    }

    std::vector<std::uint8_t> render() {
        renderer_->beginFrame(960, 640, sm().getWinSize());
        sm().draw(*renderer_);
        renderer_->endFrame();
        return gb::GlRenderer::readPixels(960, 640);
    }
    static Rgb at(const std::vector<std::uint8_t>& px, int x, int y) {
        const std::uint8_t* p = &px[(std::size_t(639 - y) * 960 + std::size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    static int maxDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        int most = 0;
        for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int(a[i]) - int(b[i])));
        return most;
    }
    void stamp(MaskLayer& layer, gb::Vec2 where) {
        layer.maskSprite()->setPosition(where);
        layer.reDrawMask();
    }

    gb::Scene* scene_ = nullptr;
    gb::Node* base_ = nullptr;
    // Left out where the paint over it is whole.
    PaintedOverSprite* car_ = nullptr;
    bool expectAsserts_ = false;

private:
    std::unique_ptr<gb::GlWindow> window_;
    std::unique_ptr<gb::GlRenderer> renderer_;
    std::filesystem::path root_;
    std::string oldRoot_;
};

// The layer changes nothing on screen until the dot passes, soft car edges included.
TEST_F(MaskLayerTest, RightAfterTheProtocolTheScreenLooksAsBefore) {
    const std::vector<std::uint8_t> before = render();
    MaskLayer* layer = layerAfterProtocol();
    EXPECT_LE(maxDifference(before, render()), 1);
    // One texture pixel under each window pixel, shown with the inverted blend.
    EXPECT_EQ(layer->target()->getPosition(), gb::Vec2(480, 320));
    EXPECT_EQ(layer->target()->pixelWidth(), 960);
    EXPECT_EQ(layer->target()->pixelHeight(), 640);
    EXPECT_EQ(layer->target()->getSprite()->getBlendFunc(),
              (gb::BlendFunc{gb::BlendFactor::OneMinusSrcAlpha, gb::BlendFactor::SrcAlpha}));
    EXPECT_EQ(layer->maskSprite()->getBlendFunc(),
              (gb::BlendFunc{gb::BlendFactor::Zero, gb::BlendFactor::OneMinusSrcAlpha}));
    EXPECT_EQ(layer->getPosition(), gb::Vec2(0, 0));
}

TEST_F(MaskLayerTest, APassRevealsThePictureForGoodThereAndNowhereElse) {
    MaskLayer* layer = layerAfterProtocol();
    stamp(*layer, {400, 300});
    const std::vector<std::uint8_t> once = render();
    EXPECT_EQ(at(once, 400, 300), kRed) << "under the dot: the recoloured car";
    EXPECT_EQ(at(once, 418, 318), kRed) << "near the dot's corner";
    EXPECT_EQ(at(once, 425, 300), kGreen) << "beside it the car as it was";
    EXPECT_EQ(at(once, 400, 330), kGreen);
    EXPECT_EQ(at(once, 100, 100), kBlue) << "the background";

    // Over the background the snapshot is revealed, which looks the same; two spots in one
    // pass do what two passes do.
    layer->reDrawMaskAt({{100, 100}, {560, 340}});
    EXPECT_EQ(layer->maskSprite()->getPosition(), gb::Vec2(560, 340));
    layer->maskSprite()->setPosition(30, 750);
    const std::vector<std::uint8_t> twice = render();
    EXPECT_EQ(at(twice, 560, 340), kRed);
    EXPECT_EQ(at(twice, 590, 340), kGreen);
    EXPECT_EQ(at(twice, 100, 100), kBlue);
    EXPECT_EQ(at(twice, 400, 300), kRed) << "the first spot stays revealed";
    // A second pass over a spot changes nothing more.
    stamp(*layer, {400, 300});
    stamp(*layer, {100, 100});
    EXPECT_EQ(maxDifference(twice, render()), 0);
}

// Every window pixel is the picture mixed over the scene by the picture's alpha there, after
// spots apart and overlapping, soft and solid, at and beyond the window's edges: the layer
// draws all the mask has reached, and nothing of it twice.
TEST_F(MaskLayerTest, EveryPixelIsThePictureMixedInByItsAlpha) {
    const std::vector<std::uint8_t> before = render();
    MaskLayer* layer = layerAfterProtocol();
    layer->reDrawMaskAt({{400, 300}, {425, 310}, {700, 100}, {0, 0}, {955, 630}, {480, 700}});
    layer->setMask(dot("half.png", {0, 0}, 128));
    layer->reDrawMaskAt({{200, 500}, {211, 505}, {610, 330}, {628, 350}, {-30, 320}});
    stamp(*layer, {403.5f, 287.25f});
    layer->setMask(disc("disc.png", 72));
    layer->reDrawMaskAt({{520.5f, 250.75f}, {548, 262}, {300.25f, 390}, {12, 600}});
    const std::vector<std::uint8_t> screen = render();
    const std::vector<std::uint8_t> picture = layer->target()->readPixels();
    int worst = 0, mixed = 0;
    for (std::size_t i = 0; i < screen.size(); i += 4) {
        const int a = picture[i + 3];
        mixed += a != 255;
        for (std::size_t k = 0; k < 3; ++k) {
            const int want = (picture[i + k] * (255 - a) + before[i + k] * a + 127) / 255;
            worst = std::max(worst, std::abs(int(screen[i + k]) - want));
        }
    }
    EXPECT_LE(worst, 2);
    EXPECT_GT(mixed, 5 * 40 * 40) << "the spots changed the picture's alpha";
}

// A round dot reaches only the tiles under its disc, not its whole box: less is drawn.
TEST_F(MaskLayerTest, ARoundDotReachesLessThanItsBox) {
    MaskLayer* layer = layerAfterProtocol();
    EXPECT_EQ(layer->drawnArea(), 0) << "nothing reached yet";
    layer->setMask(disc("disc.png", 72));
    layer->reDrawMaskAt({{480, 320}});
    EXPECT_LT(layer->drawnArea(), 80 * 80 * 0.9f);
    EXPECT_GE(layer->drawnArea(), 3.14f * 36 * 36);
}

// Below the layer the car's own picture is left out only where the paint over it has no
// alpha left, which the pixel test above shows changes nothing on screen; drawn whole again
// when the layer is hidden or gone.
TEST_F(MaskLayerTest, TheCarBelowIsLeftOutOnlyWhereThePaintIsWhole) {
    const auto area = [](const std::vector<gb::Rect>& parts) {
        float a = 0;
        for (const gb::Rect& p : parts) a += p.size.width * p.size.height;
        return a;
    };
    const gb::Rect box{280, 220, 400, 200};
    std::vector<gb::Rect> parts;
    MaskLayer* layer = layerAfterProtocol();
    layer->unrevealedParts(box, parts);
    EXPECT_EQ(area(parts), 400 * 200) << "nothing revealed yet";

    // A solid 40 x 40 dot clears the 8 x 8 tiles wholly inside it less a texel of filtering:
    // from 384 to 424 across, those from 392 to 416.
    layer->reDrawMaskAt({{404, 300}});
    parts.clear();
    layer->unrevealedParts(box, parts);
    EXPECT_EQ(area(parts), 400 * 200 - 24 * 24);
    // A soft dot takes alpha away but leaves some: nothing more is left out.
    layer->setMask(dot("half.png", {0, 0}, 128));
    layer->reDrawMaskAt({{600, 300}});
    parts.clear();
    layer->unrevealedParts(box, parts);
    EXPECT_EQ(area(parts), 400 * 200 - 24 * 24);
    // Parts beyond the texture are never covered.
    parts.clear();
    layer->unrevealedParts({900, 600, 100, 100}, parts);
    EXPECT_EQ(area(parts), 100 * 100);

    layer->setVisible(false);
    parts.clear();
    layer->unrevealedParts(box, parts);
    EXPECT_EQ(area(parts), 400 * 200);
    EXPECT_EQ(at(render(), 404, 300), kGreen) << "the car whole under the hidden layer";
    layer->setVisible(true);
    EXPECT_EQ(at(render(), 404, 300), kRed);
    layer->removeFromParent();
    EXPECT_EQ(at(render(), 404, 300), kGreen) << "and whole once the layer is gone";
}

// With a shown area only the picture where the area's sprite has paint is drawn, to the
// tile, whichever way the layer shows it: here the top left quarter of a square over the car.
TEST_F(MaskLayerTest, OnlyThePictureWhereTheAreaHasPaintIsShown) {
    auto area = gb::Sprite::create(picture("area.png", 160, 160, kYellow, 255, false, {80, 80}));
    area->setPosition(400, 300);
    MaskLayer* layer = layerAfterProtocol();
    layer->setShownArea(*area);
    layer->reDrawMaskAt({{390, 330}, {390, 260}, {450, 330}});
    const std::vector<std::uint8_t> px = render();
    EXPECT_EQ(at(px, 380, 340), kRed);
    EXPECT_EQ(at(px, 405, 340), kRed) << "the tile at the edge of the paint";
    EXPECT_EQ(at(px, 412, 340), kGreen) << "beyond it the car as it was";
    EXPECT_EQ(at(px, 450, 330), kGreen);
    EXPECT_EQ(at(px, 380, 270), kGreen);
    layer->removeFromParent();

    auto plain = MaskLayer::createMaskForObject(recoloured(), dot("dot.png", {30, 750}));
    plain->mask();
    plain->setShownArea(*area);
    scene_->addChild(std::move(plain), 3);
    const std::vector<std::uint8_t> shown = render();
    EXPECT_EQ(at(shown, 380, 340), kRed);
    EXPECT_EQ(at(shown, 412, 340), kGreen);
    EXPECT_EQ(at(shown, 380, 270), kGreen);
}

// The dot's partial alpha mixes the two pictures: alpha halves, and so does the mix.
TEST_F(MaskLayerTest, ASoftDotMixesThePictures) {
    MaskLayer* layer = layerAfterProtocol();
    layer->setMask(dot("half.png", {480, 320}, 128));
    layer->reDrawMask();
    const Rgb once = at(render(), 480, 320);
    EXPECT_NEAR(once.r, 128, 2);
    EXPECT_NEAR(once.g, 127, 2);
    EXPECT_EQ(once.b, 0);
    // Each pass erases half of what is left: red builds up towards the whole.
    layer->reDrawMask();
    const Rgb again = at(render(), 480, 320);
    EXPECT_NEAR(again.r, 191, 2);
    EXPECT_NEAR(again.g, 64, 2);
}

// With the ordinary blend the picture shows where the mask has not been.
TEST_F(MaskLayerTest, ThePlainVariantShowsThePictureWhereTheMaskHasNotBeen) {
    auto layer = MaskLayer::createMaskForObject(recoloured(), dot("dot.png", {480, 320}));
    EXPECT_EQ(layer->target()->getSprite()->getBlendFunc(), gb::BlendFunc{});
    layer->mask();
    scene_->addChild(std::move(layer), 3);
    const std::vector<std::uint8_t> px = render();
    EXPECT_EQ(at(px, 480, 320), kGreen) << "erased: the car below";
    EXPECT_EQ(at(px, 400, 320), kRed) << "the recoloured car on top";
    EXPECT_EQ(at(px, 100, 100), kBlue) << "transparent around it";
}

TEST_F(MaskLayerTest, MissingArgumentsAreReportedAndTheLayerStillWorks) {
    expectAsserts_ = true;
    struct Case {
        bool object, mask;
        std::vector<std::string> reports;
    } const cases[] = {
        {false, true, {"Assert failed: Invalid sprite for OBJECT"}},
        {true, false, {"Assert failed: Invalid sprite for mask"}},
        {false,
         false,
         {"Assert failed: Invalid sprite for OBJECT", "Assert failed: Invalid sprite for mask"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.object) + std::to_string(c.mask));
        events.clear();
        auto layer = MaskLayer::createMaskForObject1(c.object ? base_ : nullptr,
                                                     c.mask ? dot("dot.png", {480, 320}) : nullptr);
        std::vector<std::string> reports;
        for (const gb::Json& e : eventsOf("assert")) reports.push_back(e.find("text")->asString());
        EXPECT_EQ(reports, c.reports);
        ASSERT_NE(layer, nullptr);
        // Drawing with a part missing draws what there is.
        layer->mask();
        layer->reDrawMask();
        // Supplied later, the layer works as if it had them from the start.
        if (!c.object) layer->setObject(*base_);
        if (!c.mask) layer->setMask(dot("dot.png", {480, 320}));
        layer->mask();
        layer->setObject(recoloured());
        layer->maskWithoutClear();
        layer->reDrawMask();
        MaskLayer* shown = scene_->addChild(std::move(layer), 3);
        EXPECT_EQ(at(render(), 480, 320), kRed);
        EXPECT_EQ(eventsOf("assert").size(), c.reports.size()) << "nothing more reported";
        shown->removeFromParent();
    }
}

// The object and the mask are outside the tree: the layer destroys what it owns, once, when
// it is replaced or when the layer goes, and never a node of the scene it only draws.
TEST_F(MaskLayerTest, ReplacedNodesAreDestroyedAndBorrowedOnesAreLeftAlone) {
    int alive = 0;
    {
        auto layer =
            MaskLayer::createMaskForObject1(std::make_unique<Probe>(alive), std::make_unique<Probe>(alive));
        EXPECT_EQ(alive, 2);
        layer->setObject(std::make_unique<Probe>(alive));
        layer->setMask(std::make_unique<Probe>(alive));
        EXPECT_EQ(alive, 2) << "the replaced pair went at once";
        // A node of the scene in place of the own one: the own one goes, the scene's stays.
        Probe* inScene = scene_->addChild(std::make_unique<Probe>(alive));
        layer->setObject(*inScene);
        EXPECT_EQ(alive, 2);
        EXPECT_EQ(layer->object(), inScene);
        layer->mask();
        scene_->addChild(std::move(layer), 3, "carPaintMask");
    }
    EXPECT_EQ(alive, 2) << "the layer in the scene owns its mask";
    sm().reset();
    EXPECT_EQ(alive, 0) << "the scene's node and the layer's mask, each once";
}

}  // namespace
