/*
 * Puts up the sum as a layer in the scene manager's overlay slot and finds it again there by name,
 * so no second pointer to it has to be kept in step. show() takes the sum from the seed, init()
 * lays out the question, the boxes and the keypad, and a key's tap goes to press(), which judges
 * the answer at the second digit. Closing destroys the layer, so code that closes the gate must
 * not use the layer's members afterwards.
 */
#include "ParentalGate.h"

#include "OverlayPanel.h"

#include <array>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr std::uint8_t kBackdropOpacity = 170;
// On the panel (700 x 540), y up; the boxes and the band are drawn in the panel picture.
constexpr float kQuestionY = 365;
constexpr float kWordGap = 2;
// Negative, so the question mark is pulled 10 units back over the edge of the word before it.
constexpr float kMarkGap = -10;
constexpr float kBoxY = 292;
constexpr float kBoxDX = 44;
constexpr float kKeyRowY[2] = {186, 88};
constexpr float kKeyDX = 98;
constexpr float kCloseInset = 28;
constexpr float kCloseScale = 0.42f;

constexpr std::array<const char*, 10> kNumberWords = {"zero", "one", "two",   "three", "four",
                                                      "five", "six", "seven", "eight", "nine"};

// Digit 7 gives "desktop/gate key 7.png", or "desktop/gate key 7 pressed.png" while held.
std::string keyPicture(int digit, bool pressed) {
    return "desktop/gate key " + std::to_string(digit) + (pressed ? " pressed.png" : ".png");
}

class GateLayer final : public gb::Layer {
public:
    GateLayer(std::string url, ParentalGate::Open open, ParentalGate::Question q)
        : url_(std::move(url)), open_(std::move(open)), question_(q) {}

    bool init() override {
        if (!Layer::init()) return false;
        gb::Sprite* panel = addDimmedPanel(*this, "desktop/gate panel.png", kBackdropOpacity);
        const gb::Size size = panel->getContentSize();
        panel_ = panel;

        // "What is seven plus five ?", each word as wide as it is, centred as a line.
        const std::string words[] = {"What is", kNumberWords[std::size_t(question_.a)], "plus",
                                     kNumberWords[std::size_t(question_.b)], "?"};
        auto line = gb::Node::create();
        // Borrowed pointers: `line` owns the words, and this list keeps them in reading order for
        // the second pass.
        std::vector<gb::Sprite*> placed;
        // The question mark sits close to its word.
        auto gapBefore = [&](std::size_t i) { return i == 0 ? 0.0f : i == 4 ? kMarkGap : kWordGap; };
        // Two passes are needed: the line can be centred only once the widths and gaps of all five
        // pieces are summed. placed.size() is the index of the piece being added, so both passes
        // use the same gaps.
        float width = 0;
        for (const std::string& w : words) {
            auto word = gb::Sprite::create("desktop/gate word " + w + ".png");
            word->setAnchorPoint({0, 0.5f});
            width += gapBefore(placed.size()) + word->getContentSize().width;
            placed.push_back(line->addChild(std::move(word)));
        }
        float x = (size.width - width) / 2;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            x += gapBefore(i);
            placed[i]->setPosition(x, kQuestionY);
            x += placed[i]->getContentSize().width;
        }
        panel->addChild(std::move(line), 1, "question");

        for (int i = 0; i < 2; ++i) {
            auto digit = gb::Sprite::create("desktop/gate digit 0.png");
            digit->setPosition(size.width / 2 + (i == 0 ? -kBoxDX : kBoxDX), kBoxY);
            // Digit 0 is only a placeholder picture; the box stays hidden until press() gives it
            // the typed digit.
            digit->setVisible(false);
            answer_[std::size_t(i)] = panel->addChild(std::move(digit), 1, i == 0 ? "answer 1" : "answer 2");
        }

        auto next = gb::Sprite::create("desktop/gate box next.png");
        // Marks the box the next digit goes into, starting at the left one.
        next->setPosition(size.width / 2 - kBoxDX, kBoxY);
        next_ = panel->addChild(std::move(next), 1, "next box");

        auto menu = gb::Menu::create();
        for (int d = 0; d < 10; ++d) {
            // 1 to 5 above, 6 to 9 and 0 below, as on a phone's keypad read in two rows.
            const int slot = d == 0 ? 9 : d - 1;
            auto key = gb::ImageButton::create(keyPicture(d, false), keyPicture(d, true),
                                               [this, d](gb::ImageButton*) { press(d); });
            // Digit 7 has slot 6: column 6 % 5 - 2 = -1, one step left of the middle, and row 6 /
            // 5 = 1, the lower one. Digit 0 has slot 9, at the right end of that row.
            key->setPosition(size.width / 2 + float(slot % 5 - 2) * kKeyDX, kKeyRowY[slot / 5]);
            menu->addItem(std::move(key), 0, "key " + std::to_string(d));
        }
        auto shut = gb::ImageButton::create("desktop/exit no.png", "desktop/exit no pressed.png",
                                            [](gb::ImageButton*) { ParentalGate::close(); });
        shut->setScale(kCloseScale);
        shut->setPosition(size.width - kCloseInset, size.height - kCloseInset);
        menu->addItem(std::move(shut), 0, "close");
        panel->addChild(std::move(menu), 2, "keys");

