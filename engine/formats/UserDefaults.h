#pragma once
// The key-value store for settings and flags, kept as a property list in the
// writable directory. Values are read at every use; set* changes memory only
// until flush() writes the file atomically. A file that cannot be read is
// kept aside as "<file>.bad" before the store starts empty.
#include <functional>
#include <string>

namespace engine {

class UserDefaults {
public:
    static UserDefaults& shared();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes every value; false (old file intact, values kept in memory for
    // the next flush) on failure, after calling the failure listener.
    bool flush();
    void setFlushFailureListener(std::function<void()> listener);
    // How flush() puts the document text on disk; false when it is not
    // there yet. Empty (the default): FileUtils::writeFileAtomically. The
    // game routes it through its save queue, so the settings reach the disk
    // in order with the other saves.
    using Writer = std::function<bool(const std::string& absolutePath, const std::string& text)>;
    void setWriter(Writer writer);

    // The file behind the store (default: <writable path>UserDefault.plist).
    // Setting it drops what is in memory and reads the new file on next use.
    void setFilePath(const std::string& absolutePath);
    std::string getFilePath() const;

private:
    UserDefaults();
    struct Impl;
    Impl* _impl;
};

} // namespace engine
