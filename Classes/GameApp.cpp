/*
 * Starts the game and ties it to the platform's life cycle. onLaunched() first registers the
 * scenes and progress values by name, then sets the frame rate and design size, and last asks
 * SceneFlow for the opening scene, which can be built only from what is already registered. Going
 * to the background and returning pause and resume both the animation and the music.
 */
#include "GameApp.h"

#include "Car2AssemblingScene.h"
#include "Car3AssemblingScene.h"
#include "Car4AssemblingScene.h"
#include "CarAssemblingScene.h"
#include "CarScratchRemover.h"
#include "ColorScene.h"
#include "EndScene.h"
#include "EngineScene.h"
#include "GamePlayer.h"
#include "LoadingScene.h"
#include "MainScene.h"
#include "SceneFlow.h"
#include "SelectionScene.h"
#include "Tray.h"
#include "engine/audio/AudioEngine.h"
#include "engine/driver/Registry.h"
#include "engine/scene/SceneManager.h"

namespace {

// S must offer a className and a static scene() that builds it. Registering stores only the
// builder, so no scene is created here.
template <class S>
void registerScene() {
    gb::SceneRegistry::add(S::className, [] { return S::scene(); });
}

// Every design, colour and sticker is one of a tray's choices; the scenes build picture paths
// and index tables from these numbers, so a script may only set what a child could pick.
constexpr int kCars = 4;
constexpr int kLoadingTargets = 2;  // LoadingScene::sceneNum: on to the selection or to the finale
constexpr int kChoices = Tray::kChoices;

// The four assembly scenes share these field names, so the class name is put in front to keep
// their entries apart. A className of "X" gives "X::TyresPlaced", with 1 to kChoices as its range.
template <class Car>
void registerAssembly() {
    registerScene<Car>();
    const std::string name = Car::className;
    gb::ProgressRegistry::addInt(name + "::TyresPlaced", &Car::TyresPlaced, 1, kChoices);
    gb::ProgressRegistry::addInt(name + "::BumperPlaced", &Car::BumperPlaced, 1, kChoices);
    gb::ProgressRegistry::addInt(name + "::Bumper1Placed", &Car::Bumper1Placed, 1, kChoices);
    gb::ProgressRegistry::addInt(name + "::RoterPlaced", &Car::RoterPlaced, 1, kChoices);
}

}  // namespace

void GameApp::registerGame() {
    GamePlayer::install();
    registerScene<MainScene>();
    registerScene<LoadingScene>();
    registerScene<SelectionScene>();
    registerScene<CarScratchRemover>();
    registerScene<EngineScene>();
    registerScene<ColorScene>();
    registerScene<EndScene>();

    gb::ProgressRegistry::addInt("SelectionScene::carSelected", &SelectionScene::carSelected, 1, kCars);
    gb::ProgressRegistry::addInt("LoadingScene::sceneNum", &LoadingScene::sceneNum, 1, kLoadingTargets);
    gb::ProgressRegistry::addFloat("LoadingScene::currentTime", &LoadingScene::currentTime);
    gb::ProgressRegistry::addInt("ColorScene::paintColorSelected", &ColorScene::paintColorSelected, 1,
                                 kChoices);
    gb::ProgressRegistry::addInt("ColorScene::StikerSelected", &ColorScene::StikerSelected, 1, kChoices);
    gb::ProgressRegistry::addBool("ColorScene::paintColorApplied", &ColorScene::paintColorApplied);
    registerAssembly<CarAssemblingScene>();
    registerAssembly<Car2AssemblingScene>();
    registerAssembly<Car3AssemblingScene>();
    registerAssembly<Car4AssemblingScene>();
}

bool GameApp::onLaunched() {
    registerGame();
    gb::SceneManager& sm = gb::SceneManager::instance();
    // The finale's strip moves 5 units a frame, so this rate also sets its speed, 300 units a
    // second. Scene positions are laid out for the 960 by 640 space set next.
    sm.setFrameInterval(1.0 / 60.0);
    sm.setDesignResolution({960, 640}, gb::FitPolicy::ExactFit);
    return SceneFlow::start();
}

// Each call here has its counterpart in onWillEnterForeground(); keep the two in step.
void GameApp::onEnteredBackground() {
    gb::SceneManager::instance().stopAnimation();
    gb::AudioEngine::instance().pauseBackgroundMusic();
}

void GameApp::onWillEnterForeground() {
    gb::SceneManager::instance().startAnimation();
    gb::AudioEngine::instance().resumeBackgroundMusic();
}
