#include "engine/formats/UserDefaults.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/formats/Plist.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <sys/stat.h>

namespace engine {

struct UserDefaults::Impl {
    std::string explicitPath;  // empty: the default in the writable directory
    RefPtr<Dictionary> values;

    std::string path() const
    {
        return explicitPath.empty() ? FileUtils::shared().getWritablePath() + "UserDefault.plist" : explicitPath;
    }

    // Loaded on first use so the host can point the writable directory
    // somewhere else before anything is read.
    Dictionary& dict()
    {
        if (!values) {
            values = load(path());
        }
        return *values;
    }

    static Dictionary* load(const std::string& file)
    {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) {
            return Dictionary::create();  // first run: nothing saved yet
        }
        std::string bytes;
        Dictionary* loaded = nullptr;
        if (FileUtils::readFile(file, bytes, plist::kMaxDocumentBytes)) {
            loaded = plist::parseDictionary(bytes, file);
        }
        if (!loaded) {
            log("UserDefaults: starting with empty settings; '%s' is replaced on the next flush", file.c_str());
            return Dictionary::create();
        }
        return loaded;
    }

    const String* find(const std::string& key)
    {
        return dynamic_cast<const String*>(dict().objectForKey(key));
    }

    void set(const std::string& key, std::string text) { dict().setObject(String::create(std::move(text)), key); }
};

namespace {

std::string formatNumber(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

UserDefaults& UserDefaults::shared()
{
    static UserDefaults instance;
    return instance;
}

UserDefaults::UserDefaults() : _impl(new Impl) {}

bool UserDefaults::getBoolForKey(const std::string& key, bool defaultValue)
{
    const String* v = _impl->find(key);
    return v ? v->boolValue() : defaultValue;
}

int UserDefaults::getIntegerForKey(const std::string& key, int defaultValue)
{
    const String* v = _impl->find(key);
    return v ? v->intValue() : defaultValue;
}

float UserDefaults::getFloatForKey(const std::string& key, float defaultValue)
{
    const String* v = _impl->find(key);
    return v ? v->floatValue() : defaultValue;
}

double UserDefaults::getDoubleForKey(const std::string& key, double defaultValue)
{
    const String* v = _impl->find(key);
    return v ? v->doubleValue() : defaultValue;
}

std::string UserDefaults::getStringForKey(const std::string& key, const std::string& defaultValue)
{
    const String* v = _impl->find(key);
    return v ? v->getString() : defaultValue;
}

void UserDefaults::setBoolForKey(const std::string& key, bool value)
{
    _impl->set(key, value ? "1" : "0");
}

void UserDefaults::setIntegerForKey(const std::string& key, int value)
{
    _impl->set(key, std::to_string(value));
}

void UserDefaults::setFloatForKey(const std::string& key, float value)
{
    // Nine significant digits bring every float back exactly.
    _impl->set(key, formatNumber("%.9g", value));
}

void UserDefaults::setDoubleForKey(const std::string& key, double value)
{
    _impl->set(key, formatNumber("%.17g", value));
}

void UserDefaults::setStringForKey(const std::string& key, const std::string& value)
{
    _impl->set(key, value);
}

bool UserDefaults::flush()
{
    return plist::write(&_impl->dict(), _impl->path());
}

void UserDefaults::setFilePath(const std::string& absolutePath)
{
    _impl->explicitPath = absolutePath;
    _impl->values.reset();
}

std::string UserDefaults::getFilePath() const
{
    return _impl->path();
}

} // namespace engine
