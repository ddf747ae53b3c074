/*
 * Forwards static Java calls to one process-wide bridge; callStatic fails with a log line while
 * none is installed.
 */
#include "engine/platform/JavaBridge.h"

#include "engine/base/Log.h"

namespace engine {

namespace {

std::unique_ptr<JavaBridge>& bridgeSlot()
{
    // Built on first use, so an install from another file's static initialiser still finds it
    // constructed.
    static std::unique_ptr<JavaBridge> slot;
    return slot;
}

} // namespace

void JavaBridge::install(std::unique_ptr<JavaBridge> bridge)
{
    // Destroys the previous bridge, so pointers got earlier from current() dangle; null empties
    // the slot.
    bridgeSlot() = std::move(bridge);
}

JavaBridge* JavaBridge::current()
{
    return bridgeSlot().get();
}

bool JavaBridge::callStatic(const std::string& className, const std::string& methodName, const std::string& signature,
                            const std::vector<std::string>& strings)
{
    JavaBridge* bridge = current();
    if (!bridge) {
        log("JavaBridge: no Java side to call %s.%s", className.c_str(), methodName.c_str());
        return false;
    }
    return bridge->callStaticVoidMethodWithStrings(className, methodName, signature, strings);
}

} // namespace engine
