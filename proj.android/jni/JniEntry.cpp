// The library's entry points for the Java side: the load hook, the
// renderer's surface and frame calls, the back key, the app's pause and
// resume, and the exit callback of the confirmation dialog.
#include "JniJavaBridge.h"
#include "app/AppDelegate.h"
#include "app/JavaNames.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"

#include <jni.h>

#include <memory>
#include <string>

namespace {

// Created by the first surface; a later surface means the graphics context
// was rebuilt, not a new launch.
std::unique_ptr<AppDelegate>& application()
{
    static std::unique_ptr<AppDelegate> app;
    return app;
}

std::string toUtf8(JNIEnv* env, jstring text)
{
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

} // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    engine::JavaBridge::install(std::make_unique<JniJavaBridge>(vm));
    // The analytics client's Java side lives in the activity's class; the
    // default client here only logs, so naming the class is all it needs.
    engine::log("analytics: Java bridge on %s", JavaNames::kActivityClassDotted);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeSetPaths(JNIEnv* env, jclass,
                                                                                     jstring resources,
                                                                                     jstring writable)
{
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string resourceDir = toUtf8(env, resources);
    const std::string writableDir = toUtf8(env, writable);
    if (!resourceDir.empty()) files.setResourceRoot(resourceDir);
    if (!writableDir.empty()) files.setWritablePath(writableDir);
}

JNIEXPORT void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                                jint height)
{
    engine::Director& director = engine::Director::shared();
    if (!application()) {
        director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
        application() = std::make_unique<AppDelegate>();
        if (!application()->applicationDidFinishLaunching()) {
            engine::logError("JNI: the game could not start");
        }
        return;
    }
    // The context came back after the app was away: textures are gone.
    director.recreateGraphicsContext();
}

// One frame; false once the game has ended (the activity then finishes).
JNIEXPORT jboolean JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeRender(JNIEnv*, jclass)
{
    engine::Director& director = engine::Director::shared();
    if (director.hasEnded()) return JNI_FALSE;
    if (director.isAnimating() || director.isEndRequested()) {
        director.mainLoopStep(static_cast<float>(director.getAnimationInterval()));
    }
    return director.hasEnded() ? JNI_FALSE : JNI_TRUE;
}

JNIEXPORT void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeKeyBack(JNIEnv*, jclass)
{
    engine::Director::shared().dispatchBackKey();
}

JNIEXPORT void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeOnPause(JNIEnv*, jclass)
{
    if (application()) application()->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeOnResume(JNIEnv*, jclass)
{
    if (application()) application()->applicationWillEnterForeground();
}

JNIEXPORT void JNICALL Java_com_tarnwick_Ravelhold_Ravelhold_exitCallBack(JNIEnv*, jobject)
{
    AppDelegate::exitApplication();
}

} // extern "C"
