#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/driver/Driver.h"
#include "engine/platform/Application.h"
#include "engine/platform/GlWindow.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using gb::GlRenderer;
using gb::Sprite;
using gb::TextureCache;

struct Rgb {
    int r, g, b;
};

using F = gb::BlendFactor;

// An offscreen GL ES context of its own, a renderer on it, and a folder for pictures.
class GlRendererTest : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TextureCache::instance().clear();
        gb::Assets::resetReported();
        oldRoot_ = gb::Assets::root();
        oldMaxSide_ = TextureCache::maxTextureSide();
        root_ = gbtest::freshTestDir("gl-renderer");
        gb::Assets::setRoot(root_.string());
    }
    void TearDown() override {
        EngineTest::TearDown();
        if (renderer_) renderer_->releaseGpu(true);
        renderer_.reset();
        window_.reset();
        TextureCache::instance().clear();
        TextureCache::instance().setScale(1);
        gb::Assets::setRoot(oldRoot_);
        gb::Assets::resetReported();
        TextureCache::setMaxTextureSide(oldMaxSide_);
    }

    void open(int w, int h) {
        gb::GlWindowOptions o;
        o.width = w;
        o.height = h;
        o.offscreen = true;
        o.vsync = false;
        std::string error;
        window_ = gb::GlWindow::create(o, &error);
        ASSERT_NE(window_, nullptr) << error;
        renderer_ = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer_->init(&error)) << error;
        GlRenderer::setCurrent(renderer_.get());
        sm().setFrameSize(window_->drawableSize());
    }

    // Draws the running scene (fade included) and keeps the pixels.
    void render() {
        const gb::Size px = window_->drawableSize();
        w_ = int(px.width);
        h_ = int(px.height);
        renderer_->beginFrame(w_, h_, sm().getWinSize());
        sm().draw(*renderer_);
        renderer_->endFrame();
        pixels_ = GlRenderer::readPixels(w_, h_);
    }

    // The pixel under a design point.
    Rgb at(float x, float y) const {
        const int px = int(x * float(w_) / 960.0f);
        const int py = h_ - 1 - int(y * float(h_) / 640.0f);
        const std::uint8_t* p = &pixels_[(std::size_t(py) * std::size_t(w_) + std::size_t(px)) * 4];
        return {p[0], p[1], p[2]};
    }

    // A picture of solid colour, or two halves (left, right) when `right` is given.
    std::string picture(const std::string& name, int w, int h, Rgb left, Rgb right, int alpha = 255) {
        std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgb c = x < w / 2 ? left : right;
                std::uint8_t* p = &px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                p[0] = std::uint8_t(c.r);
                p[1] = std::uint8_t(c.g);
                p[2] = std::uint8_t(c.b);
                p[3] = std::uint8_t(alpha);
            }
        std::string error;
        EXPECT_TRUE(gb::savePng((root_ / name).string(), px, w, h, &error)) << error;
        return name;
    }
    std::string picture(const std::string& name, int w, int h, Rgb c, int alpha = 255) {
        return picture(name, w, h, c, c, alpha);
    }

    gb::Scene* scene() {
        if (!scene_) scene_ = runScene();
        return scene_;
    }
    Sprite* add(std::unique_ptr<Sprite> s) { return scene()->addChild(std::move(s)); }
    // A plain quad of one colour covering the design rectangle.
    Sprite* quad(float x, float y, float w, float h, gb::Color3B c) {
        Sprite* s = add(Sprite::createEmpty({0, 0, w, h}));
        s->setAnchorPoint({0, 0});
        s->setPosition(x, y);
        s->setColor(c);
        return s;
    }

    // Draws the scene with whole quads and then as usual (trimmed, parts hidden), expects the
    // same pixels and gives the whole quads' area.
    double expectSameWithAndWithoutTrim() {
        renderer_->setTrimming(false);
        render();
        const std::vector<std::uint8_t> whole = pixels_;
        const double area = renderer_->pixelsDrawn();
        renderer_->setTrimming(true);
        render();
        int worst = 0;
        std::size_t worstAt = 0;
        for (std::size_t i = 0; i < whole.size(); ++i)
            if (std::abs(int(whole[i]) - int(pixels_[i])) > worst) {
                worst = std::abs(int(whole[i]) - int(pixels_[i]));
                worstAt = i / 4;
            }
        // Other corners give the rasterizer other sums: a filtered edge may round apart.
        EXPECT_LE(worst, 2) << "at pixel " << worstAt % std::size_t(w_) << "," << worstAt / std::size_t(w_);
        return area;
    }

    // Through the driver, as a script does it: screenshot, context-loss, screenshot.
    std::pair<gb::Texture*, gb::Texture*> screenshotsAroundContextLoss(gb::HeadlessPlatform& platform) {
        const std::string before = (root_ / "before.png").string();
        const std::string after = (root_ / "after.png").string();
        gb::Driver driver(platform, nullptr);
        std::string error;
        EXPECT_TRUE(driver.loadText(
            "screenshot \"" + before + "\"\ncontext-loss\nscreenshot \"" + after + "\"\n", &error))
            << error;
        EXPECT_TRUE(driver.run(&error)) << error;
        return {TextureCache::instance().get(before), TextureCache::instance().get(after)};
    }

    class NoApp final : public gb::Application {
    public:
        bool onLaunched() override { return true; }
        void onEnteredBackground() override {}
        void onWillEnterForeground() override {}
    } app_;
    std::unique_ptr<gb::GlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::vector<std::uint8_t> pixels_;
    int w_ = 0, h_ = 0;
    fs::path root_;
    int oldMaxSide_ = 0;
    std::string oldRoot_;
    gb::Scene* scene_ = nullptr;
};

void expectNear(Rgb got, Rgb want, int tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0}, kWhite{255, 255, 255};

