#include "engine/platform/HeadlessPlatform.h"

#include "engine/platform/GlWindow.h"
#include "engine/scene/SceneManager.h"

namespace gb {

void HeadlessPlatform::runFrame() {
    // The loop stands still in the background, whatever the application does.
    if (!inBackground()) SceneManager::instance().frame();
}

bool HeadlessPlatform::ensureGl(std::string* error) {
    if (window()) return true;
    const Size frame = SceneManager::instance().getFrameSize();
    GlWindowOptions o;
    o.width = int(frame.width);
    o.height = int(frame.height);
    o.offscreen = true;
    o.vsync = false;
    return attachGl(GlWindow::create(o, error), error);
}

}  // namespace gb
