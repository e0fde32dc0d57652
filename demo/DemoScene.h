#pragma once

#include <memory>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace gb {
class Action;
}

// A few moving shapes; a touch sends the box to the finger.
class DemoScene : public gb::Layer {
public:
    static std::unique_ptr<DemoScene> create();
    static std::unique_ptr<gb::Scene> scene();

    bool init() override;
    void onTouchesBegan(const gb::TouchSet& touches) override;
    void onBackKey() override;

    // Touches so far, across scenes; a script can set it.
    static int taps;

private:
    gb::Sprite* wheel = nullptr;
    gb::Sprite* box = nullptr;
    gb::Sprite* slider = nullptr;
    gb::Sprite* lamp = nullptr;
    // The box's move to the last touch while it runs, so that a new touch replaces it.
    gb::Action* boxMove = nullptr;
};

// Makes the demo reachable from scripts: its scene and its progress value.
void registerDemo();