// A transformed sprite covers the pixels its transform says, and nothing next to them.
TEST_F(GlRendererTest, TransformedSpriteCoversItsPixels) {
    struct Case {
        const char* name;
        gb::Vec2 anchor;
        float rotation, scaleX, scaleY;
        std::vector<gb::Vec2> inside, outside;
    };
    // A 100 x 50 picture at (480, 320).
    const std::vector<Case> cases = {
        {"plain, centred", {0.5f, 0.5f}, 0, 1, 1, {{432, 297}, {528, 343}}, {{425, 320}, {480, 350}}},
        {"anchor bottom-left, scaled",
         {0, 0},
         0,
         2,
         0.5f,
         {{484, 322}, {676, 343}},
         {{476, 330}, {690, 330}}},
        // Clockwise quarter turn about the bottom-left corner: x runs down the screen.
        {"anchor bottom-left, 90 degrees, scale 2",
         {0, 0},
         90,
         2,
         2,
         {{485, 315}, {575, 130}},
         {{485, 330}, {590, 200}, {470, 200}}},
        {"centred, 45 degrees",
         {0.5f, 0.5f},
         45,
         1,
         1,
         {{480, 320}, {510, 290}, {450, 350}},
         {{520, 350}, {440, 290}}},
    };
    open(960, 640);
    Sprite* s = add(Sprite::create(picture("red.png", 100, 50, kRed)));
    s->setPosition(480, 320);
    for (const Case& c : cases) {
        s->setAnchorPoint(c.anchor);
        s->setRotation(c.rotation);
        s->setScale(c.scaleX, c.scaleY);
        render();
        for (gb::Vec2 p : c.inside)
            expectNear(
                at(p.x, p.y), kRed, 8,
                std::string(c.name) + " inside " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        for (gb::Vec2 p : c.outside)
            expectNear(at(p.x, p.y), kBlack, 8,
                       std::string(c.name) + " outside " + std::to_string(int(p.x)) + "," +
                           std::to_string(int(p.y)));
    }
}

TEST_F(GlRendererTest, FlipXMirrorsThePictureInPlace) {
    open(960, 640);
    Sprite* s = add(Sprite::create(picture("halves.png", 200, 100, kRed, kBlue)));
    s->setPosition(480, 320);
    render();
    expectNear(at(420, 320), kRed, 8, "left, plain");
    expectNear(at(540, 320), kBlue, 8, "right, plain");
    s->setFlippedX(true);
    render();
    expectNear(at(420, 320), kBlue, 8, "left, flipped");
    expectNear(at(540, 320), kRed, 8, "right, flipped");
    expectNear(at(375, 320), kBlack, 8, "the box stays where it was");
}

// Each case: a backdrop, then a sprite of colour `src` with alpha `srcAlpha` drawn over it
// with the given factors. The expected value is GL's own equation src*S + dst*D.
TEST_F(GlRendererTest, BlendFactorsMeanWhatTheySayInGl) {
    struct Case {
        const char* name;
        gb::BlendFunc blend;
        Rgb src;
        int srcAlpha;
        std::uint8_t opacity;
        Rgb want;
    };
    const Rgb dst{0, 200, 0};
    const Rgb mix{100, 50, 200};
    const std::vector<Case> cases = {
        {"default, opaque", {}, kRed, 255, 255, kRed},
        {"default, half opacity", {}, kRed, 255, 128, {128, 100, 0}},
        {"default, quarter picture alpha", {}, kRed, 64, 255, {64, 150, 0}},
        // src * (1 - a) + dst * a with a = 0.25: mostly the sprite, a little of the backdrop.
        {"1 - src alpha, src alpha", {F::OneMinusSrcAlpha, F::SrcAlpha}, kRed, 64, 255, {191, 50, 0}},
        // Wipes the backdrop where the sprite is opaque, whatever the sprite's colour.
        {"zero, 1 - src alpha (opaque)", {F::Zero, F::OneMinusSrcAlpha}, kRed, 255, 255, kBlack},
        {"zero, 1 - src alpha (quarter)", {F::Zero, F::OneMinusSrcAlpha}, kRed, 64, 255, {0, 150, 0}},
        {"additive", {F::One, F::One}, {100, 0, 200}, 255, 255, {100, 200, 200}},
        // The colour factors, channel by channel.
        {"src colour, zero", {F::SrcColor, F::Zero}, mix, 255, 255, {39, 10, 157}},
        {"1 - src colour, one", {F::OneMinusSrcColor, F::One}, mix, 255, 255, {61, 240, 43}},
        {"dst colour, zero", {F::DstColor, F::Zero}, mix, 255, 255, {0, 39, 0}},
        {"1 - dst colour, zero", {F::OneMinusDstColor, F::Zero}, mix, 255, 255, {100, 11, 200}},
        {"one, 1 - dst colour", {F::One, F::OneMinusDstColor}, mix, 255, 255, {100, 93, 200}},
        // The backdrop is opaque: its alpha is one, and the saturated alpha min(a, 1 - 1) none.
        {"dst alpha, zero", {F::DstAlpha, F::Zero}, mix, 255, 255, mix},
        {"1 - dst alpha, one", {F::OneMinusDstAlpha, F::One}, mix, 255, 255, dst},
        {"src alpha saturate, one", {F::SrcAlphaSaturate, F::One}, mix, 255, 255, dst},
    };
    open(960, 640);
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sm().reset();
        scene_ = nullptr;
        open(960, 640);
        quad(0, 0, 960, 640, {std::uint8_t(dst.r), std::uint8_t(dst.g), std::uint8_t(dst.b)});
        Sprite* s =
            add(Sprite::create(picture("src" + std::to_string(i++) + ".png", 64, 64, c.src, c.srcAlpha)));
        s->setPosition(480, 320);
        s->setOpacity(c.opacity);
        s->setBlendFunc(c.blend);
        render();
        expectNear(at(480, 320), c.want, 3, c.name);
        expectNear(at(100, 100), dst, 1, "backdrop untouched");
    }
}

// Exact fit on a 16:9 drawable: x and y scale on their own, no borders.
TEST_F(GlRendererTest, ExactFitStretchesTheDesignOverTheDrawable) {
    open(1280, 720);
    quad(0, 0, 96, 64, {255, 0, 0});      // bottom-left tenth
    quad(864, 576, 96, 64, {0, 0, 255});  // top-right tenth
    quad(470, 310, 20, 20, {255, 255, 255});
    render();
    ASSERT_EQ(w_, 1280);
    ASSERT_EQ(h_, 720);
    auto pixel = [&](int x, int y) {  // y from the top, as in the file
        const std::uint8_t* p = &pixels_[(std::size_t(y) * 1280 + std::size_t(x)) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    // 96 x 64 points are 128 x 72 pixels.
    expectNear(pixel(2, 717), kRed, 2, "bottom-left corner");
    expectNear(pixel(125, 650), kRed, 2, "inside the bottom-left tenth");
    expectNear(pixel(131, 650), kBlack, 2, "right of it");
    expectNear(pixel(125, 645), kBlack, 2, "above it");
    expectNear(pixel(1277, 2), kBlue, 2, "top-right corner");
    expectNear(pixel(1154, 70), kBlue, 2, "inside the top-right tenth");
    // Design (480, 320) is the drawable's centre (640, 360).
    expectNear(pixel(640, 360), kWhite, 2, "centre");
    expectNear(pixel(640 + 15, 360), kBlack, 2, "right of the centre square (10 points = 13.3 pixels)");
    // Touches map back the same way.
    const gb::Vec2 d = sm().viewToDesign({640, 360});
    EXPECT_FLOAT_EQ(d.x, 480);
    EXPECT_FLOAT_EQ(d.y, 320);
}

TEST_F(GlRendererTest, FadeIsBlackAtItsMiddle) {
    open(960, 640);
    quad(0, 0, 960, 640, {255, 255, 255});
    auto next = gb::Scene::create("Next");
    Sprite* n = next->addChild(Sprite::createEmpty({0, 0, 960, 640}));
    n->setAnchorPoint({0, 0});
    n->setColor({0, 0, 255});
    sm().replaceScene(std::move(next), 1.0);
    struct Step {
        int frames;
        Rgb want;
        int tolerance;
    };
    // 1 s fade: the old white scene darkens for 30 frames, the new blue one lightens for 30.
    for (const Step& s :
         std::vector<Step>{{15, {128, 128, 128}, 6}, {15, kBlack, 1}, {15, {0, 0, 128}, 6}, {15, kBlue, 1}}) {
        frames(s.frames);
        render();
        expectNear(at(480, 320), s.want, s.tolerance,
                   "after " + std::to_string(sm().frameCount()) + " frames");
    }
}

TEST_F(GlRendererTest, MissingPictureDrawsThePlaceholder) {
    open(960, 640);
    Sprite* s = add(Sprite::create("not/there.png"));
    s->setPosition(480, 320);
    s->setScale(4);
    render();
    // Magenta and black checks of 8 pixels, here 32 points each.
    expectNear(at(480 - 48, 320 + 48), {255, 0, 255}, 4, "a magenta check");
    expectNear(at(480 - 16, 320 + 48), kBlack, 4, "the black one beside it");
    EXPECT_EQ(eventsOf("missing-asset").size(), 1u);
}

// A picture the GPU will not take (here one a texel wider than it says it takes, let through by
// the cache as on a GPU that says more than it gives) is reported once and drawn as the
// placeholder's checks, not as nothing.
TEST_F(GlRendererTest, APictureTheGpuRefusesIsReportedOnceAndDrawnAsChecks) {
    open(960, 640);
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    ASSERT_GT(max, 0);
    TextureCache::setMaxTextureSide(int(max) * 2);
    Sprite* s = add(Sprite::create(picture("too-wide.png", int(max) + 1, 4, kGreen)));
    s->setAnchorPoint({0, 0});
    s->setScale(960.0f / float(max + 1), 160);
    for (int i = 0; i < 2; ++i) render();
    // Four checks across the window and four up it.
    expectNear(at(120, 560), {255, 0, 255}, 4, "a magenta check");
    expectNear(at(360, 560), kBlack, 4, "the black one beside it");
    const auto broken = eventsOf("broken-asset");
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].find("path")->asString(), "too-wide.png");
    const std::string reason = broken[0].find("reason")->asString();
    EXPECT_NE(reason.find("refused by the GPU (GL error 0x"), std::string::npos) << reason;
}

