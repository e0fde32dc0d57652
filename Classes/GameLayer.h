#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Layer.h"

namespace gb {
class ParticleSystem;
class Sprite;
}  // namespace gb

// What every scene but the loading screen shares: the back key, picture swaps, the host
// calls and the firework burst of the stations.
class GameLayer : public gb::Layer {
public:
    // Asks the host for its exit dialogue; the scene itself carries on.
    void onBackKey() override;

    void changetexture(gb::Sprite* sprite, const std::string& path);
    void openURL(const std::string& url);
    void showAddBanner();
    void hideAddBanner();

    // Five emitters at the window centre; earlier bursts stay, the members follow the newest.
    void showParitcles();

    gb::ParticleSystem* fireworkGreen = nullptr;
    gb::ParticleSystem* fireworkRed = nullptr;
    gb::ParticleSystem* fireworkYellow = nullptr;
    gb::ParticleSystem* fireworkBlue = nullptr;
    gb::ParticleSystem* fireworkBlue2 = nullptr;

protected:
    enum class Banner { Show, Hide };
    // What every station's creation starts with: the base layer, the banner shown or hidden,
    // the window size and the back key.
    [[nodiscard]] bool initStation(Banner banner);
    gb::Vec2 centre() const { return {winSize.width * 0.5f, winSize.height * 0.5f}; }

    gb::Size winSize;
};
