#include "publisher_kit/analytics/AnalyticsService.h"

#include "publisher_kit/Flintbox.h"
#include "publisher_kit/Tolvaren.h"
#include "publisher_kit/analytics/AdEvents.h"
#include "publisher_kit/analytics/CpaAnalyticsEvent.h"
#include "publisher_kit/analytics/CpaEventsService.h"
#include "publisher_kit/analytics/FirebaseEventBuilder.h"
#include "publisher_kit/analytics/LevelEvents.h"
#include "publisher_kit/analytics/SessionEvents.h"
#include "analytics/AnalyticsText.h"
#include "analytics/KitEventHandlers.h"

#include <platform/core/Log.h>
#include <platform/sdk/Sdk.h>
#include <platform/sdk/SdkStandIn.h>

#include <nlohmann/json.hpp>

#include <climits>
#include <stdexcept>

namespace
{
constexpr const char* Where = "Flintbox";
} // namespace

AnalyticsService::AnalyticsService(const std::vector<CpaEvent>& aCpaEvents, std::string aCurrentConfigVersion,
                                   std::string aInitialConfigVersion)
    : _self(std::make_shared<AnalyticsService*>(this))
{
    _gameContext.CurrentConfigVersion = std::move(aCurrentConfigVersion);
    _gameContext.InitialConfigVersion = std::move(aInitialConfigVersion);
    for (auto& handler : kit_analytics::BuiltInHandlers())
    {
        RegisterEventHandler(std::move(handler));
    }
    RegisterEventHandler(CpaAnalyticsEvent::Handler());
    RegisterEventHandler(FlintboxExceptionEvent::Handler());
    _cpaEventsService = std::make_unique<CpaEventsService>(*this, aCpaEvents);
    StartAttribution();
}

AnalyticsService::~AnalyticsService() { *_self = nullptr; }

void AnalyticsService::RegisterEventHandler(std::shared_ptr<const IAnalyticsEventHandler> aHandler)
{
    if (!aHandler)
    {
        throw std::invalid_argument("Event handler is null");
    }
    std::lock_guard lock(_lock);
    const std::type_index type = aHandler->EventType();
    if (_handlers.contains(type))
    {
        throw std::invalid_argument("Event handler already registered for " +
                                    kit_analytics::TypeName(typeid(*aHandler)));
    }
    Registered entry;
    if (const auto* sink = dynamic_cast<const analytics_sinks::DebugSink*>(aHandler.get());
        sink && sink->DebugSinkType() == type)
        entry.debug = sink;
    if (const auto* sink = dynamic_cast<const analytics_sinks::FirebaseSink*>(aHandler.get());
        sink && sink->FirebaseSinkType() == type)
        entry.firebase = sink;
    if (const auto* sink = dynamic_cast<const analytics_sinks::TolvarenSink*>(aHandler.get());
        sink && sink->TolvarenSinkType() == type)
        entry.tolvaren = sink;
    if (const auto* sink = dynamic_cast<const analytics_sinks::AdjustSink*>(aHandler.get());
        sink && sink->AdjustSinkType() == type)
        entry.adjust = sink;
    entry.effect = SideEffectOf(type);
    entry.handler = std::move(aHandler);
    _handlers.emplace(type, std::move(entry));
}

AnalyticsService::SideEffect AnalyticsService::SideEffectOf(std::type_index aType)
{
    if (aType == typeid(FlintboxExceptionEvent))
        return SideEffect::Exception;
    if (aType == typeid(GameStartEvent))
        return SideEffect::GameStart;
    if (aType == typeid(LevelStartEvent))
        return SideEffect::LevelStart;
    if (aType == typeid(LevelCompleteEvent))
        return SideEffect::LevelComplete;
    if (aType == typeid(AdShownEvent))
        return SideEffect::AdShown;
    return SideEffect::None;
}

const AnalyticsService::Registered* AnalyticsService::Find(std::type_index aType)
{
    if (const auto known = _byTypeName.find(aType.name()); known != _byTypeName.end())
    {
        return known->second;
    }
    const auto found = _handlers.find(aType);
    if (found == _handlers.end())
    {
        return nullptr;
    }
    _byTypeName.emplace(aType.name(), &found->second);
    return &found->second;
}

AnalyticsService::GameContext AnalyticsService::Context() const
{
    std::lock_guard lock(_lock);
    return _gameContext;
}

std::size_t AnalyticsService::QueuedEvents() const
{
    std::lock_guard lock(_lock);
    return _eventsQueue.size();
}

