/*
 * Answers the game's static Java calls on hosts without Java. A call is matched on class, method
 * and signature together, and an accepted one is recorded in the call list before it reaches the
 * dialog or becomes the pending exit. confirmPendingExit() then finishes that exit through
 * AppDelegate.
 */
#include "app/JavaBridgeStandIn.h"

#include "app/AppDelegate.h"
#include "app/JavaNames.h"
#include "engine/base/Log.h"

JavaBridgeStandIn::JavaBridgeStandIn(ExitDialog exitDialog) : _exitDialog(std::move(exitDialog)) {}

JavaBridgeStandIn* JavaBridgeStandIn::installed()
{
    // Null both when no bridge is set and when the current one is of another kind.
    return dynamic_cast<JavaBridgeStandIn*>(engine::JavaBridge::current());
}

bool JavaBridgeStandIn::callStaticVoidMethodWithStrings(const std::string& className, const std::string& methodName,
                                                        const std::string& signature,
                                                        const std::vector<std::string>& strings)
{
    const bool isExitDialog = className == JavaNames::kActivityClass && methodName == JavaNames::kExitDialogMethod &&
                              signature == JavaNames::kExitDialogSignature;
    if (!isExitDialog) {
        engine::log("JavaBridge: no method %s.%s %s", className.c_str(), methodName.c_str(), signature.c_str());
        return false;
    }
    _calls.push_back({className, methodName, strings});
    // Strings the caller left out become empty text.
    const std::string title = strings.size() > 0 ? strings[0] : std::string();
    const std::string question = strings.size() > 1 ? strings[1] : std::string();
    if (_exitDialog) {
        _exitDialog(title, question);
    } else {
        engine::log("JavaBridge: exit dialog \"%s\" / \"%s\" is open", title.c_str(), question.c_str());
        _pendingExit = true;
    }
    return true;
}

bool JavaBridgeStandIn::confirmPendingExit()
{
    if (!_pendingExit) return false;
    // Cleared before the exit runs, so a second confirmation finds nothing open and returns false.
    _pendingExit = false;
    AppDelegate::exitApplication();
    return true;
}