// A picture larger than the GPU takes is drawn from tiles exactly as it would be whole: at
// scale 1, scaled, turned, flipped, and through texture rectangles crossing the seams. Every
// texel differs from its neighbours, so a tile that filtered its seam with the wrong texel (or
// a part drawn a texel off) shows. With a limit of 64 the 150 x 100 picture is a grid of 3 x 2.
TEST_F(GlRendererTest, PicturesLargerThanTheGpuTakesDrawAsIfWhole) {
    open(960, 640);
    const int w = 150, h = 100;
    std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(std::size_t(y) * w + std::size_t(x)) * 4];
            p[0] = std::uint8_t(x * 255 / (w - 1));
            p[1] = std::uint8_t(y * 255 / (h - 1));
            p[2] = std::uint8_t((x * 37 + y * 91) % 256);
            p[3] = std::uint8_t(x % 5 == 0 ? 160 : 255);
        }
    std::string error;
    for (const char* name : {"whole.png", "tiled.png"})
        ASSERT_TRUE(gb::savePng((root_ / name).string(), px, w, h, &error)) << error;
    quad(0, 0, 960, 640, {40, 40, 40});

    const struct {
        const char* what;
        gb::Vec2 at;
        float scale, rotation;
        bool flip;
        gb::Rect rect;  // empty: the whole picture
    } cases[] = {
        {"at scale 1", {480, 320}, 1, 0, false, {}},
        {"off whole pixels", {480.4f, 320.3f}, 1, 0, false, {}},
        {"scaled", {480, 320}, 3.7f, 0, false, {}},
        {"shrunk", {480, 320}, 0.6f, 0, false, {}},
        {"turned", {480, 320}, 2.2f, 30, false, {}},
        {"flipped", {480, 320}, 1.5f, 0, true, {}},
        {"a rectangle across the seams", {480, 320}, 2, 0, false, {30, 20, 100, 70}},
        {"a rectangle in one tile", {480, 320}, 3, 0, false, {70, 65, 40, 30}},
        {"a rectangle flipped and turned", {480, 320}, 2.5f, -50, true, {50, 10, 90, 85}},
    };
    TextureCache::setMaxTextureSide(4096);
    Sprite* whole = add(Sprite::create("whole.png"));
    Sprite* tiled = add(Sprite::create("tiled.png"));
    const auto drawWith = [&](Sprite* shown, const auto& c) {
        whole->setVisible(shown == whole);
        tiled->setVisible(shown == tiled);
        shown->setPosition(c.at.x, c.at.y);
        shown->setScale(c.scale);
        shown->setRotation(c.rotation);
        shown->setFlippedX(c.flip);
        shown->setTextureRect(c.rect.size.width > 0 ? c.rect : gb::Rect(0, 0, float(w), float(h)));
        render();
        return pixels_;
    };
    // The largest difference of any channel, and where.
    const auto expectSame = [&](const std::vector<std::uint8_t>& got,
                                const std::vector<std::uint8_t>& expected, const char* what) {
        ASSERT_EQ(got.size(), expected.size());
        int worst = 0;
        std::size_t worstAt = 0, differing = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const int d = std::abs(int(got[i]) - int(expected[i]));
            differing += d > 0;
            if (d > worst) worst = d, worstAt = i / 4;
        }
        EXPECT_LE(worst, 2) << what << ": at pixel " << worstAt % std::size_t(w_) << ", "
                            << worstAt / std::size_t(w_) << " (" << differing << " values differ)";
    };
    for (const auto& c : cases) {
        // The limit counts when a picture goes up: the whole one went up under 4096.
        TextureCache::setMaxTextureSide(4096);
        const std::vector<std::uint8_t> expected = drawWith(whole, c);
        TextureCache::setMaxTextureSide(64);
        expectSame(drawWith(tiled, c), expected, c.what);
        // Drawn from tiles indeed: the background and one call for each of the six it shows.
        if (c.rect.size.width == 0) {
            EXPECT_EQ(renderer_->drawCalls(), 7) << c.what;
        }
        // And it is the picture, not the background.
        const Rgb centre = at(480, 320);
        EXPECT_FALSE(centre.r == 40 && centre.g == 40 && centre.b == 40) << c.what;
    }
    EXPECT_FALSE(tiled->getTexture()->isPlaceholder());
    EXPECT_TRUE(eventsOf("broken-asset").empty());

    // A lost context: the tiles are made again from the file, under the same limit.
    const std::vector<std::uint8_t> before = drawWith(tiled, cases[4]);
    renderer_->releaseGpu(false);
    ASSERT_TRUE(renderer_->init(&error)) << error;
    TextureCache::setMaxTextureSide(64);
    expectSame(drawWith(tiled, cases[4]), before, "after a lost context");
    // Let go when unused, and made again when drawn again.
    renderer_->releaseUnused({whole->getTexture()});
    expectSame(drawWith(tiled, cases[4]), before, "after being let go");
    EXPECT_TRUE(eventsOf("broken-asset").empty());
}

// One draw call per run of sprites sharing texture and blend factors, in drawing order.
TEST_F(GlRendererTest, BatchesRunsOfTheSameTextureAndBlend) {
    open(960, 640);
    const std::string a = picture("a.png", 8, 8, kRed);
    const std::string b = picture("b.png", 8, 8, kBlue);
    // Too large to share a page.
    const std::string large = picture("large.png", 1100, 8, kGreen);
    struct Case {
        const char* order;  // a, b: small pictures; L: a large one; q: plain quad; A: picture a, additive
        int drawCalls;
    };
    const std::vector<Case> cases = {{"aaaa", 1}, {"aabb", 1}, {"abab", 1}, {"aLa", 3},
                                     {"aqqa", 3}, {"aAa", 3},  {"", 0}};
    for (const Case& c : cases) {
        scene()->removeAllChildren();
        sm().drainReleasePool();
        for (const char* k = c.order; *k; ++k) {
            std::unique_ptr<Sprite> s = *k == 'q' ? Sprite::createEmpty({0, 0, 8, 8})
                                                  : Sprite::create(*k == 'b'   ? b
                                                                   : *k == 'L' ? large
                                                                               : a);
            if (*k == 'A') s->setBlendFunc({F::One, F::One});
            add(std::move(s))->setPosition(float(20 * (k - c.order) + 10), 10);
        }
        render();
        EXPECT_EQ(renderer_->drawCalls(), c.drawCalls) << c.order;
        EXPECT_EQ(renderer_->spritesDrawn(), int(std::string(c.order).size())) << c.order;
    }
}

