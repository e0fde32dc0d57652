/*
 * Builds the small pieces the stations share: sprites, menu buttons and endless actions. The
 * placing helpers create a node, set its position, then move it into its parent and hand back the
 * pointer the parent returns. Both addNextBack forms end in addButton, and the looping motions
 * wrap a sequence or a single rotation in repeatForever.
 */
#include "StationKit.h"

#include <utility>

#include "engine/scene/Sprite.h"

using namespace gb;

namespace kit {

namespace {
constexpr float kNextX = 890.63995f;
constexpr float kBackX = 70.19997f;
}  // namespace

// Copies the text before each "%d", then the number: "cars/car %d/tyres/%d.png" with {2, 7} gives
// "cars/car 2/tyres/7.png". Numbers left over are ignored, and a "%d" without a number stays in
// the text.
std::string numbered(const std::string& pattern, std::initializer_list<int> numbers) {
    std::string out;
    std::size_t from = 0;
    for (int n : numbers) {
        const std::size_t at = pattern.find("%d", from);
        if (at == std::string::npos) break;
        out.append(pattern, from, at - from).append(std::to_string(n));
        // Steps over the two characters of "%d". The search runs on the pattern, so inserted
        // digits are never scanned.
        from = at + 2;
    }
    return out.append(pattern, from, std::string::npos);
}

Sprite* place(Node& parent, const std::string& path, Vec2 at, int z, const std::string& name) {
    auto sprite = Sprite::create(path);
    sprite->setPosition(at);
    return parent.addChild(std::move(sprite), z, name);
}

Menu* addMenu(Node& parent, int z, const std::string& name) {
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    return parent.addChild(std::move(menu), z, name);
}

ImageButton* addButton(Menu& menu, const std::string& path, Vec2 at, const std::string& name,
                       ButtonCallback callback) {
    auto button = ImageButton::create(path, path, std::move(callback));
    button->setPosition(at);
    return menu.addItem(std::move(button), 0, name);
}

NextBack addNextBack(Menu& menu, float y, const ButtonCallback& callback) {
    return addNextBack(menu, {kNextX, y}, {kBackX, y}, "back-btn.png", callback);
}

NextBack addNextBack(Menu& menu, Vec2 nextAt, Vec2 backAt, const std::string& backPicture,
                     const ButtonCallback& callback) {
    // Both buttons get the same callback, which has to tell them apart by its sender.
    NextBack pair{addButton(menu, "cars/next.png", nextAt, "nextButton", callback),
                  addButton(menu, backPicture, backAt, "backButton", callback)};
    pair.next->setVisible(false);
    return pair;
}

ActionPtr pulse(double half, float a, float b) {
    return act::repeatForever(act::sequence(act::scaleTo(half, a), act::scaleTo(half, b)));
}

ActionPtr rock(double half, float a, float b) {
    return act::repeatForever(act::sequence(act::rotateTo(half, a), act::rotateTo(half, b)));
}

ActionPtr spin(double half) { return rock(half, 180, 360); }

ActionPtr turn(double seconds, float degrees) { return act::repeatForever(act::rotateBy(seconds, degrees)); }

ActionPtr blink(double out, double in) {
    return act::repeatForever(act::sequence(act::fadeOut(out), act::fadeIn(in)));
}

ActionPtr alternate(std::function<void()> first, double firstFor, std::function<void()> second,
                    double secondFor) {
    return act::repeatForever(act::sequence(act::call(std::move(first)), act::delay(firstFor),
                                            act::call(std::move(second)), act::delay(secondFor)));
}

}  // namespace kit
