// The game's own events and their handlers (analytics SDK only). The game registers the three handlers
// through Flintbox::Analytics() once the kit is ready; until then these events are logged as unhandled.
// The texts are the game's enumeration names (entry points such as "Selector", level sets such as
// "HardLevel", actions such as "Purchase").
#pragma once

#include "publisher_kit/analytics/AnalyticsBus.h"

#include <cstdint>
#include <string>

struct EntryPointToChallengeEvent : IAnalyticsEvent
{
    EntryPointToChallengeEvent(std::string aEntryPoint, int32_t aLevelNum)
        : EntryPoint(std::move(aEntryPoint)), LevelNum(aLevelNum)
    {
    }
    std::string EntryPoint;
    int32_t LevelNum;
};

struct EntryPointToShopEvent : IAnalyticsEvent
{
    EntryPointToShopEvent(std::string aEntryPoint, int32_t aLevelNum)
        : EntryPoint(std::move(aEntryPoint)), LevelNum(aLevelNum)
    {
    }
    std::string EntryPoint;
    int32_t LevelNum;
};

struct ChallengeLevelEvent : IAnalyticsEvent
{
    ChallengeLevelEvent(std::string aLevelType, int32_t aLevelNum, std::string aLevelAction)
        : LevelType(std::move(aLevelType)), LevelNum(aLevelNum), LevelAction(std::move(aLevelAction))
    {
    }
    std::string LevelType;
    int32_t LevelNum;
    std::string LevelAction;
};

class EntryPointToChallengeEventHandler : public AnalyticsEventHandler<EntryPointToChallengeEvent>,
                                          public IFirebaseEventHandler<EntryPointToChallengeEvent>
{
public:
    void TrackFirebaseEvent(const EntryPointToChallengeEvent& aEvent, const AnalyticsGameContext& aContext,
                            const IAnalyticsEvent::IExtender* aExtender) const override;
};

class EntryPointToShopEventHandler : public AnalyticsEventHandler<EntryPointToShopEvent>,
                                     public IFirebaseEventHandler<EntryPointToShopEvent>
{
public:
    void TrackFirebaseEvent(const EntryPointToShopEvent& aEvent, const AnalyticsGameContext& aContext,
                            const IAnalyticsEvent::IExtender* aExtender) const override;
};

class ChallengeLevelEventHandler : public AnalyticsEventHandler<ChallengeLevelEvent>,
                                   public IFirebaseEventHandler<ChallengeLevelEvent>
{
public:
    void TrackFirebaseEvent(const ChallengeLevelEvent& aEvent, const AnalyticsGameContext& aContext,
                            const IAnalyticsEvent::IExtender* aExtender) const override;
};
