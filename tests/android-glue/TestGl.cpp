// The harness's own natives (gluetest.TestGl): an offscreen GL ES 2.0 context standing for the
// GL view's, made and destroyed on the harness's GL thread, and a look at the game inside the
// glue's library (linked against it, so the engine seen here is the glue's).
#include <SDL.h>
#include <SDL_mixer.h>
#include <jni.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "ParentalGate.h"
#include "engine/base/Json.h"
#include "engine/base/Trace.h"
#include "engine/driver/Driver.h"
#include "engine/driver/Registry.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
int width = 0;
int height = 0;

std::mutex traceMutex;
std::vector<std::string> traceLines;

std::string utf8(JNIEnv* env, jstring s) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(s, chars);
    return out;
}

const gb::Node* findIn(const gb::Node& node, const std::string& name) {
    if (node.getName() == name) return &node;
    for (const auto& child : node.getChildren())
        if (const gb::Node* found = findIn(*child, name)) return found;
    return nullptr;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_gluetest_TestGl_create(JNIEnv*, jclass, jint w, jint h) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "TestGl: cannot start video: %s\n", SDL_GetError());
            return JNI_FALSE;
        }
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    window = SDL_CreateWindow("gluetest", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        std::fprintf(stderr, "TestGl: cannot make a surface: %s\n", SDL_GetError());
        return JNI_FALSE;
    }
    context = SDL_GL_CreateContext(window);
    if (!context || SDL_GL_MakeCurrent(window, context) != 0) {
        std::fprintf(stderr, "TestGl: cannot make a GL ES 2.0 context: %s\n", SDL_GetError());
        return JNI_FALSE;
    }
    width = w;
    height = h;
    return JNI_TRUE;
}

// As a phone does to a view in the background: the context and every object in it go.
JNIEXPORT void JNICALL Java_gluetest_TestGl_destroy(JNIEnv*, jclass) {
    SDL_GL_MakeCurrent(window, nullptr);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
}

// What the last frame drew, RGBA rows from the top.
JNIEXPORT jbyteArray JNICALL Java_gluetest_TestGl_readPixels(JNIEnv* env, jclass) {
    const std::vector<std::uint8_t> px = gb::GlRenderer::readPixels(width, height);
    jbyteArray out = env->NewByteArray(jsize(px.size()));
    if (out) env->SetByteArrayRegion(out, 0, jsize(px.size()), reinterpret_cast<const jbyte*>(px.data()));
    return out;
}

JNIEXPORT jboolean JNICALL Java_gluetest_TestGl_savePng(JNIEnv* env, jclass, jstring path) {
    std::string error;
    if (gb::savePng(utf8(env, path), gb::GlRenderer::readPixels(width, height), width, height, &error))
        return JNI_TRUE;
    std::fprintf(stderr, "TestGl: %s\n", error.c_str());
    return JNI_FALSE;
}

JNIEXPORT void JNICALL Java_gluetest_TestGl_startTrace(JNIEnv*, jclass) {
    gb::Trace::setListener([](const gb::Json& event) {
        std::lock_guard<std::mutex> lock(traceMutex);
        traceLines.push_back(event.dump());
    });
}

// The game's trace events since the last take, one JSON object a line.
JNIEXPORT jstring JNICALL Java_gluetest_TestGl_takeTrace(JNIEnv* env, jclass) {
    std::string text;
    {
        std::lock_guard<std::mutex> lock(traceMutex);
        for (const std::string& line : traceLines) text += line + "\n";
        traceLines.clear();
    }
    return env->NewStringUTF(text.c_str());
}

// The scene graph and progress values, as the driver's dump command writes them.
JNIEXPORT jstring JNICALL Java_gluetest_TestGl_dump(JNIEnv* env, jclass) {
    return env->NewStringUTF(gb::Driver::dumpState().dump().c_str());
}

JNIEXPORT jstring JNICALL Java_gluetest_TestGl_sceneName(JNIEnv* env, jclass) {
    const gb::Scene* s = gb::SceneManager::instance().getRunningScene();
    return env->NewStringUTF(s ? s->getName().c_str() : "");
}

JNIEXPORT jlong JNICALL Java_gluetest_TestGl_frame(JNIEnv*, jclass) {
    return jlong(gb::SceneManager::instance().frameCount());
}

// The bounding box in design points (x, y, w, h) of the first node of that name, over the
// game or in the running scene; null when there is none.
JNIEXPORT jfloatArray JNICALL Java_gluetest_TestGl_nodeBox(JNIEnv* env, jclass, jstring name) {
    const std::string n = utf8(env, name);
    const gb::Node* node = nullptr;
    if (const gb::Node* overlay = gb::SceneManager::instance().getOverlay()) node = findIn(*overlay, n);
    if (!node) node = gb::Driver::findNode(n);
    if (!node) return nullptr;
    const gb::Rect r = node->getWorldBoundingBox();
    const jfloat box[4] = {r.origin.x, r.origin.y, r.size.width, r.size.height};
    jfloatArray out = env->NewFloatArray(4);
    if (out) env->SetFloatArrayRegion(out, 0, 4, box);
    return out;
}

// The two numbers of the grown-ups' sum on screen; null when no gate is up.
JNIEXPORT jintArray JNICALL Java_gluetest_TestGl_gateQuestion(JNIEnv* env, jclass) {
    if (!ParentalGate::isShown()) return nullptr;
    const ParentalGate::Question q = ParentalGate::shownQuestion();
    const jint both[2] = {q.a, q.b};
    jintArray out = env->NewIntArray(2);
    if (out) env->SetIntArrayRegion(out, 0, 2, both);
    return out;
}

// Puts a scene up at once, as the driver's goto does.
JNIEXPORT jboolean JNICALL Java_gluetest_TestGl_gotoScene(JNIEnv* env, jclass, jstring name) {
    const gb::SceneRegistry::Factory factory = gb::SceneRegistry::find(utf8(env, name));
    std::unique_ptr<gb::Scene> scene = factory ? factory() : nullptr;
    if (!scene) return JNI_FALSE;
    gb::SceneManager::instance().replaceSceneNow(std::move(scene));
    return JNI_TRUE;
}

// Music is heard: playing and not paused.
JNIEXPORT jboolean JNICALL Java_gluetest_TestGl_musicPlaying(JNIEnv*, jclass) {
    return Mix_PlayingMusic() && !Mix_PausedMusic() ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
