#pragma once

#include <memory>

#include "GameLayer.h"
#include "engine/scene/Scene.h"

// Factory and scene wrapper of a scene class: `class MainScene : public GameScene<MainScene>`.
// Self names itself in `className`, which the scene manager, the trace and the driver use.
template <class Self, class Base = GameLayer>
class GameScene : public Base {
public:
    using Base::Base;

    // Every member starts zeroed (their initialisers); nothing when the creation step fails.
    static std::unique_ptr<Self> create() {
        auto layer = std::make_unique<Self>();
        if (!layer->init()) return nullptr;
        return layer;
    }

    // A fresh engine scene holding the layer as its only child; nothing when it cannot be
    // built, so whoever asked keeps the scene it has.
    static std::unique_ptr<gb::Scene> scene() {
        std::unique_ptr<Self> layer = create();
        if (!layer) return nullptr;
        std::unique_ptr<gb::Scene> s = gb::Scene::create(Self::className);
        s->addChild(std::move(layer), 0, Self::className);
        return s;
    }
};
