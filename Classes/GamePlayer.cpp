/*
 * Plays the game from outside, through touches alone. Each frame beforeFrame either delivers one
 * batch of queued touches or looks at the running scene by its node names and lets decide pick the
 * play method for it. Those methods queue one tap or drag at a time, and each gesture sets a new
 * pause, so the game has time to answer before the next look. hotSpots and progress read the same
 * nodes but touch nothing.
 */
#include "GamePlayer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/driver/Driver.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ScrollView.h"

using namespace gb;

namespace {

// These scenes share one play method and one progress format; an assembly scene missing here would
// get no touches.
constexpr const char* kAssemblyScenes[] = {"CarAssemblingScene", "Car2AssemblingScene", "Car3AssemblingScene",
                                           "Car4AssemblingScene"};
// The trays of the assembly station and their choices, as the dump names them.
constexpr const char* kTrays[] = {"tyreTray", "backBumperTray", "roofLightTray", "frontBumperTray"};
// A child watches the engine run and the finale drive for a while before going on.
constexpr int kWatchEngine = 3 * 60;
// Both limits are compared with sceneFrames_, so they are frames: 180 and 300.
constexpr int kWatchFinale = 5 * 60;
// Frames a drag of a can takes.
constexpr int kDragFrames = 30;

Node* node(const std::string& name) { return Driver::findNode(name); }

// Shown on screen: the node and every parent visible.
bool shown(const Node* n) {
    // A null node passes as shown, so callers test for null first.
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// A node that is no ImageButton counts as enabled, so plain sprites can be tapped too.
bool enabled(const Node* n) {
    const auto* button = dynamic_cast<const ImageButton*>(n);
    return !button || button->isEnabled();
}

Vec2 middle(const Node* n) {
    const Rect box = n->getWorldBoundingBox();
    return {box.origin.x + box.size.width * 0.5f, box.origin.y + box.size.height * 0.5f};
}

// A missing node is not still, so the player waits for it instead of tapping early.
bool still(const Node* n) { return n && n->getNumberOfRunningActions() == 0; }

// On screen by its middle.
bool onScreen(const Node* n) {
    const Vec2 m = middle(n);
    const Size win = SceneManager::instance().getWinSize();
    return m.x >= 0 && m.y >= 0 && m.x <= win.width && m.y <= win.height;
}

// numbered("scratchSprites", 3) gives "scratchSprites[3]".
std::string numbered(const char* name, int n) { return std::string(name) + "[" + std::to_string(n) + "]"; }

bool isAssembly(const std::string& scene) {
    for (const char* s : kAssemblyScenes)
        if (scene == s) return true;
    return false;
}

}  // namespace

// A car outside 1 to 4 is drawn from random_, which uses up a number, so with the same seed the
// later choices differ from a run where the car was given.
GamePlayer::GamePlayer(const Options& options) : random_(options.seed ^ 0x9e3779b97f4a7c15ULL) {
    car_ = options.car >= 1 && options.car <= 4 ? options.car : pick(1, 4);
}

void GamePlayer::install() {
    AutoPlayer::setFactory([](const Options& o) { return std::make_unique<GamePlayer>(o); });
}

int GamePlayer::pick(int lo, int hi) { return uniformInt(random_, lo, hi); }

// Replaces a wait still running instead of adding to it.
void GamePlayer::pause() { wait_ = pick(20, 50); }

void GamePlayer::note(const std::string& what, int value) { log("autoplay: %s %d", what.c_str(), value); }

// Both phases form one batch, so the finger goes down and up within a single frame.
void GamePlayer::tap(Vec2 at) {
    queued_.push_back({{TouchPhase::Began, at}, {TouchPhase::Ended, at}});
    pause();
}

// Spreads the gesture over frames + 2 batches: 30 frames give one Began, 30 Moved and one Ended.
// The last Moved has f = 1 and so already stands at the target when the finger lifts.
void GamePlayer::drag(Vec2 from, Vec2 to, int frames) {
    queued_.push_back({{TouchPhase::Began, from}});
    for (int i = 1; i <= frames; ++i) {
        const float f = float(i) / float(frames);
        queued_.push_back({{TouchPhase::Moved, from + (to - from) * f}});
    }
    queued_.push_back({{TouchPhase::Ended, to}});
    pause();
}

// True means the tap is queued for the next frame, not that the game has answered it.
bool GamePlayer::tapIfShown(const char* name) {
    const Node* n = node(name);
    if (!n || !shown(n) || !enabled(n)) return false;
    tap(middle(n));
    return true;
}

int GamePlayer::tapChoice(const char* list, const char* items) {
    const auto* view = dynamic_cast<const ScrollView*>(node(list));
    // The tap lands a frame later, when a moving list would have carried its items on.
    if (!view || !shown(view) || view->isMoving()) return 0;
    std::vector<int> inView;
    for (int i = 1; i <= 10; ++i)
        if (const Node* item = node(numbered(items, i)); item && view->viewportContains(middle(item)))
            inView.push_back(i);
    if (inView.empty()) return 0;
    const int choice = inView[std::size_t(pick(0, int(inView.size()) - 1))];
    // A choice's card is the right end of its picture: a child taps the card.
    const Rect box = node(numbered(items, choice))->getWorldBoundingBox();
    // The tap goes 40 points in from the right edge, or to the middle of a narrow picture: 200
    // wide is tapped at 160, 60 wide at 30.
    tap({box.origin.x + box.size.width - std::min(40.0f, box.size.width * 0.5f),
         box.origin.y + box.size.height * 0.5f});
    return choice;
}

void GamePlayer::beforeFrame(InputDispatcher& input) {
    // A gesture is played to its end before the scene is looked at again; meanwhile neither
    // sceneFrames_ nor wait_ moves.
    if (!queued_.empty()) {
        for (const Event& e : queued_.front()) input.queueTouch(e.phase, 0, e.at);
        queued_.pop_front();
        return;
    }
    SceneManager& sm = SceneManager::instance();
    const Scene* running = sm.getRunningScene();
    const std::string scene = running ? running->getName() : std::string();
    if (scene != scene_) {
        scene_ = scene;
        sceneFrames_ = 0;
        // A moment to look at a new scene before touching it.
        pause();
    }
    ++sceneFrames_;
    if (scene == "EndScene") sawFinale_ = true;
    // The title scene also opens the round, so it ends it only after the finale was seen and the
    // way back has finished.
    if (scene == "MainScene" && sawFinale_ && !sm.isTransitionRunning()) done_ = true;
    // The wait does not run down during a transition, so a new scene still gets its whole pause
    // afterwards.
    if (done_ || sm.isTransitionRunning()) return;
    if (wait_ > 0) {
        --wait_;
        return;
    }
    decide(scene);
}

void GamePlayer::decide(const std::string& scene) {
    if (scene == "MainScene")
        tapIfShown("playButton");
    else if (scene == "SelectionScene")
        playSelection();
    else if (scene == "CarScratchRemover")
        playScratches();
    else if (isAssembly(scene))
        playAssembly();
    else if (scene == "EngineScene")
        playEngine();
    else if (scene == "ColorScene")
        playPaint();
    else if (scene == "EndScene")
        playFinale();
    // The loading screen plays by itself.
}

// While the button is hidden or disabled nothing is queued and no pause is set, so the next frame
// simply tries again.
void GamePlayer::playSelection() {
    if (tapIfShown(("carButton" + std::to_string(car_)).c_str())) note("car", car_);
}

void GamePlayer::playScratches() {
    if (tapIfShown("nextButton")) return;
    // The car must have landed and the tool be parked.
    if (!still(node("carSprite")) || !still(node("toolCarriage"))) return;
    // A scratch is still to do while its x scale is 1 or more, the same test progress uses.
    std::vector<const Node*> left;
    for (int n = 1; n <= 7; ++n)
        if (const Node* s = node(numbered("scratchSprites", n)); s && s->getScaleX() >= 1.0f)
            left.push_back(s);
    if (left.empty()) return;
    tap(middle(left[std::size_t(pick(0, int(left.size()) - 1))]));
}

void GamePlayer::playAssembly() {
    if (tapIfShown("nextButton")) return;
    // Runs parallel to kTrays: entry k describes tray k, so both need the same order and length.
    const char* what[] = {"tyres", "back bumper", "roof light", "front bumper"};
    // The tray's name serves for the list and for its items: tyreTray holds tyreTray[1] and so on.
    for (int k = 0; k < 4; ++k)
        if (const int choice = tapChoice(kTrays[k], kTrays[k])) {
            note(what[k], choice);
            return;
        }
    // Where the hand points, once the robot waits at home.
    const Node* hand = node("hintHand");
    if (hand && shown(hand) && still(node("robot"))) tap(hand->getPosition());
}

void GamePlayer::playEngine() {
    if (engineStarted_) {
        // Once the engine has started, sceneFrames_ counts from that moment, because it was set
        // back to 0 then.
        if (sceneFrames_ > kWatchEngine) tapIfShown("nextButton");
        return;
    }
    // Started by a child before handing over: Next shows once the engine runs.
    const Node* next = node("nextButton");
    if (tapIfShown("startButton") || (next && shown(next))) {
        engineStarted_ = true;
        sceneFrames_ = 0;
        return;
    }
    // Water is tried first, but a can that is not ready is passed over, so diesel may go first.
    for (const char* can : {"waterCan", "dieselCan"}) {
        const Node* c = node(can);
        const Node* stream = node(std::string(can) == "waterCan" ? "waterStream" : "dieselStream");
        // A can waiting on screen whose stream has not run yet.
        if (!c || !stream || !still(c) || !onScreen(c) || !shown(stream) || stream->getScaleY() != 0)
            continue;
        const Rect s = stream->getWorldBoundingBox();
        // The can is dropped at the middle of the lower edge of its stream's box.
        drag(middle(c), {s.origin.x + s.size.width * 0.5f, s.origin.y}, kDragFrames);
        return;
    }
}

void GamePlayer::playPaint() {
    // Next is left alone until a sticker was tapped, even if it already shows.
    if (stickersPicked_ > 0 && tapIfShown("nextButton")) return;
    if (const int sticker = tapChoice("stickerList", "stickerThumbs")) {
        ++stickersPicked_;
        note("sticker", sticker);
        return;
    }
    if (const int colour = tapChoice("colourList", "colourBottles")) {
        note("colour", colour);
        return;
    }
    // An open panel without a choice to tap, for example while its list still moves, is waited
    // for; the buttons below are for a closed panel.
    const Node* panel = node("pickerPanel");
    if (panel && shown(panel)) return;
    // The sticker button has precedence; the colour button gets its turn when the other is hidden
    // or disabled.
    if (tapIfShown("stickerButton")) return;
    tapIfShown("colourButton");
}

void GamePlayer::playFinale() {
    if (sceneFrames_ > kWatchFinale) tapIfShown("homeButton");
}

std::vector<Rect> GamePlayer::hotSpots() const {
    // What this player taps or drags, wherever it is shown.
    std::vector<Rect> out;
    auto add = [&](const std::string& name) {
        if (const Node* n = node(name); n && shown(n)) out.push_back(n->getWorldBoundingBox());
    };
    for (const char* name : {"hintHand", "waterCan", "dieselCan"}) add(name);
    // The bounds match the play methods: ten choices to a list, seven scratches.
    for (int i = 1; i <= 10; ++i) {
        if (i <= 7) add(numbered("scratchSprites", i));
        for (const char* list : kTrays) add(numbered(list, i));
        add(numbered("colourBottles", i));
        add(numbered("stickerThumbs", i));
    }
    return out;
}

std::string GamePlayer::progress() const {
    // Touches the game answered show in what it shows; a touch alone is no progress.
    std::string p = scene_;
    // A missing node reads as hidden, so the flags keep their places in the text.
    auto flag = [&](const char* name) {
        const Node* n = node(name);
        p += n && shown(n) ? '1' : '0';
    };
    // Only whole steps count, so small movements leave the text as it is: with step 50, x = 149
    // gives 2 and x = 150 gives 3. floor keeps -10 apart from 10, as -1 and 0.
    auto coarse = [&](const char* name, float step) {
        if (const Node* n = node(name)) p += ":" + std::to_string(int(std::floor(n->getPositionX() / step)));
    };
    if (scene_ == "SelectionScene") {
        coarse("crane", 50);
    } else if (scene_ == "LoadingScene") {
        // Twenty steps for a full bar: half full gives 10.
        if (const Node* bar = node("barFill")) p += ":" + std::to_string(int(bar->getScaleX() * 20));
    } else if (scene_ == "CarScratchRemover") {
        for (int n = 1; n <= 7; ++n)
            if (const Node* s = node(numbered("scratchSprites", n))) p += s->getScaleX() >= 1.0f ? 'o' : 'x';
        coarse("carSprite", 50);
        flag("nextButton");
    } else if (isAssembly(scene_)) {
        if (const Node* arm = node("robotArm")) p += ":" + std::to_string(arm->getChildrenCount());
        for (const char* t : kTrays) flag(t);
        coarse("robot", 100);
        flag("nextButton");
    } else if (scene_ == "EngineScene") {
        coarse("waterCan", 100);
        coarse("dieselCan", 100);
        for (const char* n : {"waterStream", "dieselStream", "startButton", "stopButton", "nextButton"})
            flag(n);
    } else if (scene_ == "ColorScene") {
        coarse("sprayMachineLeft", 50);
        coarse("sprayMachineRight", 50);
        for (const char* n : {"colourList", "stickerList", "nextButton"}) flag(n);
        if (const Node* s = node("carSticker")) p += s->texturePath();
    } else if (scene_ == "EndScene") {
        // Nothing is tapped while the finale is watched, so the text changes every 60 frames by
        // the count alone.
        p += ":" + std::to_string(sceneFrames_ / 60);
    }
    return p;
}
