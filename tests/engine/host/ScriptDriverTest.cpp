/*
 * These tests run short scripts through ScriptDriver and check the input events, log entries,
 * output and error text that result. The driver reads a script line by line and acts through a
 * ScriptContext; here that is a fake which records each request and steps the real Director.
 * Touches and keys travel through the Director to a layer that writes to the same log, so one list
 * shows the order of everything that happened.
 */
#include "engine/host/ScriptDriver.h"

#include "engine/core/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Records what the driver asks of the application, and steps real frames.
struct FakeContext : ScriptContext {
    explicit FakeContext(Log& l) : log(l) {}
    void runFrames(int count) override
    {
        log.push_back("frames " + std::to_string(count));
        // Goes through the real main loop, so frames asked for by a script advance the Director as
        // well as being logged.
        for (int i = 0; i < count; ++i) Director::shared().mainLoopStep(1.0f / 60);
    }
    void enterBackground() override { log.push_back("background"); }
    void enterForeground() override { log.push_back("foreground"); }
    std::ostream& output() override { return out; }
    bool hasEnded() const override { return Director::shared().isEndRequested(); }
    Log& log;
    std::ostringstream out;
};

// Logs touches as "phase id x y" and the back key.
class InputLayer : public Layer {
public:
    // The layer is autoreleased, so the caller does not own it and must add it to a parent to keep
    // it.
    static InputLayer* make(Log& log)
    {
        auto* layer = new InputLayer(log);
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(Touch* t) override { return record("down", t); }
    void onTouchMoved(Touch* t) override { record("move", t); }
    void onTouchEnded(Touch* t) override { record("up", t); }
    void onTouchCancelled(Touch* t) override { record("cancel", t); }
    void keyBackClicked() override { _log.push_back("back"); }

private:
    explicit InputLayer(Log& log) : _log(log) {}
    // Always returns true, which onTouchBegan passes on as its answer to claim the touch; the
    // other handlers ignore it.
    bool record(const char* phase, Touch* t)
    {
        std::ostringstream line;
        line << phase << " " << t->getId() << " " << t->getLocation().x << " " << t->getLocation().y;
        _log.push_back(line.str());
        return true;
    }
    // Refers to the fixture's log, which must outlive the layer.
    Log& _log;
};

class ScriptDriverTest : public ::testing::Test {
protected:
    // Starts from a clean Director and puts a listening layer into a running scene. The z-order 3
    // and tag 7 are checked again by the dump test. The one frame is stepped directly on the
    // Director, not through the context, so it leaves no entry in the log.
    void SetUp() override
    {
        Director::shared().reset();
        Scene* scene = Scene::create();
        InputLayer* layer = InputLayer::make(log);
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        scene->addChild(layer, 3, 7);
        Director::shared().runWithScene(scene);
        Director::shared().mainLoopStep(1.0f / 60);
    }
    void TearDown() override { Director::shared().reset(); }

    // Clears only the error text. The log, the output and the registered commands carry over when
    // a test calls this more than once.
    int run(const std::string& script)
    {
        std::istringstream in(script);
        errors.str("");
        return driver.run(in, context, errors);
    }

    // Declared before context, which keeps a reference to it.
    Log log;
    FakeContext context{log};
    ScriptDriver driver;
    std::ostringstream errors;
};

} // namespace

TEST_F(ScriptDriverTest, RunsCommandsInOrderSkippingCommentsAndBlankLines)
{
    // Covers what the reader must tolerate: comments, an empty line, leading spaces and a Windows
    // line ending after "frames 3". A touch without an id is touch 0, with or without the id being
    // given later, as "down 10 20" and "up 15 25 0" show.
    const char* script =
        "# two fingers, the second one by id\n"
        "\n"
        "down 10 20\n"
        "   down 700.5 40 1\n"
        "move 15 25\n"
        "frames 3\r\n"
        "up 15 25 0\n"
        "cancel 700 40 1\n"
        "key back\n"
        "background\n"
        "foreground\n";
    EXPECT_EQ(run(script), ScriptDriver::kExitOk) << errors.str();
    EXPECT_EQ(log, (Log{"down 0 10 20", "down 1 700.5 40", "move 0 15 25", "frames 3", "up 0 15 25",
                        "cancel 1 700 40", "back", "background", "foreground"}));
    EXPECT_EQ(errors.str(), "");
}

TEST_F(ScriptDriverTest, TapIsDownFrameUpFrame)
{
    EXPECT_EQ(run("tap 400 240\n"), ScriptDriver::kExitOk);
    // One command becomes four steps. The frame between down and up lets the application see the
    // touch held before it is lifted.
    EXPECT_EQ(log, (Log{"down 0 400 240", "frames 1", "up 0 400 240", "frames 1"}));
}

