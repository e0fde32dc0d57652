#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Texture.h"

namespace {

using gbtest::GameTest;

class DrawShortcutsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();
    }

    // The frame as it stands, drawn with or without what the renderer leaves out.
    std::vector<std::uint8_t> shot(bool trimming) {
        static int shots = 0;
        const std::string path =
            (gbtest::freshTestDir("draw-shortcuts") / ("shot" + std::to_string(++shots) + ".png")).string();
        gb::GlRenderer* renderer = gb::GlRenderer::current();
        if (!renderer) return {};
        renderer->setTrimming(trimming);
        const std::string error = run("screenshot \"" + path + "\"\n");
        renderer->setTrimming(true);
        EXPECT_EQ(error, "");
        return gb::TextureCache::instance().get(path)->ensurePixels();
    }
};

// The busiest moments of every scene look the same with the clear margins, clear tiles and
// covered parts of pictures left out as with every quad drawn whole.
TEST_F(DrawShortcutsTest, LeavingOutWhatChangesNoPixelChangesNoPixel) {
    struct Moment {
        const char* name;
        const char* script;
    };
    const Moment moments[] = {
        {"menu", "goto MainScene\nframes 90\n"},
        {"crane carrying", "goto SelectionScene\nframes 30\ntap 833 236\nframes 500\n"},
        {"welding", "goto CarScratchRemover\nframes 420\ntap 177 338\nframes 170\n"},
        {"assembly", "goto CarAssemblingScene\nframes 240\n"},
        {"engine", "goto EngineScene\nframes 120\ndrag 825 400 830 520 0.5\nframes 150\n"},
        {"paint spray", "goto ColorScene\nframes 60\ntap 48 166\nframes 40\ntap 911 284\nframes 900\n"},
        {"finale", "goto EndScene\nframes 420\n"},
    };
    for (const Moment& m : moments) {
        ASSERT_EQ(run(std::string("set SelectionScene::carSelected 1\n") + m.script), "") << m.name;
        const std::vector<std::uint8_t> whole = shot(false);
        const std::vector<std::uint8_t> trimmed = shot(true);
        ASSERT_EQ(whole.size(), trimmed.size()) << m.name;
        ASSERT_FALSE(whole.empty()) << m.name;
        int worst = 0;
        std::size_t off = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            const int d = std::abs(int(whole[i]) - int(trimmed[i]));
            worst = std::max(worst, d);
            if (d > 0) ++off;
        }
        // Other corners give the rasterizer other sums for the same texture coordinates.
        EXPECT_LE(worst, 2) << m.name;
        EXPECT_LT(double(off) / double(whole.size()), 0.01) << m.name;
    }
}

}  // namespace