void AnalyticsService::ReportFailure(const std::string& aText, std::exception_ptr aFailure)
{
    if (_reportingFailure > 0)
    {
        // Reporting this one would dispatch another event through the sink that just failed.
        const FailureText failure = FailureText::Of(aFailure);
        platform::LogError(Where, aText + " (while reporting a failure): " + failure.typeName + " : " +
                                      failure.message);
        return;
    }
    ++_reportingFailure;
    try
    {
        Flintbox::LogError(aText, std::move(aFailure));
    }
    catch (...)
    {
        platform::LogError(Where, aText);
    }
    --_reportingFailure;
}

template <class F> void AnalyticsService::Guarded(const char* aFailureText, F&& aWork)
{
    try
    {
        aWork();
    }
    catch (...)
    {
        ReportFailure(aFailureText, std::current_exception());
    }
}

void AnalyticsService::TrackEventOfType(std::type_index aType, std::shared_ptr<const IAnalyticsEvent> aEvent,
                                        AnalyticsExtender aExtender)
{
    if (!aEvent)
    {
        return;
    }
    std::lock_guard lock(_lock);
    Guarded("Failure while tracking event",
            [&]
            {
                Delivery delivery{aType, std::move(aEvent), std::move(aExtender)};
                if (!Flintbox::Initialized())
                {
                    if (_eventsQueue.size() >= MaxQueuedEvents)
                    {
                        _eventsQueue.pop_front();
                        if (!_queueOverflowWarned)
                        {
                            _queueOverflowWarned = true;
                            platform::LogWarning(Where, "Analytics queue full (" +
                                                            std::to_string(MaxQueuedEvents) +
                                                            " events before the kit is ready): dropping the oldest");
                        }
                    }
                    _eventsQueue.push_back(std::move(delivery));
                    return;
                }
                if (!_eventsQueue.empty())
                {
                    std::deque<Delivery> replay;
                    replay.swap(_eventsQueue);
                    _queueOverflowWarned = false;
                    for (const Delivery& queued : replay)
                    {
                        // One failing delivery must not lose the ones behind it.
                        Guarded("Failure while tracking event",
                                [&] { Dispatch(queued.type, *queued.event, queued.extender.get()); });
                    }
                }
                Dispatch(delivery.type, *delivery.event, delivery.extender.get());
            });
}

bool AnalyticsService::TrackEventNow(std::type_index aType, const IAnalyticsEvent& aEvent,
                                     const AnalyticsExtender& aExtender)
{
    std::lock_guard lock(_lock);
    if (!Flintbox::Initialized() || !_eventsQueue.empty())
    {
        return false;
    }
    Guarded("Failure while tracking event", [&] { Dispatch(aType, aEvent, aExtender.get()); });
    return true;
}

void AnalyticsService::ApplySideEffect(SideEffect aEffect, const IAnalyticsEvent& aEvent)
{
    if (aEffect == SideEffect::Exception)
    {
        const auto& e = static_cast<const FlintboxExceptionEvent&>(aEvent);
        auto& crashReporter = platform::Sdk::CrashReporter();
        if (FirebaseEventBuilder::FirebaseReady() && crashReporter.IsCrashlyticsCollectionEnabled())
        {
            if (e.Cause())
            {
                const FailureText failure = FailureText::Of(e.Cause());
                crashReporter.RecordException(failure.typeName, failure.message, "");
            }
            if (!e.Message().empty())
            {
                crashReporter.Log(e.Message());
            }
        }
    }
    else if (aEffect == SideEffect::GameStart)
    {
        _gameContext.SessionEventId = 1;
        _gameContext.SessionId = static_cast<const GameStartEvent&>(aEvent).SessionId;
    }
    else if (aEffect == SideEffect::LevelStart)
    {
        _gameContext.CurrentLevel = static_cast<const LevelStartEvent&>(aEvent).Level;
    }
    else if (aEffect == SideEffect::LevelComplete)
    {
        _cpaEventsService->TrackLevelComplete(static_cast<const LevelCompleteEvent&>(aEvent).Level);
    }
    else if (aEffect == SideEffect::AdShown)
    {
        const auto& e = static_cast<const AdShownEvent&>(aEvent);
        if (e.Success)
        {
            _cpaEventsService->TrackAdImpression(e.AdvertisementType);
        }
    }
}