        setTouchEnabled(true);
        setBackKeyEnabled(true);
        return true;
    }

    // A tap beside the panel is a child's: it shuts the gate. Keys are the menu's.
    void onTouchesEnded(const gb::TouchSet& touches) override {
        for (const gb::Touch& t : touches)
            if (!panel_->getWorldBoundingBox().containsPoint(t.location)) {
                // The return below matters: once the gate is closed this layer is gone, so the
                // loop must not look at panel_ or another touch.
                gb::log("host: the grown-ups' gate was closed");
                ParentalGate::close();
                return;
            }
    }
    void onBackKey() override {
        gb::log("host: the grown-ups' gate was closed");
        ParentalGate::close();
    }
    const char* typeName() const override { return "ParentalGate"; }

    ParentalGate::Question question() const { return question_; }

private:
    void press(int digit) {
        // The count of digits typed so far is the index of the box to fill, 0 and then 1. A third
        // digit would run past the array; the second one closes the gate within this same call.
        gb::Sprite* shown = answer_[std::size_t(typed_.size())];
        shown->setTexture("desktop/gate digit " + std::to_string(digit) + ".png");
        shown->setVisible(true);
        typed_.push_back(digit);
        // From 44 left of the middle to 44 right of it, a step of 88.
        next_->setPositionX(next_->getPositionX() + 2 * kBoxDX);
        if (typed_.size() < 2) return;
        // For seven plus five the keys 1 and 2 give 1 * 10 + 2 = 12. Order counts: 2 and then 1 is
        // 21, a wrong answer.
        const bool right = typed_[0] * 10 + typed_[1] == question_.a + question_.b;
        // Copies: closing destroys this layer.
        const std::string url = url_;
        const ParentalGate::Open open = open_;
        gb::log(right ? "host: a grown-up answered; opening %s" : "host: a wrong answer; %s stays shut",
                url.c_str());
        // Closed before the callback runs, so `open` finds no gate up. From here on only the local
        // copies may be used. A wrong answer ends here too, and another try needs a new show().
        ParentalGate::close();
        if (right && open) open(url);
    }

    std::string url_;
    ParentalGate::Open open_;
    ParentalGate::Question question_;
    // These pointers are borrowed from the node tree, which owns the sprites; they are set in
    // init() and last as long as the layer does.
    gb::Sprite* panel_ = nullptr;
    gb::Sprite* next_ = nullptr;
    std::array<gb::Sprite*, 2> answer_{};
    std::vector<int> typed_;
};

// The name is checked before the cast, because the overlay slot can hold other layers, such as the
// exit dialogue. The cast relies on kName being given to a GateLayer and to nothing else.
GateLayer* shownGate() {
    gb::Node* overlay = gb::SceneManager::instance().getOverlay();
    return overlay && overlay->getName() == ParentalGate::kName ? static_cast<GateLayer*>(overlay) : nullptr;
}

}  // namespace

ParentalGate::Question ParentalGate::questionFor(std::uint64_t seed) {
    // Its own generator: the game's random source runs on as if no gate had been asked.
    std::mt19937_64 random(seed);
    // `a` is drawn first and sets the range of `b`, so swapping the two draws would change the
    // question a seed gives.
    const int a = gb::uniformInt(random, 2, 9);
    // The lower bound keeps the sum at two digits: a = 2 leaves b 8 or 9, while a = 9 would allow
    // 1 and is raised to 2. The sums run from 2 + 8 = 10 to 9 + 9 = 18.
    const int b = gb::uniformInt(random, std::max(2, 10 - a), 9);
    return {a, b};
}

bool ParentalGate::show(std::string url, Open open, std::uint64_t seed) {
    if (isShown()) return false;
    auto layer = std::make_unique<GateLayer>(std::move(url), std::move(open), questionFor(seed));
    layer->init();
    // shownGate() knows the gate by this name; without it isShown() would stay false and close()
    // would do nothing.
    layer->setName(kName);
    gb::SceneManager::instance().setOverlay(std::move(layer));
    return true;
}

bool ParentalGate::isShown() { return shownGate() != nullptr; }

void ParentalGate::close() {
    // Does nothing when the slot is empty or holds another overlay, so calling it twice is
    // harmless.
    if (isShown()) gb::SceneManager::instance().removeOverlay();
}

ParentalGate::Question ParentalGate::shownQuestion() {
    const GateLayer* gate = shownGate();
    return gate ? gate->question() : Question{};
}
