#pragma once
// What only a phone has: the log going to logcat, and the content read from
// the APK's assets through the AAssetManager. Compiled with the NDK only.
#include <jni.h>

#include <memory>

namespace engine {
class ResourceSource;
}

namespace android_platform {

// Every engine log line to logcat under the tag "Ravelhold"; lines starting
// with "error: " at error priority.
void installLogcatSink();

// The activity's AssetManager as a resource source (held by a global
// reference for the source's lifetime). Null, logged, when there is none.
std::shared_ptr<engine::ResourceSource> assetSource(JNIEnv* env, jobject assetManager);

// GL thread: the assets become the resource folder.
void useAssets(std::shared_ptr<engine::ResourceSource> source);

} // namespace android_platform
