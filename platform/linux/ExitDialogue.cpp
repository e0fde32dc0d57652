/*
 * Shows the question as a layer in the scene manager's overlay slot, recognised there by its name.
 * Yes queues a quit event and leaves the dialogue up; no and the back key remove the overlay.
 */
#include "ExitDialogue.h"

#include "OverlayPanel.h"

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr std::uint8_t kBackdropOpacity = 150;
// On the panel (620 x 400), y up: the buttons sit on its plain lower half.
constexpr float kButtonY = 140;
constexpr float kButtonDX = 140;

class DialogueLayer final : public gb::Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        gb::Sprite* panel = addDimmedPanel(*this, "desktop/exit panel.png", kBackdropOpacity);
        const gb::Size size = panel->getContentSize();

        auto menu = gb::Menu::create();
        auto yes = gb::ImageButton::create("desktop/exit yes.png", "desktop/exit yes pressed.png",
                                           [](gb::ImageButton*) { ExitDialogue::leave(); });
        // On the 620 wide panel the buttons are centred at x = 170 for yes and 450 for no.
        yes->setPosition(size.width / 2 - kButtonDX, kButtonY);
        menu->addItem(std::move(yes), 0, "yes");
        auto no = gb::ImageButton::create("desktop/exit no.png", "desktop/exit no pressed.png",
                                          [](gb::ImageButton*) { ExitDialogue::close(); });
        no->setPosition(size.width / 2 + kButtonDX, kButtonY);
        menu->addItem(std::move(no), 0, "no");
        panel->addChild(std::move(menu), 1, "buttons");

        // Without this onBackKey() would not be called.
        setBackKeyEnabled(true);
        return true;
    }
    void onBackKey() override { ExitDialogue::close(); }
    const char* typeName() const override { return "ExitDialogue"; }
};

}  // namespace

bool ExitDialogue::show() {
    if (isShown()) return false;
    auto layer = std::make_unique<DialogueLayer>();
    layer->init();
    // isShown() looks for this name, and close() depends on isShown().
    layer->setName(kName);
    gb::SceneManager::instance().setOverlay(std::move(layer));
    return true;
}

bool ExitDialogue::isShown() {
    const gb::Node* overlay = gb::SceneManager::instance().getOverlay();
    return overlay && overlay->getName() == kName;
}

void ExitDialogue::close() {
    // The check keeps this from removing an overlay that belongs to something else, such as the
    // parental gate.
    if (isShown()) gb::SceneManager::instance().removeOverlay();
}

void ExitDialogue::leave() {
    gb::log("host: leaving the game");
    // SDL copies the event into its queue, so a local is enough. Nothing stops here: the program
    // goes on until the window platform takes the event out.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    if (SDL_PushEvent(&quit) < 0) gb::log("host: could not ask to quit: %s", SDL_GetError());
}
