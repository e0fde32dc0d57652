/*
 * Sizes a new scene to the window size SceneManager reports at construction; create also names it.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneManager.h"

namespace gb {

Scene::Scene() { setContentSize(SceneManager::instance().getWinSize()); }

std::unique_ptr<Scene> Scene::create(std::string name) {
    auto s = std::make_unique<Scene>();
    s->setName(std::move(name));
    return s;
}

}  // namespace gb
