// Opens the page's canvas as the game will and draws into it every animation frame: the
// design area's 960 x 640 shape letterboxed in the drawable, with a one-pixel frame at its
// edge, so that a screenshot shows whether the backing store is pixel for pixel.
#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>

#include "WebCanvas.h"

namespace {

std::unique_ptr<gb::WebCanvas> canvas;
unsigned long long frames = 0;

void report() {
    const gb::Size css = canvas->cssSize();
    const gb::Size px = canvas->drawableSize();
    std::printf("canvas %gx%g css, ratio %g, drawable %gx%g\n", double(css.width), double(css.height),
                canvas->pixelRatio(), double(px.width), double(px.height));
}

void fill(int x, int y, int w, int h, float r, float g, float b) {
    glScissor(x, y, w, h);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

EM_BOOL onFrame(double, void*) {
    if (canvas->fit()) report();
    if (canvas->contextLost()) return EM_TRUE;
    const int w = int(canvas->drawableSize().width);
    const int h = int(canvas->drawableSize().height);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // The design area at its own shape, as large as it goes.
    int aw = w, ah = w * 640 / 960;
    if (ah > h) {
        ah = h;
        aw = h * 960 / 640;
    }
    const int ax = (w - aw) / 2, ay = (h - ah) / 2;
    fill(ax, ay, aw, ah, 1.0f, 1.0f, 1.0f);
    fill(ax + 1, ay + 1, aw - 2, ah - 2, 0.2f, 0.45f, 0.8f);
    if (++frames == 120) std::printf("frames %llu\n", frames);
    return EM_TRUE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    if (canvas && canvas->fit()) report();
    return EM_FALSE;
}

}  // namespace

int main() {
    std::string error;
    canvas = gb::WebCanvas::create("#canvas", &error);
    if (!canvas) {
        std::fprintf(stderr, "gearbay: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s; %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION)));
    report();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    emscripten_request_animation_frame_loop(onFrame, nullptr);
    return 0;
}