// An opaque picture under the usual blend is drawn without blending: the pixels are what
// blending would give, at full opacity and rotated; a faded one, one with a clear texel, and
// a texture rectangle that runs past its picture (into the page's clear texels) still blend.
TEST_F(GlRendererTest, OpaquePicturesLookAsBlendedOnes) {
    open(960, 640);
    quad(0, 0, 960, 640, {0, 0, 255});
    const std::string red = picture("red.png", 40, 40, kRed);
    std::vector<std::uint8_t> px(40 * 40 * 4, 255);
    for (std::size_t i = 0; i < px.size(); i += 4) px[i + 1] = px[i + 2] = 0;
    px[3] = 0;  // its top left texel is clear
    std::string error;
    ASSERT_TRUE(gb::savePng((root_ / "nearly.png").string(), px, 40, 40, &error)) << error;

    add(Sprite::create(red))->setPosition(100, 100);
    Sprite* rotated = add(Sprite::create(red));
    rotated->setPosition(200, 100);
    rotated->setRotation(30);
    add(Sprite::create(red))->setPosition(300, 100);
    scene()->getChildren().back()->setOpacity(128);
    add(Sprite::create("nearly.png"))->setPosition(400, 100);
    // The last picture on its shelf: the page is clear beyond it.
    Sprite* past = add(Sprite::create(picture("green.png", 40, 40, kGreen), {0, 0, 80, 40}));
    past->setAnchorPoint({0, 0});
    past->setPosition(500, 100);
    render();
    expectNear(at(100, 100), kRed, 0, "opaque");
    expectNear(at(200, 100), kRed, 0, "rotated");
    const Rgb faded = at(300, 100);
    EXPECT_NEAR(faded.r, 128, 2);
    EXPECT_NEAR(faded.b, 127, 2);
    expectNear(at(380.5f, 119.5f), kBlue, 0, "the clear texel shows what lies below");
    expectNear(at(400, 100), kRed, 0, "beside it");
    expectNear(at(520, 120), kGreen, 0, "the picture's part of the rectangle");
    expectNear(at(570, 120), kBlue, 0, "past the picture nothing is written");
}

// A picture drawn one texel to one whole pixel is sampled nearest, which reads what bilinear
// would; the same picture half a pixel off, in the same frame or the next, is still filtered.
TEST_F(GlRendererTest, PixelExactSpritesLookTheSameAndOthersStayFiltered) {
    open(960, 640);
    const std::string halves = picture("halves.png", 40, 20, kRed, kBlue);
    Sprite* exact = add(Sprite::create(halves));
    exact->setAnchorPoint({0, 0});
    exact->setPosition(100, 100);
    // Shown one texel a pixel but off the pixel grid: drawn on the nearest whole pixels.
    Sprite* off = add(Sprite::create(halves));
    off->setAnchorPoint({0, 0});
    off->setPosition(200.4f, 100);
    // Scaled: filtered where it lies. The boundary of its halves falls on pixel 340's centre.
    Sprite* scaled = add(Sprite::create(halves));
    scaled->setAnchorPoint({0, 0});
    scaled->setPosition(300.5f, 100);
    scaled->setScale(2);
    render();
    expectNear(at(119, 110), kRed, 0, "exact, the last red column");
    expectNear(at(120, 110), kBlue, 0, "exact, the first blue column");
    expectNear(at(219, 110), kRed, 0, "snapped, the last red column");
    expectNear(at(220, 110), kBlue, 0, "snapped, the first blue column");
    const auto mixed = [&](float x, const std::string& what) {
        const Rgb m = at(x, 110);
        EXPECT_NEAR(m.r, 128, 3) << what;
        EXPECT_NEAR(m.b, 127, 3) << what;
    };
    mixed(340, "scaled");
    exact->removeFromParent();
    off->removeFromParent();
    render();
    mixed(340, "the filter the exact sprites left behind is put back");

    // Without snapping, half a pixel off mixes the boundary column.
    renderer_->setSnapping(false);
    Sprite* half = add(Sprite::create(halves));
    half->setAnchorPoint({0, 0});
    half->setPosition(200.5f, 100);
    render();
    mixed(220, "not snapped");
}

