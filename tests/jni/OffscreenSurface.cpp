// The JVM test's stand-in for the phone's GL surface: a display-less GLES 2
// context current on the calling Java thread, and the frame read back.
#include "EglOffscreen.h"

#include <GLES2/gl2.h>
#include <jni.h>

#include <memory>
#include <vector>

namespace {

// Gives Java code a GL surface to open, read back and close. The three steps share one
// process-wide Surface without a lock: open stores the context and its size, readPixels uses both,
// and close drops the context. So open comes first, and reading belongs on the thread where the
// context is current.
struct Surface {
    std::unique_ptr<gltest::EglOffscreen> egl;
    int width = 0;
    int height = 0;
};

Surface& surface()
{
    static Surface s;
    return s;
}

} // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_OffscreenSurface_open(JNIEnv*, jclass, jint width, jint height)
{
    Surface& s = surface();
    s.egl = std::make_unique<gltest::EglOffscreen>(width, height);
    s.width = width;
    s.height = height;
    return s.egl->ok() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_OffscreenSurface_why(JNIEnv* env, jclass)
{
    return env->NewStringUTF(surface().egl ? surface().egl->why().c_str() : "not opened");
}

// RGBA, row 0 at the top.
JNIEXPORT jbyteArray JNICALL Java_OffscreenSurface_readPixels(JNIEnv* env, jclass)
{
    Surface& s = surface();
    // Null tells Java that there is no usable context to read from.
    if (!s.egl || !s.egl->ok()) return nullptr;
    const std::size_t row = static_cast<std::size_t>(s.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(s.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    jbyteArray out = env->NewByteArray(static_cast<jsize>(bottomUp.size()));
    // A failed NewByteArray leaves a Java exception pending, so nothing more may be done through
    // env but return.
    if (!out) return nullptr;
    for (int y = 0; y < s.height; ++y) {
        env->SetByteArrayRegion(out, static_cast<jsize>(static_cast<std::size_t>(y) * row), static_cast<jsize>(row),
                                reinterpret_cast<const jbyte*>(&bottomUp[static_cast<std::size_t>(s.height - 1 - y) * row]));
    }
    return out;
}

JNIEXPORT void JNICALL Java_OffscreenSurface_close(JNIEnv*, jclass)
{
    surface().egl.reset();
}

} // extern "C"
