#pragma once
// Runs an application without a display or audio device: fixed frames of the
// animation interval (1/60 s), as fast as the CPU allows. Draws into a
// recording renderer so drawing code runs as it would on screen.
#include "engine/host/ScriptDriver.h"
#include "engine/render/RecordingRenderer.h"

#include <iostream>

namespace engine {

class Application;

class HeadlessHost : public ScriptContext {
public:
    // `output` receives dumps (standard output in the executable).
    explicit HeadlessHost(Application& application, std::ostream& output = std::cout);
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Sets the headless frame (the design size in pixels), attaches the
    // renderer and calls applicationDidFinishLaunching. False when the
    // application refuses to start.
    bool launch();

    // ScriptContext. Frames are not stepped while the director's animation
    // is stopped (in the background); they still count as passed.
    void runFrames(int count) override;
    void enterBackground() override;
    void enterForeground() override;
    std::ostream& output() override { return _output; }
    bool hasEnded() const override;

    // Runs frames until the application ends, or `maxFrames` (-1: no limit).
    void runUntilEnd(long maxFrames);
    // Runs a script through `driver`; its exit status.
    int runScript(std::istream& script, ScriptDriver& driver, std::ostream& errors);
    // Ends the director and performs the teardown frame.
    void shutdown();

    const RecordingRenderer& renderer() const { return _renderer; }

private:
    void stepOneFrame();

    Application& _application;
    std::ostream& _output;
    RecordingRenderer _renderer;
    bool _launched = false;
};

} // namespace engine