// On a 1920 x 1280 drawable a sprite of a 2x picture shows each texel on one pixel, laid out
// by its points as the 1x picture is; a texture rectangle in points picks the same part in
// either set. The switch from the 1x set drops the GPU copies first, pages and all.
TEST_F(GlRendererTest, TwoXPicturesShowATexelAPixelInTheLayoutOfTheirPoints) {
    open(1920, 1280);
    // 1x: grey. 2x: one-texel columns of red and blue, which any filtering would mix.
    std::vector<std::uint8_t> stripes(40 * 20 * 4, 255);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            std::uint8_t* p = &stripes[std::size_t(y * 40 + x) * 4];
            p[0] = x % 2 ? 0 : 255;
            p[1] = 0;
            p[2] = x % 2 ? 255 : 0;
        }
    std::string error;
    fs::create_directories(root_ / "@2x");
    ASSERT_TRUE(gb::savePng((root_ / "@2x/s.png").string(), stripes, 40, 20, &error)) << error;
    const std::string pic = picture("s.png", 20, 10, {128, 128, 128});
    // A picture too wide for a page has a texture of its own: both kinds switch.
    const std::string wide = picture("wide.png", 300, 10, {128, 128, 128});
    std::vector<std::uint8_t> wideStripes(600 * 20 * 4);
    for (std::size_t i = 0; i < wideStripes.size(); i += 4) {
        const bool odd = (i / 4) % 2;
        wideStripes[i] = odd ? 0 : 255;
        wideStripes[i + 2] = odd ? 255 : 0;
        wideStripes[i + 3] = 255;
    }
    ASSERT_TRUE(gb::savePng((root_ / "@2x/wide.png").string(), wideStripes, 600, 20, &error)) << error;

    Sprite* whole = add(Sprite::create(pic));
    whole->setAnchorPoint({0, 0});
    whole->setPosition(100, 100);
    Sprite* part = add(Sprite::create(pic, gb::Rect(5, 0, 5, 10)));
    part->setAnchorPoint({0, 0});
    part->setPosition(300, 100);
    Sprite* long_ = add(Sprite::create(wide));
    long_->setAnchorPoint({0, 0});
    long_->setPosition(100, 200);
    const auto pixel = [&](int x, int yUp) {
        const std::uint8_t* p = &pixels_[(std::size_t(h_ - 1 - yUp) * std::size_t(w_) + std::size_t(x)) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    render();
    expectNear(pixel(210, 210), {128, 128, 128}, 0, "the 1x picture, before the switch");

    renderer_->releaseUnused({});
    TextureCache::instance().setScale(
        2, {TextureCache::instance().find(pic), TextureCache::instance().find(wide)});
    EXPECT_EQ(whole->getContentSize(), gb::Size(20, 10));
    render();
    for (int x = 0; x < 40; ++x) {
        const Rgb want = x % 2 ? kBlue : kRed;
        expectNear(pixel(200 + x, 210), want, 0, "whole, texel " + std::to_string(x));
        expectNear(pixel(200 + x, 419), want, 0, "wide, texel " + std::to_string(x));
    }
    for (int x = 0; x < 10; ++x)
        expectNear(pixel(600 + x, 210), x % 2 ? kBlue : kRed, 0, "part, texel " + std::to_string(10 + x));
    expectNear(pixel(240, 210), kBlack, 0, "nothing past its 20 points");
    expectNear(pixel(610, 210), kBlack, 0, "nothing past the part's 5 points");
    EXPECT_TRUE(eventsOf("broken-asset").empty());
}

// Render targets are not snapped: what a mask reveals is worked out from where its stamps
// were asked to go.
TEST_F(GlRendererTest, StampsIntoRenderTargetsStayWhereTheyWereAsked) {
    open(960, 640);
    auto rt = gb::RenderTexture::create(200, 100);
    gb::RenderTexture* target = rt.get();
    scene()->addChild(std::move(rt))->setPosition(480, 320);
    auto stamp = Sprite::create(picture("stamp.png", 40, 20, kRed, kBlue));
    stamp->setAnchorPoint({0, 0});
    stamp->setPosition(10.5f, 10);
    target->beginWithClear(0, 0, 0, 1);
    target->renderNode(*stamp);
    target->end();
    render();
    // The target's (10.5, 10) is the window's (390.5, 280).
    const Rgb m = at(410, 290);
    EXPECT_NEAR(m.r, 128, 3);
    EXPECT_NEAR(m.b, 127, 3);
}

// Pictures that share atlas pages draw as they would from textures of their own: no colour of
// a neighbour at their edges, however far they are scaled up, and more pages as they fill.
TEST_F(GlRendererTest, PicturesSharingPagesDrawAsTheirOwn) {
    open(960, 640);
    const std::string red = picture("red.png", 6, 6, kRed);
    const std::string blue = picture("blue.png", 6, 6, kBlue);
    Sprite* r = add(Sprite::create(red));
    r->setPosition(300, 320);
    r->setScale(40);
    Sprite* b = add(Sprite::create(blue));
    b->setPosition(620, 320);
    b->setScale(40);
    render();
    EXPECT_EQ(renderer_->drawCalls(), 1);
    // Inside the scaled quads, up to their very edges (120 points either side).
    for (float dx : {-119.0f, -60.0f, 0.0f, 60.0f, 119.0f})
        for (float dy : {-119.0f, 0.0f, 119.0f}) {
            expectNear(at(300 + dx, 320 + dy), kRed, 8,
                       "red at " + std::to_string(dx) + "," + std::to_string(dy));
            expectNear(at(620 + dx, 320 + dy), kBlue, 8,
                       "blue at " + std::to_string(dx) + "," + std::to_string(dy));
        }

    // Five pictures of 500 x 500 fill one page of four and start a second.
    scene()->removeAllChildren();
    sm().drainReleasePool();
    const Rgb colours[] = {kRed, kGreen, kBlue, kWhite, kRed};
    for (int i = 0; i < 5; ++i) {
        Sprite* s = add(Sprite::create(picture("big" + std::to_string(i) + ".png", 500, 500, colours[i])));
        s->setScale(0.2f);
        s->setPosition(float(100 + 150 * i), 320);
    }
    render();
    EXPECT_EQ(renderer_->drawCalls(), 2);
    for (int i = 0; i < 5; ++i)
        expectNear(at(float(100 + 150 * i), 320), colours[i], 8, "big " + std::to_string(i));
}

// A tinted sprite in a run of plain ones shares their draw call and keeps its colour.
TEST_F(GlRendererTest, TintInsideABatchKeepsEveryColour) {
    open(960, 640);
    const std::string w = picture("white.png", 50, 50, kWhite);
    for (int i = 0; i < 3; ++i) {
        Sprite* s = add(Sprite::create(w));
        s->setPosition(float(100 + 100 * i), 100);
        if (i == 1) s->setColor({0, 0, 255});
    }
    render();
    EXPECT_EQ(renderer_->drawCalls(), 1);
    expectNear(at(100, 100), kWhite, 2, "plain before");
    expectNear(at(200, 100), kBlue, 2, "tinted");
    expectNear(at(300, 100), kWhite, 2, "plain after");
}

// Through the driver, as a script uses it: the frame after a lost context looks the same,
// pictures coming back from their files.
TEST_F(GlRendererTest, ContextLossLeavesThePictureUnchanged) {
    Sprite* s = add(Sprite::create(picture("halves.png", 300, 200, kRed, kBlue)));
    s->setPosition(400, 300);
    s->setRotation(30);
    quad(700, 100, 100, 100, {250, 200, 0})->setOpacity(150);

    gb::HeadlessPlatform platform(app_);
    const auto [a, b] = screenshotsAroundContextLoss(platform);
    ASSERT_FALSE(a->isPlaceholder());
    ASSERT_EQ(a->width(), 960);
    EXPECT_EQ(a->ensurePixels(), b->ensurePixels());
    // And it is the real picture, not a blank frame.
    const auto& px = a->ensurePixels();
    const std::size_t centre = (std::size_t(640 - 300) * 960 + 400) * 4;
    EXPECT_GT(px[centre] + px[centre + 2], 200);
}

// Headless frames draw nothing unless every frame is to be rendered (to time real frames
// without a window); then each is drawn offscreen.
TEST_F(GlRendererTest, HeadlessRendersEveryFrameOnlyWhenAsked) {
    quad(100, 100, 100, 100, {250, 0, 0});
    gb::HeadlessPlatform platform(app_);
    platform.runFrame();
    EXPECT_EQ(platform.renderer(), nullptr) << "no context for frames nobody looks at";
    platform.setRenderEveryFrame(true);
    platform.setStats(true);
    platform.runFrame();
    ASSERT_NE(platform.renderer(), nullptr);
    EXPECT_GE(platform.renderer()->drawCalls(), 1);
}

// A clip rectangle keeps drawing inside it, nested clips intersect, and popping restores.
TEST_F(GlRendererTest, ClipRectanglesLimitDrawing) {
    open(1280, 720);  // clips are in design points whatever the drawable
    struct Probe : gb::Node {
        void draw(gb::Renderer& r, const gb::AffineTransform&) override {
            gb::SpriteDraw white;
            white.size = {960, 640};
            white.textureRect = {0, 0, 960, 640};
            r.pushClip({100, 100, 200, 200});
            r.pushClip({200, 50, 400, 200});  // leaves (200..300, 100..250)
            r.drawSprite(white);
            r.popClip();
            white.color = {255, 0, 0, 255};
            white.size = {960, 40};
            white.transform = gb::AffineTransform::translation(0, 100);
            r.drawSprite(white);  // only (100..300, 100..140) of this band shows
            r.popClip();
            white.color = {0, 0, 255, 255};
            white.size = {50, 50};
            white.transform = {};
            r.drawSprite(white);  // no clip: the corner
        }
    };
    scene()->addChild(std::make_unique<Probe>());
    render();
    expectNear(at(250, 200), kWhite, 2, "inside both");
    expectNear(at(150, 200), kBlack, 2, "inside the outer only");
    expectNear(at(250, 270), kBlack, 2, "inside the inner only");
    expectNear(at(150, 120), kRed, 2, "band inside the outer clip");
    expectNear(at(350, 120), kBlack, 2, "band outside it");
    expectNear(at(20, 20), kBlue, 2, "after the last pop");
}

// The recoloured picture stays hidden until a dot erases the texture's alpha: with
// (OneMinusSrcAlpha, SrcAlpha) the screen below shows wherever alpha is still 1.
TEST_F(GlRendererTest, RenderTextureAlphaMaskRevealsItsPictureUnderTheDot) {
    open(960, 640);
    Sprite* below = add(Sprite::create(picture("below.png", 960, 640, kBlue)));
    below->setAnchorPoint({0, 0});

    auto rt = gb::RenderTexture::create(960, 640);
    gb::RenderTexture* target = rt.get();
    target->setPosition(480, 320);
    target->getSprite()->setBlendFunc({F::OneMinusSrcAlpha, F::SrcAlpha});

    // Nodes with no parent, drawn by their own transforms.
    auto picture1 = Sprite::create(picture("above.png", 960, 640, kRed));
    picture1->setAnchorPoint({0, 0});
    auto dot = Sprite::create(picture("dot.png", 40, 40, kWhite));
    dot->setPosition(300, 200);
    dot->setBlendFunc({F::Zero, F::OneMinusSrcAlpha});

    target->beginWithClear(0, 0, 0, 0);
    target->renderNode(*picture1);
    target->setColorMask(false, false, false, true);
    target->renderNode(*dot);
    target->setColorMask(true, true, true, true);
    target->end();
    scene()->addChild(std::move(rt));

    render();
    expectNear(at(300, 200), kRed, 2, "under the dot: the texture's picture");
    expectNear(at(315, 215), kRed, 2, "still under the dot");
    for (gb::Vec2 p : std::vector<gb::Vec2>{{330, 200}, {300, 230}, {10, 10}, {950, 630}, {600, 400}})
        expectNear(
            at(p.x, p.y), kBlue, 2,
            "elsewhere the screen below, at " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    // The texture itself: colour kept everywhere, alpha gone under the dot only.
    const std::vector<std::uint8_t> px = target->readPixels();
    auto texel = [&](int x, int yFromBottom) {
        return &px[(std::size_t(639 - yFromBottom) * 960 + std::size_t(x)) * 4];
    };
    EXPECT_EQ(texel(300, 200)[0], 255);
    EXPECT_EQ(texel(300, 200)[3], 0);
    EXPECT_EQ(texel(100, 100)[3], 255);

    // More drawing without clearing keeps what is there; a second pass over the spot changes nothing.
    dot->setPosition(600, 400);
    target->begin();
    target->setColorMask(false, false, false, true);
    target->renderNode(*dot);
    target->end();
    render();
    expectNear(at(300, 200), kRed, 2, "the first spot stays revealed");
    expectNear(at(600, 400), kRed, 2, "the second spot too");
    expectNear(at(450, 300), kBlue, 2, "between them, still the screen");
}

// Quads of pictures with clear margins leave the margins out where they could change no
// pixel: the frame is the same as with whole quads, for fewer pixels. The clear texels far
// from the disc are magenta, so a margin left out under a blend that shows them is seen.
TEST_F(GlRendererTest, TrimmedQuadsDrawWhatWholeOnesDo) {
    open(960, 640);
    // A soft-edged disc, off centre, in the middle of a picture with wide clear margins.
    const auto disc = [&](const std::string& name, int w, int h) {
        std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                const float d = std::hypot(float(x) - 0.4f * float(w), float(y) - 0.55f * float(h)) /
                                (0.25f * float(std::min(w, h)));
                const int a = std::clamp(int((1.2f - d) * 400.0f), 0, 255);
                p[0] = a ? std::uint8_t(x * 255 / w) : 255;
                p[1] = a ? std::uint8_t(y * 255 / h) : 0;
                p[2] = a ? 90 : 255;
                p[3] = std::uint8_t(a);
            }
        std::string error;
        EXPECT_TRUE(gb::savePng((root_ / name).string(), px, w, h, &error)) << error;
        return name;
    };
    const std::string small = disc("small.png", 90, 70);
    const std::string large = disc("large.png", 1100, 300);  // too wide for a page: a texture of its own
    quad(0, 0, 960, 640, {40, 60, 80});
    struct Case {
        const char* name;
        std::string picture;
        gb::Vec2 at;
        float rotation = 0, scaleX = 1, scaleY = 1;
        bool flip = false;
        gb::Color3B tint{255, 255, 255};
        std::uint8_t opacity = 255;
        gb::BlendFunc blend{};
        gb::Rect rect{};  // empty: the whole picture
    };
    const F kSA = F::SrcAlpha, kOne = F::One, kOmsa = F::OneMinusSrcAlpha;
    const std::vector<Case> cases = {
        {"plain", small, {60, 60}},
        {"off the pixel grid", small, {160.3f, 60.7f}},
        {"scaled up, unevenly", small, {300, 80}, 0, 2.3f, 1.7f},
        {"scaled down", small, {420, 60}, 0, 0.45f, 0.6f},
        {"rotated", small, {520, 80}, 33},
        {"flipped", small, {640, 60}, 0, 1, 1, true},
        {"flipped, rotated, scaled", small, {780, 90}, -70, 1.4f, 0.8f, true},
        {"tinted, faded", small, {60, 200}, 0, 1, 1, false, {200, 120, 255}, 150},
        {"adds", small, {180, 200}, 0, 1, 1, false, {255, 255, 255}, 255, {kSA, kOne}},
        // The clear texels' colour counts under these: nothing may be left out.
        {"premultiplied blend", small, {300, 200}, 0, 1, 1, false, {255, 255, 255}, 255, {kOne, kOmsa}},
        {"multiplies", small, {420, 200}, 0, 1, 1, false, {255, 255, 255}, 255, {F::DstColor, F::Zero}},
        {"a frame of a sheet",
         small,
         {540, 200},
         0,
         1.5f,
         1.5f,
         false,
         {255, 255, 255},
         255,
         {},
         {10, 5, 50, 40}},
        {"a frame past the disc", small, {660, 200}, 0, 2, 2, true, {255, 255, 255}, 255, {}, {2, 3, 20, 60}},
        {"a frame of clear texels",
         small,
         {780, 200},
         0,
         1,
         1,
         false,
         {255, 255, 255},
         255,
         {},
         {0, 0, 8, 8}},
        {"its own texture", large, {480, 450}, 8, 0.8f, 0.9f, true},
    };
    for (const Case& c : cases) {
        Sprite* s =
            add(c.rect.size.width > 0 ? Sprite::create(c.picture, c.rect) : Sprite::create(c.picture));
        s->setPosition(c.at.x, c.at.y);
        s->setRotation(c.rotation);
        s->setScale(c.scaleX, c.scaleY);
        s->setFlippedX(c.flip);
        s->setColor(c.tint);
        s->setOpacity(c.opacity);
        s->setBlendFunc(c.blend);
    }
    const double wholeArea = expectSameWithAndWithoutTrim();
    EXPECT_LT(renderer_->pixelsDrawn(), 0.8 * wholeArea);
    EXPECT_GT(renderer_->pixelsDrawn(), 960.0 * 640.0) << "the backdrop is drawn whole";
}

// The opaque parts of a large picture go without blending and its clear parts not at all, and
// what an opaque part covers whole, drawn before it in the same flush, is cut back or left out:
// the frame is the same. A skyline of soft, clear and opaque texels over solid ground.
TEST_F(GlRendererTest, OpaquePartsDrawAsBlendedOnesAndHideWhatTheyCover) {
    open(960, 640);
    const auto skyline = [&](const std::string& name, int w, int h) {
        std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                const int roof = h / 3 + int(20.0 * std::sin(float(x) / 9.0f));
                const int a = y >= h / 2 ? 255 : std::clamp((y - roof) * 60, 0, 255);
                p[0] = std::uint8_t(x * 255 / w);
                p[1] = std::uint8_t(y * 255 / h);
                p[2] = std::uint8_t((x + y) % 256);
                p[3] = std::uint8_t(a);
            }
        std::string error;
        EXPECT_TRUE(gb::savePng((root_ / name).string(), px, w, h, &error)) << error;
        return name;
    };
    const std::string town = skyline("town.png", 320, 240);
    const std::string wide = skyline("wide.png", 1200, 300);  // a texture of its own
    // Under the wide strip's solid ground: a backdrop quad, a picture and a blended one.
    quad(0, 0, 960, 640, {40, 60, 80});
    Sprite* under = add(Sprite::create(town));
    under->setPosition(480, 80);
    Sprite* faded = add(Sprite::create(town));
    faded->setPosition(200, 120);
    faded->setOpacity(120);
    Sprite* strip = add(Sprite::create(wide));
    strip->setAnchorPoint({0, 0});
    strip->setPosition(-80.4f, -20);
    struct Case {
        const char* name;
        gb::Vec2 at;
        float rotation, scaleX, scaleY;
        bool flip;
        gb::Rect rect;  // empty: the whole picture
    };
    const Case cases[] = {
        {"off the pixel grid", {170.3f, 420.6f}, 0, 1, 1, false, {}},
        {"rotated, flipped", {480, 420}, 20, 1, 1, true, {}},
        {"scaled", {780, 450}, 0, 0.9f, 1.3f, false, {}},
        {"a frame through the roofs", {820, 560}, 0, 1.5f, 1.5f, true, {40, 60, 160, 120}},
    };
    for (const Case& c : cases) {
        Sprite* s = add(c.rect.size.width > 0 ? Sprite::create(town, c.rect) : Sprite::create(town));
        s->setPosition(c.at.x, c.at.y);
        s->setRotation(c.rotation);
        s->setScale(c.scaleX, c.scaleY);
        s->setFlippedX(c.flip);
        s->setColor({255, 230, 200});
    }
    const double wholeArea = expectSameWithAndWithoutTrim();
    // The strip's ground, 150 rows less the tiles the filter reaches into, covers the backdrop's
    // lower part and the picture below it whole.
    EXPECT_LT(renderer_->pixelsDrawn(), wholeArea - 960.0 * 100.0 - 320.0 * 240.0);
    EXPECT_GE(renderer_->drawCalls(), 4) << "blended and unblended parts";
}

