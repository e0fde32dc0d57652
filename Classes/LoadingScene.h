#pragma once

#include "GameScene.h"
#include "engine/scene/Layer.h"

namespace gb {
class Sprite;
}

// Shown after Play and after the paint station: a random background, a breathing title and a
// bar that fills while the scene waits for the host's full-screen ad to be shown and closed.
// It has none of the other scenes' host calls and leaves the back key alone.
class LoadingScene : public GameScene<LoadingScene, gb::Layer> {
public:
    static constexpr const char* className = "LoadingScene";

    // Where the screen leads: 1 the car selection, 2 the finale.
    static int sceneNum;
    // Time units left on the bar.
    static float currentTime;

    bool init() override;

    void increaseBar(float dt);
    void changeTime(float dt);
    void goToNextScene();

    gb::Size winSize;
    gb::Sprite* background = nullptr;
    gb::Sprite* loadingTitle = nullptr;
    gb::Sprite* barFrame = nullptr;
    gb::Sprite* barFill = nullptr;
    float barProgress = 0;
    float barDuration = 0;
};
