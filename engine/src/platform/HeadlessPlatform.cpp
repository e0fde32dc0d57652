#include "engine/platform/HeadlessPlatform.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"

namespace gb {

void HeadlessPlatform::runFrame() { SceneManager::instance().frame(); }

void HeadlessPlatform::enterBackground() {
    if (background_) return;
    background_ = true;
    app_.onEnteredBackground();
    AudioEngine::instance().backend().pauseAll();
}

void HeadlessPlatform::enterForeground() {
    if (!background_) return;
    background_ = false;
    AudioEngine::instance().backend().resumeAll();
    app_.onWillEnterForeground();
}

bool HeadlessPlatform::screenshot(const std::string&, std::string* error) {
    if (error) *error = "screenshot needs the renderer, which this build does not have yet";
    return false;
}

bool HeadlessPlatform::contextLoss(std::string* error) {
    if (error) *error = "context-loss needs the renderer, which this build does not have yet";
    return false;
}

}  // namespace gb
