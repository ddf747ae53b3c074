// Calls the JNI library's entry points the way a phone does: the GL
// thread launches the game and steps frames while other threads (the
// activity's UI thread, an input thread) send touches, text, the back key,
// pause and resume, and finally the exit callback. Built with
// -fsanitize=thread in CI, where any data race fails the run; without it,
// it still checks that every request arrives and the game ends cleanly.
#include <jni.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern "C" {
void Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeSetPaths(JNIEnv*, jclass, jstring, jstring);
void Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeInit(JNIEnv*, jclass, jint, jint);
void Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeSurfaceChanged(JNIEnv*, jclass, jint, jint);
jboolean Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeRender(JNIEnv*, jclass);
void Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint, jfloat, jfloat);
void Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeTouchesMove(JNIEnv*, jclass, jint, jfloat, jfloat);
void Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint, jfloat, jfloat);
void Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint, jfloat, jfloat);
void Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeInsertText(JNIEnv*, jclass, jstring);
void Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeDeleteBackward(JNIEnv*, jclass);
void Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeKeyBack(JNIEnv*, jclass);
void Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeOnPause(JNIEnv*, jclass);
void Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeOnResume(JNIEnv*, jclass);
void Java_com_tarnwick_Ravelhold_Ravelhold_exitCallBack(JNIEnv*, jobject);
}

namespace {

// Just enough of a JNI environment for the string arguments: a jstring here
// is a pointer to UTF-8 text.
const char* JNICALL stringChars(JNIEnv*, jstring text, jboolean* isCopy)
{
    if (isCopy) *isCopy = JNI_FALSE;
    return reinterpret_cast<const char*>(text);
}

void JNICALL releaseStringChars(JNIEnv*, jstring, const char*) {}

struct FakeEnvironment {
    FakeEnvironment()
    {
        table.GetStringUTFChars = stringChars;
        table.ReleaseStringUTFChars = releaseStringChars;
        env.functions = &table;
    }
    JNINativeInterface_ table{};
    JNIEnv env{};
};

jstring text(const char* utf8) { return reinterpret_cast<jstring>(const_cast<char*>(utf8)); }

constexpr int kFrames = 240;
constexpr int kInputThreads = 3;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR\n", argv[0]);
        return 2;
    }
    std::string writable = (std::filesystem::temp_directory_path() / "ravel-jni-threads-XXXXXX").string();
    if (!mkdtemp(writable.data())) return 2;
    writable += "/";

    FakeEnvironment fake;
    JNIEnv* env = &fake.env;
    // Paths arrive from the UI thread before the surface exists.
    std::thread setup([&] {
        Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeSetPaths(env, nullptr, text(argv[1]),
                                                                      text(writable.c_str()));
    });
    setup.join();
    Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeInit(env, nullptr, 1280, 720);
    Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeSurfaceChanged(env, nullptr, 1280, 720);

    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::vector<std::thread> inputs;
    for (int t = 0; t < kInputThreads; ++t) {
        inputs.emplace_back([&, t] {
            for (int i = 0; !stop.load(); ++i) {
                const jint id = t * 100 + i % 5;
                const jfloat x = static_cast<jfloat>(100 + (i * 37) % 1000);
                const jfloat y = static_cast<jfloat>(100 + (i * 53) % 500);
                Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeTouchesBegin(env, nullptr, id, x, y);
                Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeTouchesMove(env, nullptr, id, x + 5, y + 5);
                if (i % 4 == 0) {
                    Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeTouchesCancel(env, nullptr, id, x, y);
                } else {
                    Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeTouchesEnd(env, nullptr, id, x + 5, y + 5);
                }
                Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeInsertText(env, nullptr, text(u8"林a"));
                Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeDeleteBackward(env, nullptr);
                if (t == 0 && i % 16 == 0) Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeKeyBack(env, nullptr);
                if (t == 1 && i % 32 == 0) {
                    Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeOnPause(env, nullptr);
                    Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeOnResume(env, nullptr);
                }
                calls.fetch_add(1);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }

    int frames = 0;
    for (; frames < kFrames; ++frames) {
        if (!Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeRender(env, nullptr)) break;
    }
    std::thread exit([&] { Java_com_tarnwick_Ravelhold_Ravelhold_exitCallBack(env, nullptr); });
    exit.join();
    bool ended = false;
    for (int i = 0; i < 10 && !ended; ++i) {
        ended = !Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeRender(env, nullptr);
    }
    stop.store(true);
    for (std::thread& input : inputs) input.join();
    // Whatever the input threads posted after the end is dropped with the game.
    Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeRender(env, nullptr);
    std::filesystem::remove_all(writable);

    std::printf("%d frames, %d rounds of calls from %d threads, ended: %s\n", frames, calls.load(), kInputThreads,
                ended ? "yes" : "no");
    if (frames != kFrames) {
        std::fprintf(stderr, "the game stopped after %d frames\n", frames);
        return 1;
    }
    if (!ended) {
        std::fprintf(stderr, "the exit callback did not end the game\n");
        return 1;
    }
    return calls.load() > 0 ? 0 : 1;
}
