/*
 * Reads game content out of the APK through the native asset manager. assetSource pins the Java
 * AssetManager with a global reference and hands that reference to the source object, whose
 * destructor gives it up. useAssets then installs the source in FileUtils, from where its isFile
 * and read methods serve lookups.
 */
#include "AndroidPlatform.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ResourceSource.h"

#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>

#include <string>

namespace {

// The APK's assets folder, which holds the content pack.
class AssetManagerResourceSource : public engine::ResourceSource {
public:
    // Takes over the global reference; the caller must not delete it afterwards.
    AssetManagerResourceSource(JavaVM* vm, jobject javaManager, AAssetManager* assets)
        : _vm(vm), _javaManager(javaManager), _assets(assets)
    {
    }
    ~AssetManagerResourceSource() override
    {
        JNIEnv* env = nullptr;
        // A JNIEnv belongs to one thread, so it is asked for on the thread that destroys the
        // source instead of being stored. The VM pointer may be null.
        if (_vm && _vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK && env) {
            env->DeleteGlobalRef(_javaManager);
        }
    }
    // A copy would delete the same global reference a second time.
    AssetManagerResourceSource(const AssetManagerResourceSource&) = delete;
    AssetManagerResourceSource& operator=(const AssetManagerResourceSource&) = delete;

    std::string root() const override { return "/android_asset/"; }

    bool isFile(const std::string& name) const override
    {
        // Opening a folder fails, so this answers for regular files only.
        AAsset* asset = AAssetManager_open(_assets, name.c_str(), AASSET_MODE_UNKNOWN);
        if (!asset) return false;
        AAsset_close(asset);
        return true;
    }

    bool read(const std::string& name, std::string& out, std::size_t maxBytes, std::string& error) const override
    {
        out.clear();
        AAsset* asset = AAssetManager_open(_assets, name.c_str(), AASSET_MODE_STREAMING);
        if (!asset) {
            error = "no such asset";
            return false;
        }
        const off64_t length = AAsset_getLength64(asset);
        // The sign is tested first, because a negative length cast to unsigned would turn into a
        // huge number. The size is checked before the buffer is allocated.
        if (length < 0 || static_cast<unsigned long long>(length) > maxBytes) {
            error = std::to_string(static_cast<long long>(length)) + " bytes is more than the limit of " +
                    std::to_string(maxBytes);
            AAsset_close(asset);
            return false;
        }
        out.resize(static_cast<std::size_t>(length));
        std::size_t filled = 0;
        // One read may return fewer bytes than asked, so reading goes on until the buffer is full.
        // Zero or a negative result leaves the loop, and the length check below reports it. An
        // empty asset skips the loop and succeeds with an empty string.
        while (filled < out.size()) {
            const int got = AAsset_read(asset, &out[filled], out.size() - filled);
            if (got <= 0) break;
            filled += static_cast<std::size_t>(got);
        }
        AAsset_close(asset);
        if (filled != out.size()) {
            out.clear();
            error = "the asset ended early";
            return false;
        }
        return true;
    }

private:
    JavaVM* _vm;
    jobject _javaManager;
    AAssetManager* _assets;
};

} // namespace

namespace android_platform {

std::shared_ptr<engine::ResourceSource> assetSource(JNIEnv* env, jobject assetManager)
{
    if (!env || !assetManager) {
        engine::logError("JNI: no AssetManager given; the content cannot be read");
        return nullptr;
    }
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK) vm = nullptr;
    // The native manager is usable only while its Java object lives, and the passed reference may
    // end with the JNI call, so a global one is taken first.
    jobject held = env->NewGlobalRef(assetManager);
    AAssetManager* assets = held ? AAssetManager_fromJava(env, held) : nullptr;
    if (!assets) {
        if (held) env->DeleteGlobalRef(held);
        engine::logError("JNI: the AssetManager cannot be used from native code");
        return nullptr;
    }
    return std::make_shared<AssetManagerResourceSource>(vm, held, assets);
}

void useAssets(std::shared_ptr<engine::ResourceSource> source)
{
    // A null source leaves the current resource source in place.
    if (source) engine::FileUtils::shared().setResourceSource(std::move(source));
}

} // namespace android_platform
