#pragma once

// The attribution SDK: session parameters, start with an app token and an attribution-change callback,
// its device id, the current attribution, and event tracking by event token.

#include "platform/sdk/SdkStandIn.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform
{

struct AttributionRecord
{
    std::string trackerToken;
    std::string trackerName;
    std::string network;
    std::string campaign;
    std::string adgroup;
    std::string creative;
    std::string clickLabel;
    std::string adid;
    std::string costType;
    std::optional<double> costAmount;
    std::string costCurrency;
};

enum class AttributionEnvironment
{
    Sandbox,
    Production,
};

struct AttributionConfig
{
    std::string appToken; // secret; never logged
    AttributionEnvironment environment = AttributionEnvironment::Production;
    // Main thread, on a later frame, whenever the attribution changes (the first one included).
    std::function<void(const AttributionRecord&)> attributionChanged;
};

struct AttributionEvent
{
    std::string eventToken;
    std::optional<double> revenue;
    std::string currency;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
    std::vector<std::pair<std::string, std::string>> partnerParameters;
};

class IAttributionSdk
{
public:
    virtual ~IAttributionSdk() = default;

    virtual void AddSessionCallbackParameter(const std::string& aKey, const std::string& aValue) = 0;
    virtual void Start(AttributionConfig aConfig) = 0;
    virtual bool IsEnabled() const = 0;
    // The SDK's device id; empty until started.
    virtual std::string GetAdid() const = 0;
    // The current attribution; none until the SDK has one.
    virtual std::optional<AttributionRecord> GetAttribution() const = 0;
    // The event is handed over: the SDK may keep it without a copy.
    virtual void TrackEvent(AttributionEvent aEvent) = 0;
};

// Desktop stand-in. Scripted operation "Start": success makes the SDK enabled with an adid and, on that
// later frame, reports attribution() through the callback (when one is set, see SetAttribution); failure
// leaves it disabled.
class AttributionStandIn : public IAttributionSdk, public SdkStandIn
{
public:
    AttributionStandIn();

    void AddSessionCallbackParameter(const std::string& aKey, const std::string& aValue) override;
    void Start(AttributionConfig aConfig) override;
    bool IsEnabled() const override { return _enabled; }
    std::string GetAdid() const override { return _enabled ? _adid : std::string(); }
    std::optional<AttributionRecord> GetAttribution() const override { return _current; }
    void TrackEvent(AttributionEvent aEvent) override;

    // The attribution reported after a good start; none by default (an organic install reports nothing).
    void SetAttribution(std::optional<AttributionRecord> aRecord) { _pending = std::move(aRecord); }
    // Changes the attribution now and reports it on the next frame (when started).
    void SimulateAttributionChange(const AttributionRecord& aRecord);
    void SetAdid(std::string aAdid) { _adid = std::move(aAdid); }
    bool IsStarted() const { return _started; }
    const std::vector<std::pair<std::string, std::string>>& SessionParameters() const { return _session; }
    // Every event tracked while enabled, in order. Copies made when read: a held reference shows later
    // events only after the next call.
    const std::vector<AttributionEvent>& TrackedEvents() const;

private:
    bool _started = false;
    bool _enabled = false;
    std::string _adid = "0123456789abcdef0123456789abcdef";
    std::optional<AttributionRecord> _pending;
    std::optional<AttributionRecord> _current;
    std::function<void(const AttributionRecord&)> _callback;
    std::vector<std::pair<std::string, std::string>> _session;
    mutable std::vector<AttributionEvent> _events; // copies of the kept records, made when read
};

} // namespace platform
