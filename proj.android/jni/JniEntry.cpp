// The library's entry points for the Java side: the load hook; the GL
// surface's created / changed / draw-frame calls, which come on the GL
// thread; and everything the activity's UI thread feeds in (paths, touches,
// text, the back key, pause and resume, the exit callback of the
// confirmation dialog), which only queues a request for the GL thread's next
// frame.
#include "GlThreadRequests.h"
#include "JniJavaBridge.h"
#include "app/AppDelegate.h"
#include "app/JavaNames.h"
#include "engine/base/Log.h"
#include "engine/base/Geometry.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GlesRenderer.h"
#include "engine/ui/TextInput.h"

#ifdef __ANDROID__
#include "AndroidPlatform.h"
#endif

#include <jni.h>

#include <memory>
#include <string>

#define RAVEL_JNI extern "C" JNIEXPORT

namespace {

// Created by the first surface; a later surface means the graphics context
// was rebuilt, not a new launch. GL thread only.
struct Library {
    std::unique_ptr<AppDelegate> application;
    std::unique_ptr<engine::GlesRenderer> renderer;
};

Library& library()
{
    static Library state;
    return state;
}

std::string toUtf8(JNIEnv* env, jstring text)
{
    if (!env || !text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

void post(GlThreadRequests::Request request)
{
    GlThreadRequests::shared().postOrRun([request = std::move(request)] {
        // Input that arrives after the last frame has nothing left to act on.
        if (!engine::Director::shared().hasEnded()) request();
    });
}

// The soft keyboard follows the focused text field; the activity shows or
// hides it on its UI thread.
void showKeyboard(bool open)
{
    engine::JavaBridge::callStatic(JavaNames::kActivityClass, "showKeyboard", "([Ljava/lang/String;)V",
                                   {open ? "show" : "hide"});
}

void launch(int width, int height)
{
    Library& state = library();
    engine::Director& director = engine::Director::shared();
    // A surface made before its view was laid out has no size yet; the
    // surface-changed call that follows brings it.
    if (width > 0 && height > 0) director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    state.renderer = std::make_unique<engine::GlesRenderer>();
    director.setRenderer(state.renderer.get());
    engine::ui::TextInput::shared().setPlatformHandler(showKeyboard);
    state.application = std::make_unique<AppDelegate>();
    if (!state.application->applicationDidFinishLaunching()) {
        engine::logError("JNI: the game could not start");
    }
}

void touch(int phase, int id, float x, float y)
{
    post([phase, id, x, y] {
        engine::Director& director = engine::Director::shared();
        const engine::Vec2 pixels(x, y);
        switch (phase) {
        case 0: director.touchesBeganInPixels(id, pixels); break;
        case 1: director.touchesMovedInPixels(id, pixels); break;
        case 2: director.touchesEndedInPixels(id, pixels); break;
        default: director.touchesCancelledInPixels(id, pixels); break;
        }
    });
}

} // namespace

RAVEL_JNI jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
#ifdef __ANDROID__
    android_platform::installLogcatSink();
#endif
    engine::JavaBridge::install(std::make_unique<JniJavaBridge>(vm));
    // The analytics client's Java side lives in the activity's class; the
    // default client here only logs, so naming the class is all it needs.
    engine::log("analytics: Java bridge on %s", JavaNames::kActivityClassDotted);
    return JNI_VERSION_1_4;
}

// The content folder (empty on a phone, where the content is the APK's
// assets) and the writable folder (the activity's files directory).
RAVEL_JNI void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeSetPaths(JNIEnv* env, jclass,
                                                                                    jstring resources,
                                                                                    jstring writable)
{
    post([resourceDir = toUtf8(env, resources), writableDir = toUtf8(env, writable)] {
        engine::FileUtils& files = engine::FileUtils::shared();
        if (!resourceDir.empty()) files.setResourceRoot(resourceDir);
        if (!writableDir.empty()) files.setWritablePath(writableDir);
    });
}

#ifdef __ANDROID__
// The APK's assets as the resource folder. The Java object is held by a
// global reference for as long as the library reads through it.
RAVEL_JNI void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeSetAssetManager(JNIEnv* env, jclass,
                                                                                           jobject assets)
{
    std::shared_ptr<engine::ResourceSource> source = android_platform::assetSource(env, assets);
    post([source] { android_platform::useAssets(source); });
}
#endif

// GLSurfaceView.Renderer.onSurfaceCreated, on the GL thread.
RAVEL_JNI void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                                jint height)
{
    GlThreadRequests& requests = GlThreadRequests::shared();
    requests.adoptCurrentThreadAsGlThread();
    requests.runPending();
    Library& state = library();
    if (!state.application) {
        launch(width, height);
        return;
    }
    // The context came back after the app was away: every GL name is gone.
    engine::Director& director = engine::Director::shared();
    if (width > 0 && height > 0) director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    if (state.renderer) state.renderer->contextLost();
    director.recreateGraphicsContext();
}

