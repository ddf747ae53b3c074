/*
 * Forwards analytics calls to a single installed backend, kept in a slot that starts out with the
 * logging one. The slot is never left null, so calls are passed on without a check. A separate
 * flag records whether start() was called since the last end(), but it holds no event back.
 */
#include "engine/platform/Analytics.h"

#include "engine/base/Log.h"

#include <atomic>

namespace engine {

namespace {

std::unique_ptr<AnalyticsBackend>& backendSlot()
{
    // Built on first use, so a call made during another file's static initialisation still finds a
    // backend.
    static std::unique_ptr<AnalyticsBackend> slot = std::make_unique<LogAnalyticsBackend>();
    return slot;
}

std::atomic<bool> started{false};

} // namespace

void LogAnalyticsBackend::start(const std::string& applicationKey, const std::string& channel)
{
    // The key identifies the game to the service; only its length is shown.
    log("analytics: start (key of %zu characters, channel \"%s\")", applicationKey.size(), channel.c_str());
}

void LogAnalyticsBackend::enterBackground() { log("analytics: background"); }
void LogAnalyticsBackend::enterForeground() { log("analytics: foreground"); }
void LogAnalyticsBackend::levelStart(const std::string& stageId) { log("analytics: level start %s", stageId.c_str()); }
void LogAnalyticsBackend::levelFinish(const std::string& stageId) { log("analytics: level finish %s", stageId.c_str()); }
void LogAnalyticsBackend::levelFail(const std::string& stageId) { log("analytics: level fail %s", stageId.c_str()); }

void LogAnalyticsBackend::itemBought(const std::string& itemId, int amount, int price)
{
    // Three items at 50 print "x3 at 50": the price of one, not the total of 150.
    log("analytics: item bought %s x%d at %d", itemId.c_str(), amount, price);
}

void LogAnalyticsBackend::end() { log("analytics: end"); }

void Analytics::setBackend(std::unique_ptr<AnalyticsBackend> backend)
{
    // The assignment destroys the previous backend, so a reference from backend() must not be kept
    // across this call. end() is not called on the old one, nor start() on the new, and the
    // started flag stays as it was.
    backendSlot() = backend ? std::move(backend) : std::make_unique<LogAnalyticsBackend>();
}

AnalyticsBackend& Analytics::backend()
{
    return *backendSlot();
}

bool Analytics::isWellFormedKey(const std::string& applicationKey)
{
    if (applicationKey.size() != 24) return false;
    for (char c : applicationKey) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

void Analytics::start(const std::string& applicationKey, const std::string& channel)
{
    if (!isWellFormedKey(applicationKey)) {
        logError("analytics: the application key is not 24 lowercase hexadecimal digits");
    }
    // Set before the backend runs, so isStarted() is already true inside its start(); end() clears
    // it only after the backend returns.
    started = true;
    backend().start(applicationKey, channel);
}

bool Analytics::isStarted() { return started; }
void Analytics::enterBackground() { backend().enterBackground(); }
void Analytics::enterForeground() { backend().enterForeground(); }
void Analytics::levelStart(const std::string& stageId) { backend().levelStart(stageId); }
void Analytics::levelFinish(const std::string& stageId) { backend().levelFinish(stageId); }
void Analytics::levelFail(const std::string& stageId) { backend().levelFail(stageId); }
void Analytics::itemBought(const std::string& itemId, int amount, int price) { backend().itemBought(itemId, amount, price); }

void Analytics::end()
{
    backend().end();
    started = false;
}

} // namespace engine
