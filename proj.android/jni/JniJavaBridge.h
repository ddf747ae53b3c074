#pragma once
// The Java bridge on a real Java VM: finds the class and the static method,
// builds the String[] and calls it on the calling thread's JNI environment
// (attaching the thread first when it is not a Java thread).
#include "engine/platform/JavaBridge.h"

#include <jni.h>

class JniJavaBridge : public engine::JavaBridge {
public:
    explicit JniJavaBridge(JavaVM* vm) : _vm(vm) {}

    bool callStaticVoidMethodWithStrings(const std::string& className, const std::string& methodName,
                                         const std::string& signature,
                                         const std::vector<std::string>& strings) override;

    // The calling thread's environment, or null.
    JNIEnv* environment() const;

private:
    JavaVM* _vm;
};
