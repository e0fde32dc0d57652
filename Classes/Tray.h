#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace gb {
class Node;
class ScrollView;
class Sprite;
}  // namespace gb

// Where a tray stands in its frame and how its column of choices is spaced.
struct TrayLayout {
    gb::Size viewport;
    gb::Size content;
    gb::Vec2 at;
    // Between the bounding boxes of two neighbouring choices.
    float gap;
    // Choices stand on their bottom-left corner instead of their centre.
    bool cornerAnchored = false;
};

// A vertical, bouncing scroll view of ten numbered pictures in one column, choice 1 lowest,
// built hidden inside a frame. The stations pick from it by their own touch rules.
class Tray {
public:
    static constexpr int kChoices = 10;

    // `pattern` holds one "%d" for the choice number; the scroll view is named `name` and
    // choice i `name[i]`, or `itemName[i]` when the choices have a name of their own.
    // `first` is where choice 1 stands in the content.
    static Tray build(gb::Node& frame, const TrayLayout& layout, const std::string& pattern,
                      const std::string& name, gb::Vec2 first, const std::string& itemName = {});

    // The choice (1 to 10) whose bounding box holds a scene point, 0 when none. A choice
    // scrolled out of the viewport still counts where it would stand.
    int choiceAt(gb::Vec2 scenePoint) const;
    bool isShown() const;

    gb::ScrollView* view = nullptr;
    // Choice i at items[i - 1].
    std::vector<gb::Sprite*> items;
};
