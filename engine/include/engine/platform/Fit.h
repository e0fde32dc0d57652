#pragma once

#include <optional>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/render/GlRenderer.h"

namespace gb {

// How the design area fills a drawable of another shape: stretched over all of it, or as large
// as it goes at its own shape, with bars.
enum class Fit { Exact, Letterbox };

// The fit a program option names ("exact" or "letterbox"), or nothing for another word.
[[nodiscard]] inline std::optional<Fit> fitNamed(std::string_view name) {
    if (name == "exact") return Fit::Exact;
    if (name == "letterbox") return Fit::Letterbox;
    return std::nullopt;
}

// The design area's place in a drawable of this size (pixels, from the bottom-left).
[[nodiscard]] GlRenderer::View fitView(Fit fit, Size drawable, Size design);

// A point in drawable pixels from the drawable's top-left corner, in pixels from the top-left
// corner of `view` (what SceneManager::viewToDesign takes): pointers are measured from the
// top, views are placed from the bottom.
[[nodiscard]] Vec2 drawableToView(const GlRenderer::View& view, Size drawable, Vec2 pixels);

}  // namespace gb