// The pixels drawn are the quads' area within the window, in its pixels, whatever the design
// size: a quad half off the window counts half, a turned one its own area.
TEST_F(GlRendererTest, PixelsDrawnAreTheQuadsAreaOnTheWindow) {
    open(480, 320);  // half the design size each way: a point is a quarter pixel
    struct Case {
        const char* name;
        gb::Vec2 at;
        float rotation;
        double want;
    };
    const Case cases[] = {
        {"inside", {300, 300}, 0, 100.0 * 100.0 / 4},
        {"half off the left", {0, 300}, 0, 50.0 * 100.0 / 4},
        {"a corner off the top right", {950, 630}, 0, 60.0 * 60.0 / 4},
        {"turned, inside", {500, 300}, 45, 100.0 * 100.0 / 4},
        {"turned about the bottom edge", {500, 0}, 45, 100.0 * 100.0 / 4 / 2},
        {"off the window", {1200, 300}, 30, 0},
    };
    Sprite* s = quad(0, 0, 100, 100, {200, 10, 10});
    s->setAnchorPoint({0.5f, 0.5f});
    for (const Case& c : cases) {
        s->setPosition(c.at.x, c.at.y);
        s->setRotation(c.rotation);
        render();
        EXPECT_NEAR(renderer_->pixelsDrawn(), c.want, 1.0) << c.name;
    }
}

