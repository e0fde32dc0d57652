#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/base/Math.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/schedule/Scheduler.h"

namespace gb {

class Renderer;
class Texture;

enum class FitPolicy { ExactFit };

// Runs one scene at a time and the frame loop. One frame: deliver queued input; advance
// actions; fire timers and per-frame updates; carry out a pending scene replacement; draw.
class SceneManager {
public:
    static SceneManager& instance();

    // --- view ---
    // The drawable's size in pixels.
    void setFrameSize(Size pixels) { frameSize_ = pixels; }
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolution(Size points, FitPolicy policy);
    // Always the design size under exact fit.
    Size getWinSize() const { return designSize_; }
    // View pixels (origin top-left, y down) to design points (origin bottom-left, y up).
    Vec2 viewToDesign(Vec2 pixels) const;
    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    double getFrameInterval() const { return frameInterval_; }

    // --- scenes ---
    void runWithScene(std::unique_ptr<Scene> scene);
    // Replaced at the end of the frame (at once when no frame runs); the latest request in a
    // frame wins; a request made during a fade waits for its end.
    void replaceScene(std::unique_ptr<Scene> scene);
    // Through black: the outgoing scene darkens in the first half, the incoming one lightens
    // in the second. The incoming scene is entered when the fade begins.
    void replaceScene(std::unique_ptr<Scene> scene, double fadeSeconds);
    // Replaces at once, ending any fade (the driver's goto).
    void replaceSceneNow(std::unique_ptr<Scene> scene);
    // The incoming scene while a fade runs.
    Scene* getRunningScene() const { return running_.get(); }
    Scene* getOutgoingScene() const { return outgoing_.get(); }
    // The outgoing scene stands still through its half of the fade: a picture of it (a
    // snapshot, drawn in its place) lets its own pictures go before it does. Wanted while the
    // outgoing scene is drawn and has none.
    bool wantsStandIn() const { return outgoingShown() && !standIn_; }
    void setOutgoingStandIn(std::unique_ptr<Node> standIn);
    bool isTransitionRunning() const { return fadeDuration_ > 0.0; }
    // 0 to 1 through the running fade.
    double transitionProgress() const;
    // Scenes let go of so far (replaced, or outgoing at the end of a fade): a change of this
    // is when pictures no scene uses any more can go.
    std::uint64_t scenesEnded() const { return scenesEnded_; }
    // Outgoing scenes that reached the middle of their fade, from where they are no longer
    // drawn, or were given a stand-in: their pictures can go before the scene does.
    std::uint64_t scenesHidden() const { return scenesHidden_; }
    // Every picture the scenes alive now (running, outgoing while it is drawn, waiting to run)
    // and the overlay may draw.
    void collectTextures(std::vector<const Texture*>& out) const;

    // --- overlay ---
    // A tree above the scene and the fade (a host dialogue): entered at once, so its actions
    // and timers run with the frame loop; while present it takes every touch and the back
    // key, and the scene beneath keeps running. Replaces an earlier overlay.
    void setOverlay(std::unique_ptr<Node> overlay);
    Node* getOverlay() const { return overlay_.get(); }
    // Destroyed at the end of the frame when asked for during one.
    void removeOverlay();

    // --- loop ---
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Runs one frame; false when the loop is stopped (no frame ran).
    bool frame();
    // Frames run so far; during a frame, that frame's number.
    std::int64_t frameCount() const { return frameCount_; }
    bool inFrame() const { return inFrame_; }
    // The frame in which something started now is first advanced.
    std::int64_t nextFrame() const { return frameCount_ + 1; }

    // --- drawing ---
    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* getRenderer() const { return renderer_; }
    // Draws the current frame (fade included) through the renderer, if there is one.
    void draw();
    void draw(Renderer& renderer);

    // --- parts ---
    ActionManager& actions() { return actions_; }
    Scheduler& scheduler() { return scheduler_; }
    InputDispatcher& input() { return input_; }

    // Nodes removed during a frame are destroyed at its end.
    void releaseLater(std::unique_ptr<Node> node);
    void drainReleasePool();

    // Ends every scene, action, timer and queued input; back to a fresh state (tests, exit).
    void reset();

private:
    SceneManager() = default;
    struct Request {
        std::unique_ptr<Scene> scene;
        double fade = 0.0;
    };
    void request(std::unique_ptr<Scene> scene, double fade);
    void carryOutPending();
    void startScene(std::unique_ptr<Scene> scene, double fade);
    void endOutgoing();
    // A fade runs and is still in its first half, where the outgoing scene is drawn.
    bool outgoingShown() const;
    void drawScenes(Renderer& renderer);

    Size frameSize_{960, 640};
    Size designSize_{960, 640};
    double frameInterval_ = 1.0 / 60.0;

    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> outgoing_;
    std::unique_ptr<Node> standIn_;  // drawn instead of outgoing_ once set
    std::unique_ptr<Request> pending_;
    std::unique_ptr<Node> overlay_;
    double fadeDuration_ = 0.0;
    double fadeElapsed_ = 0.0;

    bool animating_ = true;
    bool inFrame_ = false;
    std::int64_t frameCount_ = 0;
    std::uint64_t scenesEnded_ = 0;
    std::uint64_t scenesHidden_ = 0;

    Renderer* renderer_ = nullptr;
    ActionManager actions_;
    Scheduler scheduler_;
    InputDispatcher input_;
    std::vector<std::unique_ptr<Node>> releasePool_;
};

}  // namespace gb
