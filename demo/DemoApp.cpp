/*
 * Starts the demo scene at launch and ties animation and music to the app's state: both halt in
 * the background and resume on return.
 */
#include "DemoApp.h"

#include "DemoScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/SceneManager.h"

bool DemoApp::onLaunched() {
    gb::SceneManager& sm = gb::SceneManager::instance();
    sm.setFrameInterval(1.0 / 60.0);
    // Set before the scene is built, because DemoScene::init() lays out from getWinSize().
    sm.setDesignResolution({960, 640}, gb::FitPolicy::ExactFit);
    std::unique_ptr<gb::Scene> scene = DemoScene::scene();
    if (!scene) return false;
    sm.runWithScene(std::move(scene));
    return true;
}

void DemoApp::onEnteredBackground() {
    gb::SceneManager::instance().stopAnimation();
    gb::AudioEngine::instance().pauseBackgroundMusic();
}

void DemoApp::onWillEnterForeground() {
    gb::SceneManager::instance().startAnimation();
    gb::AudioEngine::instance().resumeBackgroundMusic();
}
