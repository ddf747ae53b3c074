/*
 * Keeps settings as texts in one dictionary, loaded from a property list at the first access and
 * written back whole by a flush. Typed setters turn their value into text, and typed getters
 * convert that text again at each call, falling back to the caller's default when there is none. A
 * missing or unreadable file leads to an empty store rather than an error for the caller. Changes
 * reach the disk only through a flush, so one must follow the setters.
 */
#include "engine/formats/UserDefaults.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/formats/Plist.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <functional>
#include <sys/stat.h>

namespace engine {

struct UserDefaults::Impl {
    std::string explicitPath;  // empty: the default in the writable directory
    RefPtr<Dictionary> values;
    std::function<void()> onFlushFailure;
    Writer writer;

    // Worked out anew at each call: without an explicit path, a flush goes to the writable
    // directory of that moment, even if the values were loaded from another.
    std::string path() const
    {
        return explicitPath.empty() ? FileUtils::shared().getWritablePath() + "UserDefault.plist" : explicitPath;
    }

    // Loaded on first use so the host can point the writable directory
    // somewhere else before anything is read.
    Dictionary& dict()
    {
        if (!values) {
            // The loaded dictionary is autoreleased; holding it in the RefPtr is what keeps it
            // alive between calls.
            values = load(path());
        }
        return *values;
    }

    static Dictionary* load(const std::string& file)
    {
        // Asked before reading, so that a file that does not exist is not treated as a damaged
        // one. The mode it returns is needed again below, once reading has failed.
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) {
            return Dictionary::create();  // first run: nothing saved yet
        }
        std::string bytes;
        Dictionary* loaded = nullptr;
        if (FileUtils::readFile(file, bytes, plist::kMaxDocumentBytes)) {
            loaded = plist::parseDictionary(bytes, file);
        }
        if (loaded) {
            return loaded;
        }
        if (!S_ISREG(st.st_mode)) {
            // A FIFO or a device holds no settings to keep; the next flush
            // puts a regular file in its place.
            log("UserDefaults: '%s' is not a regular file; starting with empty settings", file.c_str());
            return Dictionary::create();
        }
        // Kept like any damaged save: the records and flags it holds can
        // still be recovered by hand.
        const std::string keptAs = FileUtils::keepDamagedFile(file, FileUtils::DamagedFileAction::Move);
        logError("UserDefaults: '%s' cannot be read; %s; starting with empty settings", file.c_str(),
                 keptAs.empty() ? "it is replaced on the next flush" : ("kept it as " + keptAs).c_str());
        return Dictionary::create();
    }

    // Null for an absent key and also for a value that is a dictionary or an array, so the getters
    // return their default in both cases. The dictionary still owns the result.
    const String* find(const std::string& key)
    {
        return dynamic_cast<const String*>(dict().objectForKey(key));
    }

    void set(const std::string& key, std::string text) { dict().setObject(String::create(std::move(text)), key); }
};

namespace {

std::string formatNumber(const char* format, double value)
{
    // Ample for both formats used here: the longest "%.17g" result has a sign, 17 digits, a point
    // and an exponent such as "e-308", 24 characters in all.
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
    // The same texts a plist's true and false are read as, so both forms give the same flag.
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
    // A double needs seventeen digits to come back exactly: 0.1 is stored as 0.10000000000000001.
    _impl->set(key, formatNumber("%.17g", value));
}

void UserDefaults::setStringForKey(const std::string& key, const std::string& value)
{
    _impl->set(key, value);
}

bool UserDefaults::flush()
{
    // Going through dict() loads the file if nothing has used the store yet, so an early flush
    // writes the saved settings back instead of an empty set.
    const std::string text = plist::serialize(&_impl->dict());
    bool written = false;
    if (text.empty()) {
        logError("UserDefaults: nothing written to '%s'; the old file is unchanged", _impl->path().c_str());
    } else {
        written = _impl->writer ? _impl->writer(_impl->path(), text)
                                : FileUtils::writeFileAtomically(_impl->path(), text);
    }
    if (written) {
        return true;
    }
    // The values stay in memory; the next flush writes them all again.
    if (_impl->onFlushFailure) {
        // Reached both when serializing failed and when the writer returned false.
        _impl->onFlushFailure();
    }
    return false;
}

void UserDefaults::setFlushFailureListener(std::function<void()> listener)
{
    _impl->onFlushFailure = std::move(listener);
}

void UserDefaults::setWriter(Writer writer)
{
    _impl->writer = std::move(writer);
}

void UserDefaults::setFilePath(const std::string& absolutePath)
{
    _impl->explicitPath = absolutePath;
    // Changes not yet flushed are lost here; flush first to keep them in the old file.
    _impl->values.reset();
}

std::string UserDefaults::getFilePath() const
{
    return _impl->path();
}

} // namespace engine