// A frame's draw calls include those into render targets since the frame before.
TEST_F(GlRendererTest, DrawCallsIntoRenderTargetsCountWithTheNextFrame) {
    open(960, 640);
    add(Sprite::create(picture("below.png", 64, 64, kBlue)))->setPosition(100, 100);
    auto rt = gb::RenderTexture::create(200, 100);
    gb::RenderTexture* target = rt.get();
    scene()->addChild(std::move(rt))->setPosition(480, 320);
    auto dot = Sprite::create(picture("dot.png", 40, 40, kWhite));
    dot->setPosition(50, 50);
    auto stamp = [&](int times) {
        target->begin();
        for (int i = 0; i < times; ++i) target->renderNode(*dot);
        target->end();
    };
    render();
    const int window = renderer_->drawCalls();
    EXPECT_EQ(window, 2) << "the picture and the render texture";
    for (int times : {2, 0, 1}) {
        stamp(times);
        render();
        EXPECT_EQ(renderer_->drawCalls(), window + times) << times;
    }
}

// The driver's context loss keeps what a render texture holds.
TEST_F(GlRendererTest, RenderTextureSurvivesContextLoss) {
    gb::HeadlessPlatform platform(app_);
    auto rt = gb::RenderTexture::create(200, 100);
    gb::RenderTexture* target = rt.get();
    target->setPosition(480, 320);
    scene()->addChild(std::move(rt));
    auto half = Sprite::create(picture("half.png", 100, 100, {0, 255, 0}));
    half->setPosition(50, 50);
    // Drawn while no frame is being drawn: the platform makes its context on demand.
    target->beginWithClear(1, 1, 0, 1);
    target->renderNode(*half);
    target->end();

    const auto [a, b] = screenshotsAroundContextLoss(platform);
    ASSERT_FALSE(a->isPlaceholder());
    EXPECT_EQ(a->ensurePixels(), b->ensurePixels());
    const auto& px = a->ensurePixels();
    auto pixel = [&](int x, int yFromBottom) {
        return &px[(std::size_t(639 - yFromBottom) * 960 + std::size_t(x)) * 4];
    };
    EXPECT_EQ(pixel(400, 300)[1], 255) << "the green half";
    EXPECT_EQ(pixel(400, 300)[0], 0);
    EXPECT_EQ(pixel(540, 300)[0], 255) << "the yellow clear colour";
    EXPECT_EQ(pixel(540, 300)[1], 255);
    EXPECT_EQ(pixel(600, 300)[0], 0) << "outside the texture";
}