// GLSurfaceView.Renderer.onSurfaceChanged, on the GL thread.
RAVEL_JNI void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeSurfaceChanged(JNIEnv*, jclass,
                                                                                          jint width, jint height)
{
    GlThreadRequests::shared().adoptCurrentThreadAsGlThread();
    engine::Director::shared().setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

// One frame, on the GL thread; false once the game has ended (the activity
// then finishes).
RAVEL_JNI jboolean JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeRender(JNIEnv*, jclass)
{
    GlThreadRequests& requests = GlThreadRequests::shared();
    requests.adoptCurrentThreadAsGlThread();
    requests.runPending();
    engine::Director& director = engine::Director::shared();
    if (director.hasEnded()) return JNI_FALSE;
    if (director.isAnimating() || director.isEndRequested()) {
        director.mainLoopStep(static_cast<float>(director.getAnimationInterval()));
    }
    return director.hasEnded() ? JNI_FALSE : JNI_TRUE;
}

// Touches in surface pixels, origin top left, one pointer per call.
RAVEL_JNI void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                        jfloat x, jfloat y)
{
    touch(0, id, x, y);
}

RAVEL_JNI void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeTouchesMove(JNIEnv*, jclass, jint id,
                                                                                       jfloat x, jfloat y)
{
    touch(1, id, x, y);
}

RAVEL_JNI void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                                      jfloat x, jfloat y)
{
    touch(2, id, x, y);
}

RAVEL_JNI void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint id,
                                                                                         jfloat x, jfloat y)
{
    touch(3, id, x, y);
}

// What the soft keyboard typed into the focused text field; "\n" finishes it.
RAVEL_JNI void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeInsertText(JNIEnv* env, jclass,
                                                                                      jstring text)
{
    post([utf8 = toUtf8(env, text)] { engine::ui::TextInput::shared().insertText(utf8); });
}

RAVEL_JNI void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeDeleteBackward(JNIEnv*, jclass)
{
    post([] { engine::ui::TextInput::shared().deleteBackward(); });
}

RAVEL_JNI void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeKeyBack(JNIEnv*, jclass)
{
    post([] { engine::Director::shared().dispatchBackKey(); });
}

RAVEL_JNI void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeOnPause(JNIEnv*, jclass)
{
    post([] {
        if (library().application) library().application->applicationDidEnterBackground();
    });
}

RAVEL_JNI void JNICALL Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeOnResume(JNIEnv*, jclass)
{
    post([] {
        if (library().application) library().application->applicationWillEnterForeground();
    });
}

// The exit dialog's confirm button, on the UI thread.
RAVEL_JNI void JNICALL Java_com_tarnwick_Ravelhold_Ravelhold_exitCallBack(JNIEnv*, jobject)
{
    post([] { AppDelegate::exitApplication(); });
}
