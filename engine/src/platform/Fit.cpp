/*
 * Places a design area centred in a drawable at the largest scale that shows all of it, and maps
 * drawable pixels into that view.
 */
#include "engine/platform/Fit.h"

#include <algorithm>
#include <cmath>

namespace gb {

GlRenderer::View fitView(Fit fit, Size drawable, Size design) {
    const int w = int(drawable.width), h = int(drawable.height);
    if (fit == Fit::Exact || design.width <= 0 || design.height <= 0) return {0, 0, w, h};
    // The tighter axis decides: 960x640 in 1920x1080 gives min(2, 1.6875), so a view of 1620x1080
    // with 150 pixels left on either side.
    const float scale = std::min(drawable.width / design.width, drawable.height / design.height);
    const int vw = std::clamp(int(std::lround(design.width * scale)), 1, std::max(1, w));
    const int vh = std::clamp(int(std::lround(design.height * scale)), 1, std::max(1, h));
    // Whole pixels, so that pixel-exact sprites stay on whole pixels.
    return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

Vec2 drawableToView(const GlRenderer::View& view, Size drawable, Vec2 px) {
    // The view's y counts from the bottom edge, px from the top, so the margin above the view is
    // derived first.
    const float top = drawable.height - float(view.y + view.height);
    return {px.x - float(view.x), px.y - top};
}

}  // namespace gb
