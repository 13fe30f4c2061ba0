#pragma once

// The publisher's native plugin (on the phone a Java class reached by static calls and fields) and its
// ANR watchdog. All calls are synchronous and main-thread; the advertising-id lookup is the one thing that
// takes time: after DetermineAdvertisingInfo(), CheckIdfa() reads true until the lookup has ended (on a
// later frame), then Idfa() holds the id (empty or the all-zero id when there is none).

#include "platform/sdk/SdkStandIn.h"

#include <string>
#include <vector>

namespace platform
{

// The twelve fields of one event, in the plugin's argument order.
struct PublisherEvent
{
    std::string eventName;
    int level = 0;
    int stage = 0;
    std::string context;
    std::string appVersion;
    std::string device;
    std::string deviceId;
    std::string deviceIdfa;
    std::string deviceOs;
    std::string fps;
    std::string source;
    std::string campaign;
};

class IPublisherPlugin
{
public:
    virtual ~IPublisherPlugin() = default;

    virtual void DetermineAdvertisingInfo() = 0;
    virtual bool CheckIdfa() const = 0;
    virtual std::string Idfa() const = 0;
    // aAppToken is a secret; never logged.
    virtual void Init(const std::string& aAppToken, const std::string& aGameId) = 0;
    // The event is handed over: the plugin may keep it without a copy.
    virtual void SendEvent(PublisherEvent aEvent) = 0;
};

class IAnrWatchdog
{
public:
    virtual ~IAnrWatchdog() = default;
    // Starts the watchdog with a time-out in milliseconds; true when it reports an ANR.
    virtual bool Initialize(int aTimeout) = 0;
};

// Desktop stand-in of the plugin. Scripted operation "DetermineAdvertisingInfo": success ends the lookup
// with advertisingId(); failure ends it with an empty id; Never keeps CheckIdfa() true for ever.
class PublisherPluginStandIn : public IPublisherPlugin, public SdkStandIn
{
public:
    static constexpr const char* kZeroIdfa = "00000000-0000-0000-0000-000000000000";

    PublisherPluginStandIn();

    void DetermineAdvertisingInfo() override;
    bool CheckIdfa() const override { return _checking; }
    std::string Idfa() const override { return _idfa; }
    void Init(const std::string& aAppToken, const std::string& aGameId) override;
    void SendEvent(PublisherEvent aEvent) override;

    void SetAdvertisingId(std::string aId) { _advertisingId = std::move(aId); }
    const std::string& advertisingId() const { return _advertisingId; }
    int InitCount() const { return _initCount; }
    const std::string& GameId() const { return _gameId; }
    bool HasAppToken() const { return !_appToken.empty(); }
    // Every sent event, in order. Copies made when read: a held reference shows later events only after
    // the next call.
    const std::vector<PublisherEvent>& Events() const;

private:
    bool _checking = false;
    std::string _idfa;
    std::string _advertisingId = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
    std::string _appToken;
    std::string _gameId;
    int _initCount = 0;
    mutable std::vector<PublisherEvent> _events; // copies of the kept records, made when read
};

// Desktop stand-in of the watchdog. Scripted operation "Initialize": success returns false (no ANR),
// failure returns true (an ANR was reported). The answer is the return value; nothing comes later.
class AnrWatchdogStandIn : public IAnrWatchdog, public SdkStandIn
{
public:
    AnrWatchdogStandIn();
    bool Initialize(int aTimeout) override;
    int LastTimeout() const { return _timeout; }

private:
    int _timeout = 0;
};

} // namespace platform
