/*
 * Drives the running game from script commands: starting a battle, tapping a widget, typing text,
 * saving a picture, printing the state and confirming an exit. Handlers share one convention: an
 * empty string means success, anything else is the error message. They act on the game's shared
 * objects, so what one command changes is what the next one sees. registerAll must fill a driver
 * before wrapForRecording is given it, because the wrapper copies the names present at that
 * moment. The state dump and the picture can also be called directly, without a script.
 */
#include "automation/GameScriptCommands.h"

#include "app/GameManager.h"
#include "app/JavaBridgeStandIn.h"
#include "automation/SessionRecorder.h"
#include "data/GameData.h"
#include "data/GameLoader.h"
#include "data/UserDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Widget.h"
#include "menus/NetworkBattleRoll.h"

#include <sstream>

namespace GameScriptCommands {

namespace {

using Args = std::vector<std::string>;
using engine::ScriptContext;
using engine::ScriptDriver;

// Holds the one callback that supplies the battle part of dumpGame. As a function-local static it
// is built on first use, so it can be set at any point of start-up.
std::function<nlohmann::json()>& battleDumpProvider()
{
    static std::function<nlohmann::json()> provider;
    return provider;
}

bool cataloguesLoaded()
{
    // GameData may only come into being after the profiles are loaded.
    return UserDataManager::sharedUserManager()->getUserDataWithId(1) != nullptr;
}

// Depth-first search in child order, parents before children, so with duplicate names the first
// one met wins. A hidden node ends the search of its whole subtree. A null node gives null, which
// covers a director with no running scene.
engine::ui::Widget* findVisibleWidget(engine::Node* node, const std::string& name)
{
    if (!node || !node->isVisible()) return nullptr;
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) {
        if (widget->getName() == name && widget->isVisibleInTree()) return widget;
    }
    for (engine::Node* child : node->getChildren()) {
        if (engine::ui::Widget* found = findVisibleWidget(child, name)) return found;
    }
    return nullptr;
}

std::string battleCommand(const Args& args, ScriptContext&)
{
    if (args.size() < 4 || args.size() > 5) return "usage: battle MODE MAP STAGE CHARACTER [CHALLENGE]";
    static const char* const kNames[] = {"MODE", "MAP", "STAGE", "CHARACTER", "CHALLENGE"};
    // The last entry keeps -1 when CHALLENGE is left out: "battle 1 2 3 4" gives {1, 2, 3, 4, -1}.
    int values[5] = {0, 0, 0, 0, -1};
    // All arguments are parsed before anything is loaded or selected, so a bad number leaves the
    // game's selection untouched.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!ScriptDriver::parseInt(args[i], values[i])) return std::string("bad ") + kNames[i] + " '" + args[i] + "'";
    }
    if (!cataloguesLoaded()) GameLoader::shareGameLoader()->loadingPlist();
    if (!cataloguesLoaded()) return "the catalogues could not be loaded (no profile 1)";
    GameData* data = GameData::sharedGameData();
    data->setSelectGameModel(values[0]);
    data->setMapId(values[1]);
    data->setLayerId(values[2]);
    data->setNpcId(values[3]);
    data->setChallengeId(values[4]);
    // Network mode with map 0 rolls its stage and enemies as the menus do.
    if (values[0] == 2 && values[1] == 0) {
        restoreNetworkBattleStage();
        if (!applyNetworkBattle(drawNetworkBattle())) return "the network battle could not be rolled";
    }
    if (!GameManager::sharedManager()->changeGameState(GAME_STATE_BATTLE, -1)) {
        return "the battle of map " + args[1] + " stage " + args[2] + " could not be built (an unknown stage or a "
               "damaged map; the log says which)";
    }
    return {};
}

std::string tapWidgetCommand(const Args& args, ScriptContext& context)
{
    if (args.size() != 1) return "usage: tap-widget NAME";
    engine::ui::Widget* widget = findVisibleWidget(engine::Director::shared().getRunningScene(), args[0]);
    if (!widget) return "no visible widget named '" + args[0] + "' in the running scene";
    const engine::Size size = widget->getContentSize();
    // The centre is computed in the widget's own coordinates and converted, because touches are
    // dispatched in world coordinates. A 100 by 40 widget is touched at its local (50, 20).
    const engine::Vec2 centre = widget->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    engine::TouchDispatcher& touches = engine::Director::shared().getTouchDispatcher();
    touches.touchesBegan(0, centre);
    // The touch stays down for one whole frame, so per-frame code sees it held before the release.
    context.runFrames(1);
    touches.touchesEnded(0, centre);
    // Lets the game react to the release before the next command runs.
    context.runFrames(1);
    return {};
}

std::string textCommand(const Args& args, ScriptContext&)
{
    if (args.empty()) return "usage: text STRING";
    std::string text;
    for (const std::string& word : args) text += (text.empty() ? "" : " ") + word;
    if (!engine::ui::TextInput::shared().insertText(text)) return "no text field has the focus";
    return {};
}

std::string screenshotCommand(const Args& args, ScriptContext&)
{
    if (args.size() != 1) return "usage: screenshot FILE";
    if (!writeScreenshot(args[0])) return "cannot write '" + args[0] + "'";
    return {};
}

