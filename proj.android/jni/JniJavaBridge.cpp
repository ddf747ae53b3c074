/*
 * Carries a call from C++ to a static Java method that takes one String array and returns nothing.
 * The calling thread decides which JNI environment is used; the class, the method id and the array
 * are then obtained in turn, and a step that yields nothing is logged and ends the call with
 * false. Once the class is found, each way out releases the local references made so far.
 */
#include "JniJavaBridge.h"

#include "engine/base/Log.h"

namespace {

// A pending Java exception would poison every later JNI call on the thread.
bool clearException(JNIEnv* env)
{
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

} // namespace

JNIEnv* JniJavaBridge::environment() const
{
    if (!_vm) return nullptr;
    void* env = nullptr;
    const jint status = _vm->GetEnv(&env, JNI_VERSION_1_4);
    // A JNIEnv belongs to one thread, so it is asked for on each call and not kept in a field. A
    // thread the VM does not know yet is attached here.
    if (status == JNI_EDETACHED) {
        if (_vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    } else if (status != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

bool JniJavaBridge::callStaticVoidMethodWithStrings(const std::string& className, const std::string& methodName,
                                                    const std::string& signature,
                                                    const std::vector<std::string>& strings)
{
    JNIEnv* env = environment();
    if (!env) {
        engine::logError("JniJavaBridge: no Java environment on this thread");
        return false;
    }
    jclass target = env->FindClass(className.c_str());
    if (!target || clearException(env)) {
        engine::log("JniJavaBridge: no class %s", className.c_str());
        return false;
    }
    jmethodID method = env->GetStaticMethodID(target, methodName.c_str(), signature.c_str());
    if (!method || clearException(env)) {
        engine::log("JniJavaBridge: no static method %s.%s %s", className.c_str(), methodName.c_str(),
                    signature.c_str());
        env->DeleteLocalRef(target);
        return false;
    }
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array =
        stringClass ? env->NewObjectArray(static_cast<jsize>(strings.size()), stringClass, nullptr) : nullptr;
    if (!array || clearException(env)) {
        engine::logError("JniJavaBridge: cannot make the String[] for %s.%s", className.c_str(), methodName.c_str());
        if (stringClass) env->DeleteLocalRef(stringClass);
        env->DeleteLocalRef(target);
        return false;
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
        jstring text = env->NewStringUTF(strings[i].c_str());
        env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
        // The array holds its own reference to the string, so the local one can go at once and a
        // long list needs only one extra at a time.
        if (text) env->DeleteLocalRef(text);
    }
    env->CallStaticVoidMethod(target, method, array);
    // True says only that the call was made: an exception thrown by the Java method is printed and
    // cleared here without changing the result.
    clearException(env);
    env->DeleteLocalRef(array);
    env->DeleteLocalRef(stringClass);
    env->DeleteLocalRef(target);
    return true;
}
