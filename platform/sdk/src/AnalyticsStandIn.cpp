#include "platform/sdk/AnalyticsSdk.h"

#include <mutex>
#include <thread>
#include <utility>

namespace platform
{

const char* DependencyStatusName(DependencyStatus aStatus)
{
    // With no default case a compiler can warn about a status that lacks a name; a value outside
    // the enum reaches the last return.
    switch (aStatus)
    {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
        return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        break;
    }
    return "UnavailableOther";
}

namespace
{
// Room for more than any event's list would be memory held for nothing.
constexpr std::size_t kMostKeptParameters = 64;

// One spare list per thread, so no lock is needed. TakeParameterRoom leaves it with no capacity,
// which KeepParameterRoom tests before storing another.
thread_local std::vector<AnalyticsParameter> tParameterRoom;
} // namespace

std::vector<AnalyticsParameter> TakeParameterRoom() { return std::exchange(tParameterRoom, {}); }

void KeepParameterRoom(std::vector<AnalyticsParameter>& aList)
{
    if (tParameterRoom.capacity() == 0 && aList.capacity() <= kMostKeptParameters)
    {
        tParameterRoom.swap(aList);
    }
    aList.clear();
}

// Worker threads that run completions off the main thread; joined before the stand-in goes away.
struct AnalyticsStandIn::Workers
{
    std::mutex mutex;
    std::vector<std::thread> threads;

    // Destroying a std::thread that is still joinable ends the program, so finished and running
    // workers alike are joined; this blocks until their callbacks return.
    ~Workers()
    {
        std::lock_guard lock(mutex);
        for (auto& thread : threads)
        {
            if (thread.joinable())
                thread.join();
        }
    }
};

AnalyticsStandIn::AnalyticsStandIn() : SdkStandIn("analytics"), _workers(std::make_unique<Workers>()) {}

// Defaulted here because unique_ptr needs the complete Workers type to delete it.
AnalyticsStandIn::~AnalyticsStandIn() = default;

void AnalyticsStandIn::CheckAndFixDependencies(DependencyCallback aCallback)
{
    Record("CheckAndFixDependencies");
    const SdkScript script = NextScript("CheckAndFixDependencies");
    // Fixed at the call: changing _failureStatus before the answer's frame does not alter this
    // answer.
    const DependencyStatus status = script.success ? DependencyStatus::Available : _failureStatus;
    if (!_onWorker)
    {
        Answer(script, [status, callback = std::move(aCallback)] { if (callback) callback(status); });
        return;
    }
    // Off the main thread, like the real SDK: the answer is handed to a fresh worker on its frame.
    Workers* workers = _workers.get();
    Answer(script,
           [workers, status, callback = std::move(aCallback)]() mutable
           {
               std::lock_guard lock(workers->mutex);
               workers->threads.emplace_back([status, callback = std::move(callback)] { if (callback) callback(status); });
           });
}

void AnalyticsStandIn::CreateDefaultApp()
{
    Record("CreateDefaultApp");
    _defaultApp = true;
}

void AnalyticsStandIn::SetLogLevel(AnalyticsLogLevel aLevel)
{
    // Indexed by the enum's numeric value, so the names must stay in the enum's order: value 2
    // gives "Info".
    static const char* const names[] = {"Verbose", "Debug", "Info", "Warning", "Error", "Assert"};
    Record("SetLogLevel", {{"level", names[static_cast<int>(aLevel)]}});
    _logLevel = aLevel;
}

void AnalyticsStandIn::LogEvent(const std::string& aName, std::vector<AnalyticsParameter> aParameters)
{
    RecordKept(AnalyticsEvent{aName, std::move(aParameters)}, true);
}

const std::vector<AnalyticsEvent>& AnalyticsStandIn::Events() const
{
    MakeKept(_events);
    return _events;
}

CrashReporterStandIn::CrashReporterStandIn() : SdkStandIn("crashReporter") {}

void CrashReporterStandIn::SetCustomKey(const std::string& aKey, const std::string& aValue)
{
    Record("SetCustomKey", {{"key", aKey}, {"value", aValue}});
    // A repeated key is overwritten in place, so keys stay unique and CustomKey can stop at the
    // first match.
    for (auto& entry : _keys)
    {
        if (entry.first == aKey)
        {
            entry.second = aValue;
            return;
        }
    }
    _keys.emplace_back(aKey, aValue);
}

void CrashReporterStandIn::Log(const std::string& aMessage)
{
    Record("Log", {{"message", aMessage}});
    _lines.push_back(aMessage);
}

void CrashReporterStandIn::RecordException(const std::string& aType, const std::string& aMessage,
                                           const std::string& aStackTrace)
{
    Record("RecordException", {{"type", aType}, {"message", aMessage}, {"stackTrace", aStackTrace}});
    _exceptions.push_back({aType, aMessage, aStackTrace});
}

std::string CrashReporterStandIn::CustomKey(const std::string& aKey) const
{
    for (const auto& entry : _keys)
    {
        if (entry.first == aKey)
            return entry.second;
    }
    return {};
}

} // namespace platform
