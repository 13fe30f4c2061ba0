#pragma once

// The analytics SDK and its crash reporter.
//
// CheckAndFixDependencies completes once with a status. The real SDK completes on a worker thread; the
// stand-in completes on the main thread on a later frame unless SetCompleteOnWorkerThread(true), which
// runs the completion on a short-lived worker thread instead (for testing the kit's locking). Everything
// else is synchronous and main-thread.

#include "platform/sdk/SdkStandIn.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform
{

enum class DependencyStatus
{
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

// "Available", "UnavailableDisabled", ...
const char* DependencyStatusName(DependencyStatus aStatus);

struct AnalyticsParameter
{
    std::string name;
    std::variant<std::string, std::int64_t, double> value;

    AnalyticsParameter(std::string aName, std::string aValue) : name(std::move(aName)), value(std::move(aValue)) {}
    AnalyticsParameter(std::string aName, const char* aValue) : name(std::move(aName)), value(std::string(aValue)) {}
    AnalyticsParameter(std::string aName, std::int64_t aValue) : name(std::move(aName)), value(aValue) {}
    AnalyticsParameter(std::string aName, double aValue) : name(std::move(aName)), value(aValue) {}
};

struct AnalyticsEvent
{
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

// The room of a parameter list an SDK let go on this thread (a stand-in's store recycling its oldest
// record), kept for the next list built here: a builder that writes its parameters over the old ones
// (their texts keep their memory) makes a steady stream of events allocate and free no list of its own.
// One list is kept per thread. TakeParameterRoom gives it, with its old parameters (an empty vector when
// none is kept); KeepParameterRoom takes aList's, leaving aList empty, unless one is kept already.
std::vector<AnalyticsParameter> TakeParameterRoom();
void KeepParameterRoom(std::vector<AnalyticsParameter>& aList);

enum class AnalyticsLogLevel
{
    Verbose,
    Debug,
    Info,
    Warning,
    Error,
    Assert,
};

class IAnalyticsSdk
{
public:
    using DependencyCallback = std::function<void(DependencyStatus)>;

    virtual ~IAnalyticsSdk() = default;

    virtual void CheckAndFixDependencies(DependencyCallback aCallback) = 0;
    virtual void CreateDefaultApp() = 0;
    virtual void SetLogLevel(AnalyticsLogLevel aLevel) = 0;
    // The parameters are handed over: the SDK may keep them without a copy.
    virtual void LogEvent(const std::string& aName, std::vector<AnalyticsParameter> aParameters) = 0;
};

class ICrashReporter
{
public:
    virtual ~ICrashReporter() = default;

    virtual void SetCustomKey(const std::string& aKey, const std::string& aValue) = 0;
    virtual void Log(const std::string& aMessage) = 0;
    virtual void RecordException(const std::string& aType, const std::string& aMessage,
                                 const std::string& aStackTrace) = 0;
    virtual bool IsCrashlyticsCollectionEnabled() const = 0;
};

// Desktop stand-in of the analytics SDK. Scripted operation "CheckAndFixDependencies": success answers
// Available, failure answers failureStatus() (UnavailableOther by default).
class AnalyticsStandIn : public IAnalyticsSdk, public SdkStandIn
{
public:
    AnalyticsStandIn();
    ~AnalyticsStandIn() override;

    void CheckAndFixDependencies(DependencyCallback aCallback) override;
    void CreateDefaultApp() override;
    void SetLogLevel(AnalyticsLogLevel aLevel) override;
    void LogEvent(const std::string& aName, std::vector<AnalyticsParameter> aParameters) override;

    void SetCompleteOnWorkerThread(bool aWorker) { _onWorker = aWorker; }
    void SetFailureStatus(DependencyStatus aStatus) { _failureStatus = aStatus; }
    DependencyStatus failureStatus() const { return _failureStatus; }
    bool HasDefaultApp() const { return _defaultApp; }
    AnalyticsLogLevel logLevel() const { return _logLevel; }
    // Every logged event, in order. Copies made when read: a held reference shows later events only
    // after the next call.
    const std::vector<AnalyticsEvent>& Events() const;

private:
    bool _onWorker = false;
    DependencyStatus _failureStatus = DependencyStatus::UnavailableOther;
    bool _defaultApp = false;
    AnalyticsLogLevel _logLevel = AnalyticsLogLevel::Info;
    mutable std::vector<AnalyticsEvent> _events; // copies of the kept records, made when read
    struct Workers;
    std::unique_ptr<Workers> _workers;
};

// Desktop stand-in of the crash reporter: keeps keys, log lines and exceptions.
class CrashReporterStandIn : public ICrashReporter, public SdkStandIn
{
public:
    struct Exception
    {
        std::string type;
        std::string message;
        std::string stackTrace;
    };

    CrashReporterStandIn();

    void SetCustomKey(const std::string& aKey, const std::string& aValue) override;
    void Log(const std::string& aMessage) override;
    void RecordException(const std::string& aType, const std::string& aMessage,
                         const std::string& aStackTrace) override;
    bool IsCrashlyticsCollectionEnabled() const override { return _collection; }

    void SetCollectionEnabled(bool aEnabled) { _collection = aEnabled; }
    // The value of a custom key, or empty.
    std::string CustomKey(const std::string& aKey) const;
    const std::vector<std::string>& LogLines() const { return _lines; }
    const std::vector<Exception>& Exceptions() const { return _exceptions; }

private:
    bool _collection = true;
    std::vector<std::pair<std::string, std::string>> _keys;
    std::vector<std::string> _lines;
    std::vector<Exception> _exceptions;
};

} // namespace platform