// Once a scene has ended, the pictures no live scene uses go (GPU copies, pages none of whose
// pictures is kept, pixels); through a fade both scenes' pictures are held. Going back loads
// them again and the frame looks as it did, a lost context included.
TEST_F(GlRendererTest, PicturesNoSceneUsesGoWhenASceneEnds) {
    const std::string shared = picture("shared.png", 64, 64, kRed);
    const std::string onlyA = picture("a.png", 64, 64, kGreen, kBlue);
    // Too wide for a page: a texture of its own.
    const std::string wide = picture("wide.png", 1100, 50, kBlue, kWhite);
    const std::string onlyB = picture("b.png", 64, 64, kWhite);
    const std::size_t wideBytes = 1100 * 50 * 4;
    auto make = [](const char* name, std::vector<std::string> paths) {
        auto s = gb::Scene::create(name);
        float x = 100;
        for (const std::string& path : paths) {
            Sprite* sprite = s->addChild(Sprite::create(path));
            sprite->setPosition(x, 320);
            sprite->setRotation(10);
            x += 150;
        }
        return s;
    };
    auto sceneA = [&] { return make("A", {shared, onlyA, wide}); };
    gb::HeadlessPlatform platform(app_);
    platform.setRenderEveryFrame(true);
    auto held = [&] { return platform.renderer()->held(); };
    auto fadeTo = [&](std::unique_ptr<gb::Scene> next) {
        sm().replaceScene(std::move(next), 0.5);
        for (int i = 0; i < 31; ++i) platform.runFrame();
        ASSERT_FALSE(sm().isTransitionRunning());
    };
    std::string error;
    const std::string first = (root_ / "first.png").string();
    const std::string back = (root_ / "back.png").string();
    const std::string restored = (root_ / "restored.png").string();

    sm().runWithScene(sceneA());
    platform.runFrame();
    ASSERT_TRUE(platform.screenshot(first, &error)) << error;
    EXPECT_EQ(held().pictures, 3);
    const std::size_t withA = held().bytes;

    sm().replaceScene(make("B", {shared, onlyB}), 0.5);
    // Its decode taken, b goes up before the frame: the fade's first half shows only A.
    (void)TextureCache::instance().find(onlyB)->isOpaque();
    platform.runFrame();
    EXPECT_EQ(held().pictures, 4) << "both scenes' pictures through the fade's first half";
    for (int i = 0; i < 15; ++i) platform.runFrame();
    EXPECT_EQ(held().pictures, 2) << "past its middle A is no longer drawn";
    for (int i = 0; i < 15; ++i) platform.runFrame();
    EXPECT_EQ(held().pictures, 2) << "the shared picture and b";
    EXPECT_EQ(held().bytes, withA - wideBytes) << "a's place in the page stays; the wide texture goes";
    EXPECT_TRUE(TextureCache::instance().find(onlyA)->pixels().empty());

    fadeTo(make("C", {wide}));
    EXPECT_EQ(held().pictures, 1);
    EXPECT_EQ(held().bytes, wideBytes) << "the page went with the last picture kept in it";

    fadeTo(sceneA());
    EXPECT_EQ(held().pictures, 3);
    ASSERT_TRUE(platform.screenshot(back, &error)) << error;
    ASSERT_TRUE(platform.contextLoss(&error)) << error;
    ASSERT_TRUE(platform.screenshot(restored, &error)) << error;
    const auto& pixelsFirst = TextureCache::instance().get(first)->ensurePixels();
    EXPECT_EQ(pixelsFirst, TextureCache::instance().get(back)->ensurePixels());
    EXPECT_EQ(pixelsFirst, TextureCache::instance().get(restored)->ensurePixels());
}

// With the 2x pictures a fading scene is drawn from a snapshot of the window, which looks as
// the scene did, and its own pictures go at the fade's start.
TEST_F(GlRendererTest, AtTwoXAFadingSceneShowsAsASnapshotAndItsPicturesGo) {
    const std::string a = picture("a.png", 300, 200, kGreen, kBlue);
    const std::string b = picture("b.png", 64, 64, kWhite);
    sm().setFrameSize({1920, 1280});
    gb::HeadlessPlatform platform(app_);
    platform.setRenderEveryFrame(true);
    auto scene = [](const char* name, const std::string& path, float turn) {
        auto s = gb::Scene::create(name);
        Sprite* sprite = s->addChild(Sprite::create(path));
        sprite->setPosition(480.3f, 320);
        sprite->setRotation(turn);
        return s;
    };
    sm().runWithScene(scene("A", a, 10));
    platform.runFrame();
    std::string error;
    const std::string before = (root_ / "before.png").string();
    ASSERT_TRUE(platform.screenshot(before, &error)) << error;
    EXPECT_EQ(TextureCache::instance().scale(), 2);

    sm().replaceScene(scene("B", b, 0), 0.5);
    (void)TextureCache::instance().find(b)->isOpaque();
    platform.runFrame();
    EXPECT_EQ(platform.renderer()->held().pictures, 1) << "only b: A shows as its snapshot";
    const std::size_t page = 1024 * 1024 * 4;  // b's
    EXPECT_EQ(platform.renderer()->held().bytes, page + 1920 * 1280 * 4);
    const std::string fading = (root_ / "fading.png").string();
    ASSERT_TRUE(platform.screenshot(fading, &error)) << error;
    // One frame into a 0.5 s fade the black over it is 17 of 255.
    const auto& shown = TextureCache::instance().get(before)->ensurePixels();
    const auto& darker = TextureCache::instance().get(fading)->ensurePixels();
    ASSERT_EQ(shown.size(), darker.size());
    int worst = 0;
    for (std::size_t i = 0; i < shown.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            worst =
                std::max(worst, std::abs(int(darker[i + c]) - int(std::lround(shown[i + c] * 238 / 255.0))));
    EXPECT_LE(worst, 1);
    for (int i = 0; i < 30; ++i) platform.runFrame();
    EXPECT_EQ(platform.renderer()->held().bytes, page) << "the snapshot went too";
}

// Pictures kept from a scene that filled several pages are packed into fewer, copied on the
// GPU, and draw as before.
TEST_F(GlRendererTest, PagesArePackedAgainIntoFewer) {
    open(960, 640);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 8; ++i) {
        // Four to a page.
        Sprite* s = add(Sprite::create(picture("p" + std::to_string(i) + ".png", 500, 400,
                                               {30 * i, 255 - 30 * i, 128}, {0, 0, 0}, 200)));
        s->setPosition(60 + 100 * float(i), 320);
        s->setScale(0.2f);
        sprites.push_back(s);
    }
    render();
    const std::size_t page = 1024 * 1024 * 4;
    EXPECT_EQ(renderer_->held().bytes, 2 * page);
    // One picture kept on each page.
    const std::vector<const gb::Texture*> keep{sprites[1]->getTexture(), sprites[6]->getTexture()};
    for (int i : {0, 2, 3, 4, 5, 7}) sprites[std::size_t(i)]->removeFromParent();
    renderer_->releaseUnused(keep);
    render();
    const std::vector<std::uint8_t> spread = pixels_;
    EXPECT_EQ(renderer_->held().bytes, 2 * page);
    renderer_->packPages();
    EXPECT_EQ(renderer_->held().bytes, page);
    render();
    EXPECT_EQ(pixels_, spread);
}

// Pictures that cannot be read again when a lost context is rebuilt (one removed from disk, one
// spoilt on it) are reported once each, and the frames go on.
TEST_F(GlRendererTest, PicturesThatCannotBeReloadedAfterALostContextAreReportedOnce) {
    const std::string kept = picture("kept.png", 64, 64, kRed);
    const std::string removed = picture("removed.png", 1100, 50, kBlue);  // a texture of its own
    const std::string spoilt = picture("spoilt.png", 64, 64, kGreen);     // in a page
    auto s = gb::Scene::create("A");
    float x = 100;
    for (const std::string& path : {kept, removed, spoilt}) {
        s->addChild(Sprite::create(path))->setPosition(x, 320);
        x += 200;
    }
    gb::HeadlessPlatform platform(app_);
    platform.setRenderEveryFrame(true);
    sm().runWithScene(std::move(s));
    platform.runFrame();
    ASSERT_TRUE(eventsOf("missing-asset").empty());
    ASSERT_TRUE(eventsOf("broken-asset").empty());

    fs::remove(root_ / removed);
    {
        std::ofstream f(root_ / spoilt, std::ios::binary | std::ios::trunc);
        f << "no longer a picture";
    }
    std::string error;
    const int before = sm().frameCount();
    for (int loss = 0; loss < 2; ++loss) {
        ASSERT_TRUE(platform.contextLoss(&error)) << error;
        for (int i = 0; i < 3; ++i) platform.runFrame();
    }
    EXPECT_GE(sm().frameCount(), before + 6);
    const auto missing = eventsOf("missing-asset");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].find("path")->asString(), removed);
    const auto broken = eventsOf("broken-asset");
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].find("path")->asString(), spoilt);
    EXPECT_NE(broken[0].find("reason")->asString().find("is broken: "), std::string::npos);
    EXPECT_EQ(TextureCache::instance().find(kept)->ensurePixels().size(), std::size_t(64 * 64 * 4));
}

}  // namespace
