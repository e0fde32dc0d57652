#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/driver/Driver.h"
#include "engine/platform/FrameStats.h"
#include "engine/render/GlRenderer.h"

namespace gb {

class Application;
class GlRenderer;
class GlWindow;
class Node;

// What the headless, the window and the surface platform share: the lifecycle calls, and
// drawing the current frame for screenshots and after a lost context.
class PlatformBase : public DriverHost {
public:
    // The application is kept, not copied: it must outlive the platform.
    explicit PlatformBase(Application& app);
    explicit PlatformBase(Application&& app) = delete;
    ~PlatformBase() override;

    // Loses the foreground: the application's handler runs, then all sound output pauses.
    void enterBackground() override;
    void enterForeground() override;
    bool inBackground() const { return background_; }

    [[nodiscard]] bool screenshot(const std::string& path, std::string* error) override;
    [[nodiscard]] bool contextLoss(std::string* error) override;

    // Prints a FrameStats line to standard output once a second of wall time, for the frames
    // that were drawn.
    void setStats(bool on) { stats_ = on; }
    bool stats() const { return stats_; }

    // Shows a picture in the middle of the top of the view, over everything, for a moment:
    // how a person's choice such as muting is answered. A second one replaces the first.
    void showBadge(const std::string& picture);
    const Node* badge() const { return badge_.get(); }

    GlRenderer* renderer() const { return renderer_.get(); }
    GlWindow* window() const { return window_.get(); }

protected:
    // Where the design area is drawn in the window: all of it, unless a platform letterboxes.
    virtual GlRenderer::View view() const;
    // Makes sure there is a window (offscreen for headless) with a context and a renderer.
    [[nodiscard]] virtual bool ensureGl(std::string* error) = 0;
    [[nodiscard]] bool attachGl(std::unique_ptr<GlWindow> window, std::string* error);
    // A renderer on the context current now, for a platform whose context is someone else's.
    [[nodiscard]] bool attachRenderer(std::string* error);
    // What frames are drawn into, in pixels: the window's drawable.
    virtual Size drawableSize() const;
    // Draws the current frame (fade included) into the back buffer, after uploading a few
    // pictures decoded ahead.
    void drawFrame();
    // Takes the pictures from the set that suits a drawable of this many pixels (2x above 1.5
    // pixels a point), switching the pictures in use when the window moved across that.
    void matchPictureScale(Size pixels);
    // Draws the outgoing scene of a fade once into a snapshot that stands in for it, so that
    // its pictures go while the next scene's come (see SceneManager::setOutgoingStandIn).
    void standInForOutgoing(Size pixels);
    // After a frame: once a scene has ended or is no longer drawn (past the middle of its
    // fade), the pictures no live scene shows go, GPU copies and pixels.
    void releaseUnusedTextures();
    void releaseGl();
    // Once a frame is shown: the badge fades and goes.
    void ageBadge();
    using Clock = std::chrono::steady_clock;
    // A drawn frame, by the moments it started, was updated, was drawn and was shown, when
    // stats are on.
    void countFrame(Clock::time_point start, Clock::time_point updated, Clock::time_point drawn);

    Application& app_;

private:
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    bool background_ = false;
    bool stats_ = false;
    FrameStats frameStats_;
    Clock::time_point statsStart_{};
    std::uint64_t scenesEndedSeen_ = 0;
    std::size_t heldMost_ = 0;  // texture memory, the most of any frame with stats on
    // The frames of a scene change, from the one that built the new scene to the end of its
    // fade and a few after, timed as one with stats on.
    struct Change {
        const void* scene = nullptr;
        std::string name;
        double longest = 0;
        int frames = 0;
        int after = 0;
    };
    Change change_;
    void printChange() const;
    bool firstFrameShown_ = false;
    std::unique_ptr<Node> badge_;
    int badgeFrames_ = 0;
};

}  // namespace gb
