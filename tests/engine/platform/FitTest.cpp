#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "engine/platform/Fit.h"

namespace {

class FitMapping : public gbtest::EngineTest {};

// A pointer's place in the drawable, from its top-left corner, lands on the design point under
// it: through the view the fit gives and the frame size it sets, as a platform maps it.
TEST_F(FitMapping, PointsInTheDrawableLandOnTheDesignPointUnderThem) {
    using gb::Fit;
    sm().setDesignResolution({960, 640}, gb::FitPolicy::ExactFit);
    const struct {
        Fit fit;
        gb::Size drawable;
        gb::Vec2 at;        // drawable pixels, y down
        gb::Vec2 expected;  // design points, y up
    } cases[] = {
        {Fit::Exact, {960, 640}, {0, 0}, {0, 640}},
        {Fit::Exact, {960, 640}, {960, 640}, {960, 0}},
        {Fit::Exact, {1920, 1280}, {480, 320}, {240, 480}},
        // Stretched: x and y scale on their own.
        {Fit::Exact, {2100, 900}, {1050, 900}, {480, 0}},
        // Bars left and right (view 375..1725 of 2100): their edges are the design's.
        {Fit::Letterbox, {2100, 900}, {375, 900}, {0, 0}},
        {Fit::Letterbox, {2100, 900}, {1725, 0}, {960, 640}},
        {Fit::Letterbox, {2100, 900}, {1050, 450}, {480, 320}},
        // A touch on a bar is outside the design area, where nothing takes it.
        {Fit::Letterbox, {2100, 900}, {100, 450}, {-275 / 1.40625f, 320}},
        // Bars above and below (view 180..820 of 1000, from the top).
        {Fit::Letterbox, {960, 1000}, {0, 180}, {0, 640}},
        {Fit::Letterbox, {960, 1000}, {960, 820}, {960, 0}},
        {Fit::Letterbox, {960, 1000}, {480, 900}, {480, -80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.drawable.width)) + "x" + std::to_string(int(c.drawable.height)) +
                     " at " + std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        const gb::GlRenderer::View v = gb::fitView(c.fit, c.drawable, sm().getWinSize());
        sm().setFrameSize({float(v.width), float(v.height)});
        const gb::Vec2 p = sm().viewToDesign(gb::drawableToView(v, c.drawable, c.at));
        EXPECT_NEAR(p.x, c.expected.x, 1e-3);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3);
    }
}

}  // namespace