std::string dumpGameCommand(const Args& args, ScriptContext& context)
{
    if (!args.empty()) return "usage: dump game";
    // dump() without an indent writes the whole state on one line, so a reader can take one line
    // per dump.
    context.output() << dumpGame().dump() << '\n';
    context.output().flush();
    return {};
}

std::string confirmExitCommand(const Args& args, ScriptContext&)
{
    if (!args.empty()) return "usage: confirm-exit";
    JavaBridgeStandIn* bridge = JavaBridgeStandIn::installed();
    if (!bridge || !bridge->confirmPendingExit()) return "no exit confirmation is open";
    return {};
}

} // namespace

void registerAll(ScriptDriver& driver)
{
    driver.registerCommand("battle", battleCommand);
    driver.registerCommand("tap-widget", tapWidgetCommand);
    driver.registerCommand("text", textCommand);
    driver.registerCommand("screenshot", screenshotCommand);
    // The name is two words; args holds only what follows them, so "dump game now" arrives with
    // one argument and gets the usage message.
    driver.registerCommand("dump game", dumpGameCommand);
    driver.registerCommand("confirm-exit", confirmExitCommand);
}

// Gives `recording` a wrapper for each command of `commands`, which logs the line and then runs it
// there. The wrappers keep a reference to `commands`, so it must outlive them.
void wrapForRecording(ScriptDriver& recording, ScriptDriver& commands)
{
    for (const std::string& name : commands.commandNames()) {
        recording.registerCommand(name, [name, &commands](const Args& args, ScriptContext& context) -> std::string {
            std::string line = name;
            for (const std::string& word : args) line += " " + word;
            SessionRecorder* recorder = SessionRecorder::active();
            if (recorder) {
                recorder->recordCommand(line);
                recorder->beginCommand();
            }
            // The command runs as a one-line script of its own; its message
            // comes back without that script's line prefix.
            std::istringstream single(line);
            std::ostringstream errors;
            const int status = commands.run(single, context, errors);
            // The recorder is looked up again because the command may have changed which one is
            // active. This runs for failed commands too.
            if (SessionRecorder* still = SessionRecorder::active()) still->endCommand(line);
            if (status == ScriptDriver::kExitOk) return {};
            std::string message = errors.str();
            // For example "script:1: text: no text field has the focus" becomes "no text field has
            // the focus", so the outer driver can add its own position without doubling it.
            const std::string prefix = "script:1: " + name + ": ";
            if (message.rfind(prefix, 0) == 0) message.erase(0, prefix.size());
            while (!message.empty() && message.back() == '\n') message.pop_back();
            // A failure must not return an empty string, which would read as success.
            return message.empty() ? "failed" : message;
        });
    }
}

void setBattleDumpProvider(std::function<nlohmann::json()> provider)
{
    battleDumpProvider() = std::move(provider);
}

nlohmann::ordered_json dumpGame()
{
    engine::Director& director = engine::Director::shared();
    nlohmann::ordered_json out;
    out["frame"] = director.getTotalFrames();
    out["state"] = static_cast<int>(GameManager::sharedManager()->getPrevState());
    engine::Scene* scene = director.getRunningScene();
    // The scene is reported by the kind of its first child; no scene, or one without children,
    // gives null.
    if (scene && !scene->getChildren().empty()) {
        out["scene"] = scene->getChildren().front()->getKindName();
    } else {
        out["scene"] = nullptr;
    }
    // Checked first so that a dump taken early does not create GameData before the profiles exist.
    if (cataloguesLoaded()) {
        GameData* data = GameData::sharedGameData();
        out["gamedata"] = {
            {"mode", data->getSelectGameModel()}, {"npc", data->getNpcId()},
            {"map", data->getMapId()},            {"layer", data->getLayerId()},
            {"challenge", data->getChallengeId()}, {"coin", data->getCoin()},
            {"guide", data->getPlayerGuide()},
        };
    } else {
        out["gamedata"] = nullptr;
    }
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    out["audio"] = {{"music", audio.getBackgroundMusicFile()},
                    {"playing", audio.isBackgroundMusicPlaying()},
                    {"effects", audio.takeStartedEffects()}};
    const auto& provider = battleDumpProvider();
    // Without a provider, or after an empty one was set, the battle is null.
    out["battle"] = provider ? nlohmann::ordered_json(provider()) : nlohmann::ordered_json(nullptr);
    return out;
}

bool writeScreenshot(const std::string& path)
{
    engine::Director& director = engine::Director::shared();
    const engine::Size design = director.getDesignResolutionSize();
    // Draws into its own 800 by 480 image, scaled from the design resolution.
    engine::SoftwareRenderer renderer(800, 480, design);
    renderer.beginFrame(engine::Color4B(0, 0, 0, 255));
    // With no running scene the picture is still written, plain black, and counts as a success.
    if (engine::Scene* scene = director.getRunningScene()) {
        scene->visit(renderer, engine::AffineTransform::identity());
    }
    renderer.endFrame();
    if (!renderer.writePng(path)) {
        engine::logError("screenshot: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace GameScriptCommands