TEST_F(ScriptDriverTest, BadLinesStopTheRunWithStatusTwoAndTheLineNumber)
{
    // The bad line is always the third, after a comment and a frame command, so comments must
    // count towards the line number. "nan" is refused although C number parsing accepts it. A
    // two-word command such as "dump tree" is reported under its full name.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"jump 1 2", "script:3: unknown command 'jump'"},
        {"key home", "script:3: unknown command 'key home'"},
        {"frames", "script:3: frames: usage: frames N"},
        {"frames -1", "script:3: frames: bad frame count '-1'"},
        {"frames 2x", "script:3: frames: bad frame count '2x'"},
        {"down 10", "script:3: down: usage: down X Y [ID]"},
        {"move 1 2 3 4", "script:3: move: usage: move X Y [ID]"},
        {"up ten 2", "script:3: up: bad X coordinate 'ten'"},
        {"down 1 nan", "script:3: down: bad Y coordinate 'nan'"},
        {"down 1 2 -4", "script:3: down: bad touch id '-4'"},
        {"tap 1 2 3", "script:3: tap: usage: tap X Y"},
        {"dump tree now", "script:3: dump tree: usage: dump tree"},
        {"background 1", "script:3: background: usage: background"},
    };
    for (const auto& c : cases) {
        log.clear();
        EXPECT_EQ(run(std::string("# header\nframes 1\n") + c.line + "\nkey back\n"), ScriptDriver::kExitScriptError)
            << c.line;
        EXPECT_EQ(errors.str(), std::string(c.message) + "\n") << c.line;
        // The key press after the bad line would add "back", so the last entry shows that the run
        // stopped.
        EXPECT_EQ(log.back(), "frames 1") << "nothing after the bad line runs: " << c.line;
    }
}

TEST_F(ScriptDriverTest, DumpTreeWritesOneJsonLineOfTheRunningScene)
{
    ASSERT_EQ(run("dump tree\n"), ScriptDriver::kExitOk);
    const std::string text = context.out.str();
    ASSERT_FALSE(text.empty());
    // The first newline is also the last character, so there is one line and it is terminated.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "exactly one line";

    nlohmann::json tree = nlohmann::json::parse(text);
    EXPECT_EQ(tree["kind"], "scene");
    EXPECT_EQ(tree["width"], 800);
    EXPECT_EQ(tree["height"], 480);
    ASSERT_EQ(tree["children"].size(), 1u);
    const nlohmann::json& layer = tree["children"][0];
    EXPECT_EQ(layer["kind"], "layer");
    EXPECT_EQ(layer["tag"], 7);
    EXPECT_EQ(layer["z"], 3);
    for (const char* key : {"x", "y", "anchor", "scale", "visible", "opacity", "children"}) {
        EXPECT_TRUE(layer.contains(key)) << key;
    }
    EXPECT_EQ(layer["anchor"], nlohmann::json::array({0.5, 0.5}));
}

TEST_F(ScriptDriverTest, RegisteredCommandsExtendTheTable)
{
    std::vector<std::string> seenArgs;
    // A handler returns an empty string for success or a message for failure. The words after the
    // registered name arrive as args, so the two-word name "dump game" leaves only "extra".
    driver.registerCommand("dump game", [&](const std::vector<std::string>& args, ScriptContext& c) {
        seenArgs = args;
        c.output() << "{\"game\":1}\n";
        return std::string();
    });
    driver.registerCommand("bot", [](const std::vector<std::string>& args, ScriptContext&) {
        return args.size() == 1 && (args[0] == "on" || args[0] == "off") ? std::string() : "usage: bot on|off";
    });

    EXPECT_EQ(run("dump game extra\ndump tree\nbot on\n"), ScriptDriver::kExitOk) << errors.str();
    EXPECT_EQ(seenArgs, (std::vector<std::string>{"extra"}));
    // rfind from position 0 is a starts-with test: the custom output comes first and the built-in
    // dump follows it.
    EXPECT_EQ(context.out.str().rfind("{\"game\":1}\n{\"kind\":\"scene\"", 0), 0u);

    EXPECT_EQ(run("bot maybe\n"), ScriptDriver::kExitScriptError);
    // The driver puts the line number and command name in front of the handler's message.
    EXPECT_EQ(errors.str(), "script:1: bot: usage: bot on|off\n");
}

TEST_F(ScriptDriverTest, StopsQuietlyOnceTheApplicationEnds)
{
    // Ends the application from inside a command. The key press after it must not reach the layer,
    // and "nonsense" must not be reported as an unknown command, so the status is still good.
    driver.registerCommand("quit", [](const std::vector<std::string>&, ScriptContext&) {
        Director::shared().end();
        return std::string();
    });
    EXPECT_EQ(run("quit\nkey back\nnonsense\n"), ScriptDriver::kExitOk);
    EXPECT_TRUE(log.empty());
}