void AnalyticsService::Dispatch(std::type_index aType, const IAnalyticsEvent& aEvent,
                                const IAnalyticsEvent::IExtender* aExtender)
{
    if (_gameContext.SessionEventId < INT32_MAX)
    {
        ++_gameContext.SessionEventId;
    }
    const Registered* found = Find(aType);
    ApplySideEffect(found ? found->effect : SideEffectOf(aType), aEvent);
    if (!found)
    {
        // A side effect may have registered the class meanwhile.
        found = Find(aType);
    }
    if (!found)
    {
        ReportFailure("No event handler found for [" + kit_analytics::TypeName(typeid(aEvent)) + "]",
                      nullptr);
        return;
    }
    // Handlers are never removed, and a registration during the dispatch leaves this element in place.
    const Registered& entry = *found;
    const IAnalyticsEvent& event = aEvent;

    if (entry.debug && Flintbox::IsDebugDevice())
    {
        Guarded("Failure while tracking debug event", [&] { entry.debug->TrackDebug(event, _gameContext); });
    }
    if (entry.firebase)
    {
        Guarded("Failure while tracking firebase event",
                [&] { entry.firebase->TrackFirebase(event, _gameContext, aExtender); });
    }
    if (entry.tolvaren)
    {
        Guarded("Failure while tracking tolvaren event", [&] { entry.tolvaren->TrackTolvaren(event, _gameContext); });
    }
    if (entry.adjust && platform::Sdk::Attribution().IsEnabled())
    {
        Guarded("Failure while tracking adjust event", [&] { entry.adjust->TrackAdjust(event, _gameContext); });
    }
}

void AnalyticsService::StartAttribution()
{
    auto& attribution = platform::Sdk::Attribution();
    attribution.AddSessionCallbackParameter("config_version_initial", _gameContext.InitialConfigVersion);
    attribution.AddSessionCallbackParameter("config_version_current", _gameContext.CurrentConfigVersion);
    attribution.AddSessionCallbackParameter("session_id", std::to_string(_gameContext.SessionId));

    platform::AttributionConfig config;
    config.appToken = Flintbox::CurrentPlatformSettings().adjustAppToken;
    config.environment = platform::AttributionEnvironment::Production;
    config.attributionChanged = [self = std::weak_ptr<AnalyticsService*>(_self)](
                                    const platform::AttributionRecord& aRecord)
    {
        if (const auto service = self.lock(); service && *service)
        {
            (*service)->OnAttributionChanged(aRecord);
        }
    };
    attribution.Start(std::move(config));
    Flintbox::Log("Adjust started");
}

namespace
{
std::string CostText(const std::optional<double>& aCost)
{
    if (!aCost)
    {
        return {};
    }
    return nlohmann::json(*aCost).dump();
}
} // namespace

void AnalyticsService::OnAttributionChanged(const platform::AttributionRecord& aAttribution)
{
    std::lock_guard lock(_lock);
    Guarded("Failure while handling attribution change",
            [&]
            {
                if (Flintbox::IsDebugDevice())
                {
                    // The device id and the tracker token identify the install: never in the clear in logs.
                    Flintbox::Log("Adjust attribution change network:" + aAttribution.network +
                                  " campaign:" + aAttribution.campaign + " creative:" + aAttribution.creative +
                                  " adid:" + platform::RedactSecret(aAttribution.adid) +
                                  " adgroup:" + aAttribution.adgroup +
                                  " tracker_token:" + platform::RedactSecret(aAttribution.trackerToken) + " " +
                                  "cost:" + CostText(aAttribution.costAmount) + " " +
                                  "currency:" + aAttribution.costCurrency);
                }
                Tolvaren::SendAttribution(aAttribution.network, aAttribution.campaign, aAttribution.creative,
                                          aAttribution.trackerToken, aAttribution.adid, aAttribution.adgroup);
            });
    Guarded("Failure while handling attribution change",
            [&]
            {
                // The receiver reads the fields in this order: an ordered object keeps it in the text.
                nlohmann::ordered_json info = {
                    {"adid", aAttribution.adid},
                    {"network", aAttribution.network},
                    {"campaign", aAttribution.campaign},
                    {"adgroup", aAttribution.adgroup},
                    {"creative", aAttribution.creative},
                    {"trackerToken", aAttribution.trackerToken},
                    {"currency", aAttribution.costCurrency},
                    {"cost", aAttribution.costAmount ? nlohmann::ordered_json(*aAttribution.costAmount)
                                                     : nlohmann::ordered_json()},
                };
                Tolvaren::SendEvent("conversion_data", info.dump());
                FirebaseEventBuilder::Handle("attribution_change", nullptr)
                    .WithContext(_gameContext)
                    .WithMainLevel(_gameContext)
                    .AddParameter("att_network", aAttribution.network)
                    .AddParameter("att_campaign", aAttribution.campaign)
                    .AddParameter("att_creative", aAttribution.creative)
                    .AddParameter("att_adid", aAttribution.adid)
                    .AddParameter("att_adgroup", aAttribution.adgroup)
                    .AddParameter("att_tracker_token", aAttribution.trackerToken)
                    .AddParameter("cost", aAttribution.costAmount.value_or(0.0))
                    .AddParameter("currency", aAttribution.costCurrency)
                    .LogEvent();
            });
}
