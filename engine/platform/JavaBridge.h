#pragma once
// The way into the platform's Java side: call a static void method that
// takes one String[]. On the phone the JNI bridge does it for real; the
// desktop and headless hosts install stand-ins that act the known methods
// out. Without any bridge installed every call fails, so a caller behaves as
// it does when the Java method cannot be found.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    // `className` in slash form ("com/example/App"), `signature` in JNI form
    // ("([Ljava/lang/String;)V"), the strings as UTF-8. False when the class
    // or the method cannot be found; nothing is called then.
    virtual bool callStaticVoidMethodWithStrings(const std::string& className, const std::string& methodName,
                                                 const std::string& signature,
                                                 const std::vector<std::string>& strings) = 0;

    // The installed bridge, or null. Null uninstalls.
    static void install(std::unique_ptr<JavaBridge> bridge);
    static JavaBridge* current();
    // Through the installed bridge; false without one.
    static bool callStatic(const std::string& className, const std::string& methodName, const std::string& signature,
                           const std::vector<std::string>& strings);
};

} // namespace engine
