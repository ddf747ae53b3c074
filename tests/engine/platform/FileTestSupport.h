#pragma once
// Helpers for tests that touch the file system: a private temporary folder
// removed afterwards, and a capture of the engine's log lines.
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace enginetest {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ravel-test-XXXXXX").string();
        if (::mkdtemp(&pattern[0])) {
            _path = pattern + "/";
        }
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, ending in "/".
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + name; }

    void write(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path p(_path + name);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(_path + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(_path)) {
            names.push_back(e.path().filename().string());
        }
        return names;
    }

private:
    std::string _path;
};

// Collects every log line while it lives.
class LogCapture {
public:
    LogCapture()
    {
        _previous = engine::setLogSink([this](const std::string& line) { _lines.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink(std::move(_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return _lines; }
    std::size_t count() const { return _lines.size(); }
    bool contains(const std::string& text) const
    {
        for (const std::string& l : _lines) {
            if (l.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    void clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
    engine::LogSink _previous;
};

// Puts the shared FileUtils roots back (the writable directory to its
// default), so a test that points
// them at a temporary folder leaves nothing behind for the next test.
class FileUtilsState {
public:
    FileUtilsState()
        : _root(engine::FileUtils::shared().getResourceRoot()),
          _searchPaths(engine::FileUtils::shared().getSearchPaths())
    {
    }
    ~FileUtilsState()
    {
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setResourceRoot(_root);
        files.setSearchPaths(_searchPaths);
        // Back to the default without creating it (asking for it would).
        files.setWritablePath("");
        engine::FileUtils::setWriteFaultHookForTesting(nullptr);
    }
    FileUtilsState(const FileUtilsState&) = delete;
    FileUtilsState& operator=(const FileUtilsState&) = delete;

private:
    std::string _root;
    std::vector<std::string> _searchPaths;
};

} // namespace enginetest
