#pragma once
// The usage-analytics client: the game reports its lifecycle, its levels and
// its purchases here. The backend decides what becomes of them; the default
// one writes each event to the log, which is all the desktop and headless
// hosts need. Events before start() are still passed on: the backend is
// told the key only once, at start.
#include <memory>
#include <string>

namespace engine {

class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    virtual void start(const std::string& applicationKey, const std::string& channel) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    virtual void levelStart(const std::string& stageId) = 0;
    virtual void levelFinish(const std::string& stageId) = 0;
    virtual void levelFail(const std::string& stageId) = 0;
    // `itemId` bought `amount` times for `price` coins each.
    virtual void itemBought(const std::string& itemId, int amount, int price) = 0;
    virtual void end() = 0;
};

// One log line per event: "analytics: level start 101".
class LogAnalyticsBackend : public AnalyticsBackend {
public:
    void start(const std::string& applicationKey, const std::string& channel) override;
    void enterBackground() override;
    void enterForeground() override;
    void levelStart(const std::string& stageId) override;
    void levelFinish(const std::string& stageId) override;
    void levelFail(const std::string& stageId) override;
    void itemBought(const std::string& itemId, int amount, int price) override;
    void end() override;
};

class Analytics {
public:
    // Null restores the logging backend.
    static void setBackend(std::unique_ptr<AnalyticsBackend> backend);
    static AnalyticsBackend& backend();

    // A key is 24 lowercase hexadecimal digits; another key is logged as
    // bad and passed on all the same (the service decides).
    static void start(const std::string& applicationKey, const std::string& channel);
    static bool isStarted();
    static void enterBackground();
    static void enterForeground();
    static void levelStart(const std::string& stageId);
    static void levelFinish(const std::string& stageId);
    static void levelFail(const std::string& stageId);
    static void itemBought(const std::string& itemId, int amount, int price);
    static void end();

    static bool isWellFormedKey(const std::string& applicationKey);
};

} // namespace engine
