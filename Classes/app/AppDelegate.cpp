#include "app/AppDelegate.h"

#include "app/GameManager.h"
#include "app/GameScreens.h"
#include "app/SaveFailureNotice.h"
#include "data/SaveFile.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/formats/UserDefaults.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/UIReader.h"
#include "menus/WelcomeLayer.h"

#ifndef RAVEL_ANALYTICS_KEY
#error "RAVEL_ANALYTICS_KEY is set by the build (the CMake cache variable of that name)"
#endif

namespace {

AppDelegate::LifecycleListener lifecycleListener = nullptr;

void notifyListener(const char* event)
{
    if (lifecycleListener) lifecycleListener(event);
}

} // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate()
{
    // The host is done with its frame loop: the last chance for a save that
    // failed earlier.
    savefile::writePending();
}

void AppDelegate::setLifecycleListener(LifecycleListener listener)
{
    lifecycleListener = listener;
}

std::string AppDelegate::analyticsApplicationKey()
{
    return RAVEL_ANALYTICS_KEY;
}

bool AppDelegate::checkStartupContent(std::string& firstProblem)
{
    // The read-only catalogues and the title layout: without them the first
    // screen would come up black. Save files are made from the resource
    // copies on first use, so they are checked as resources too.
    static const char* const kRequired[] = {
        "playerList.plist", "skillList.plist", "gunList.plist", "stageList.plist", "enemyList.plist",
        "buffList.plist",   "talkList.plist",  "playerInfoList.plist",
    };
    engine::FileUtils& files = engine::FileUtils::shared();
    for (const char* name : kRequired) {
        if (!files.isFileExist(name)) {
            firstProblem = std::string("missing content file ") + name;
            engine::logError("AppDelegate: %s", firstProblem.c_str());
            return false;
        }
    }
    if (!engine::ui::UIReader::shared().documentForFile(WelcomeLayer::kLayoutFile)) {
        firstProblem = std::string("missing or damaged layout ") + WelcomeLayer::kLayoutFile;
        engine::logError("AppDelegate: %s", firstProblem.c_str());
        return false;
    }
    return true;
}

bool AppDelegate::applicationDidFinishLaunching()
{
    std::string problem;
    if (!checkStartupContent(problem)) return false;
    registerGameScreens();
    savefile::routeUserDefaults();
    SaveFailureNotice::install();

    engine::Director& director = engine::Director::shared();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);

    engine::Scene* scene = engine::Scene::create();
    WelcomeLayer* welcome = WelcomeLayer::create();
    if (!scene || !welcome) {
        engine::logError("AppDelegate: the welcome screen could not be built");
        return false;
    }
    scene->addChild(welcome);
    GameManager::sharedManager()->setPrevState(GAME_STATE_LAUNCH);
    director.runWithScene(scene);
    director.setDesignResolutionSize(800, 480);
    engine::Analytics::start(analyticsApplicationKey(), "");
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    notifyListener("background");
    // The system may kill a background application without a word.
    savefile::writePending();
    engine::Director::shared().stopAnimation();
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    audio.pauseBackgroundMusic();
    audio.pauseAllEffects();
    engine::Analytics::enterBackground();
}

void AppDelegate::applicationWillEnterForeground()
{
    notifyListener("foreground");
    engine::Director::shared().startAnimation();
    engine::Analytics::enterForeground();
    engine::UserDefaults& defaults = engine::UserDefaults::shared();
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    if (!defaults.getBoolForKey("mu_close", false)) audio.resumeBackgroundMusic();
    if (!defaults.getBoolForKey("sou_close", false)) audio.resumeAllEffects();
}

void AppDelegate::exitApplication()
{
    // Runs on the frame thread (the platform posts the exit there), so the
    // held saves can be written safely one last time.
    savefile::writePending();
    engine::Analytics::end();
    engine::Director::shared().end();
}
