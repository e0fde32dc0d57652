#pragma once

#include <cstdint>
#include <string>

namespace gb {
class Layer;
class Sprite;
}  // namespace gb

// What the host's overlays share: a backdrop that dims the running game, and a panel picture
// in the middle that pops up over it. Returns the panel, added to `layer`.
gb::Sprite* addDimmedPanel(gb::Layer& layer, const std::string& picture, std::uint8_t backdropOpacity);
