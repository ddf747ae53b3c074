#pragma once
// Plays the Java activity's part where there is no Java: the desktop and
// headless hosts. It knows the one method the game calls, the exit dialog,
// and reports every other method as not found, as the real bridge would
// for a method the activity lacks.
#include "engine/platform/JavaBridge.h"

#include <functional>
#include <string>
#include <vector>

class JavaBridgeStandIn : public engine::JavaBridge {
public:
    using ExitDialog = std::function<void(const std::string& title, const std::string& question)>;

    // With a dialog (the desktop's message box) the request goes to it.
    // Without one the request is logged and stays open until
    // confirmPendingExit() (the headless `confirm-exit` command).
    explicit JavaBridgeStandIn(ExitDialog exitDialog = nullptr);

    bool callStaticVoidMethodWithStrings(const std::string& className, const std::string& methodName,
                                         const std::string& signature,
                                         const std::vector<std::string>& strings) override;

    struct Call {
        std::string className;
        std::string methodName;
        std::vector<std::string> strings;
    };
    const std::vector<Call>& calls() const { return _calls; }

    bool hasPendingExit() const { return _pendingExit; }
    // Confirms an open request through the game's exit path. False when no
    // request is open.
    bool confirmPendingExit();

    // The stand-in installed as the current bridge, or null.
    static JavaBridgeStandIn* installed();

private:
    ExitDialog _exitDialog;
    std::vector<Call> _calls;
    bool _pendingExit = false;
};
