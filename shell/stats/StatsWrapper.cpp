/*
 * Collects the game's events, holds them back until the adapters are ready and then hands them to
 * the trackers. Awake registers the adapter and starts WaitReady, which sets the ready flag and
 * has ApplyPending replay the queue through the same TrackName calls that filled it. The kit
 * events, Spent and SetUserProperty bypass that queue and act at once. The adapters, queue and
 * ready flag live in the per-engine state returned by State.
 */
#include "shell/stats/StatsWrapper.h"

#include "shell/levels/LevelManager.h"
#include "shell/stats/FlintboxAdapter.h"
#include "shell/stats/StatsSettings.h"

#include <framework/A.h>
#include <publisher_kit/Flintbox.h>
#include <publisher_kit/analytics/GameEvents.h>
#include <platform/core/EngineState.h>
#include <platform/data/Resources.h>

#include <exception>

namespace
{
constexpr const char* kSender = "[StatsWrapper]";

struct Pending
{
    std::string id;
    // Selects the TrackName form for the replay, so an event tracked with an empty property list
    // is not turned into one tracked without properties.
    bool hasProperties = false;
    StatsProperties properties;
};

// The adapters, trackers, readiness and queue of one run: they belong to the engine and go with it.
struct Lists
{
    // Owns the adapters; the raw pointers in the next three lists point into these same objects
    // and rely on them being held here.
    std::vector<std::shared_ptr<IAdapter>> adapters;
    std::vector<ITracker*> trackers;
    std::vector<ICurrencyTracker*> currencyTrackers;
    std::vector<IUserProperty*> userProperties;
    std::shared_ptr<StatsSettings> settings;
    std::vector<Pending> pending;
    bool ready = false;
};

Lists& State()
{
    return platform::EngineState<Lists>();
}

// For example, the pairs (level_num, 12) and (mode, hard) give "level_num=12,mode=hard".
std::string JoinPairs(const StatsProperties& aProperties)
{
    std::string text;
    for (std::size_t i = 0; i < aProperties.size(); ++i)
    {
        if (i > 0)
            text += ",";
        text += aProperties[i].first + "=" + aProperties[i].second;
    }
    return text;
}
} // namespace

namespace
{
std::vector<Pending>& PendingList()
{
    return State().pending;
}
} // namespace

// Files the adapter under each role it supports; a null role is left out, so the sending loops
// need no null test.
void StatsWrapper::AddAdapter(std::shared_ptr<IAdapter> aAdapter, ITracker* aTracker, ICurrencyTracker* aCurrency,
                              IUserProperty* aUserProperty)
{
    Lists& lists = State();
    lists.adapters.push_back(std::move(aAdapter));
    if (aTracker)
        lists.trackers.push_back(aTracker);
    if (aCurrency)
        lists.currencyTrackers.push_back(aCurrency);
    if (aUserProperty)
        lists.userProperties.push_back(aUserProperty);
}

void StatsWrapper::TrackName(const std::string& aId)
{
    if (!State().ready)
    {
        PendingList().push_back({aId, false, {}});
        return;
    }
    for (ITracker* tracker : State().trackers)
        tracker->Track(aId);
    A::Verbose("Sent <b>" + aId + "</b>.", kSender);
}

void StatsWrapper::TrackName(const std::string& aId, const std::string& aName, const std::string& aValue)
{
    if (!State().ready)
    {
        // The pair is stored as a one-entry list, so the replay reaches trackers through their
        // property-list form, not the name-value form used below.
        PendingList().push_back({aId, true, {{aName, aValue}}});
        return;
    }
    for (ITracker* tracker : State().trackers)
        tracker->Track(aId, aName, aValue);
    A::Verbose("Sent <b>" + aId + "</b> (" + aName + "=" + aValue + ")", kSender);
}

void StatsWrapper::TrackName(const std::string& aId, const StatsProperties& aProperties)
{
    if (!State().ready)
    {
        PendingList().push_back({aId, true, aProperties});
        return;
    }
    for (ITracker* tracker : State().trackers)
        tracker->Track(aId, aProperties);
    if (A::verbosity.load() == Verbosity::Verbose)
        A::Verbose("Sent <b>" + aId + "</b> (" + JoinPairs(aProperties) + ")", kSender);
}

namespace
{
// Sends straight to the kit, past the adapters and the queue. A kit that is not initialized and a
// std::exception thrown while sending both end in the warning, and the event is not kept for
// later.
template <class E> void TrackKitEvent(E aEvent, const char* aName)
{
    try
    {
        if (Flintbox::Initialized())
        {
            Flintbox::Analytics().TrackEvent(std::move(aEvent));
            return;
        }
    }
    catch (const std::exception&)
    {
    }
    A::Warning(std::string("StatsWrapper: ") + aName + " dropped: the kit's analytics are not ready");
}
} // namespace

void StatsWrapper::EntryPointToShop(const std::string& aEntryPoint, int aLevelNum)
{
    TrackKitEvent(EntryPointToShopEvent(aEntryPoint, aLevelNum), "EntryPointToShopEvent");
}

void StatsWrapper::EntryPointToChallenge(const std::string& aEntryPoint, int aLevelNum)
{
    TrackKitEvent(EntryPointToChallengeEvent(aEntryPoint, aLevelNum), "EntryPointToChallengeEvent");
}

void StatsWrapper::ChallengeLevel(const std::string& aLevelType, int aLevelNum, const std::string& aAction)
{
    TrackKitEvent(ChallengeLevelEvent(aLevelType, aLevelNum, aAction), "ChallengeLevelEvent");
}

void StatsWrapper::Spent(const std::string& aItemName, int aCost, const std::string& aCurrency)
{
    // Not queued: a call made before readiness goes at once to the currency trackers registered so
    // far.
    for (ICurrencyTracker* tracker : State().currencyTrackers)
        tracker->Spent(aItemName, aCost, aCurrency);
    A::Verbose("Spent: " + std::to_string(aCost) + " (" + aCurrency + ") on <b>" + aItemName + "</b>.", kSender);
}

void StatsWrapper::SetUserProperty(const std::string& aKey, const std::string& aValue)
{
    for (IUserProperty* sink : State().userProperties)
        sink->SetUserProperty(aKey, aValue);
    A::Verbose("SetUserProperty: `" + aKey + "`=`" + aValue + "`", kSender);
}

IAdapter* StatsWrapper::GetAdapter(AdapterId aAdapterId)
{
    for (const auto& adapter : State().adapters)
    {
        if (adapter->Id() == aAdapterId)
            return adapter.get();
    }
    return nullptr;
}

StatsSettings* StatsWrapper::Settings()
{
    Lists& lists = State();
    // A failed load leaves the pointer null, so the next call tries again; a successful one is
    // kept in the engine state.
    if (!lists.settings)
    {
        try
        {
            lists.settings = platform::Resources::Load<StatsSettings>(SettingsPath);
        }
        catch (const std::exception& e)
        {
            A::Error(std::string("Error getting Settings: ") + e.what(), kSender);
        }
    }
    A::Assert(lists.settings == nullptr, "Can't load StatsSettings!", kSender);
    return lists.settings.get();
}

bool StatsWrapper::IsReady()
{
    return State().ready;
}

std::size_t StatsWrapper::PendingCount()
{
    return PendingList().size();
}

void StatsWrapper::ApplyPending()
{
    if (!State().ready || PendingList().empty())
        return;
    std::vector<Pending> items;
    // Empties the shared queue first, so the replay runs over a local list that nothing tracked
    // meanwhile can change.
    items.swap(PendingList());
    for (const Pending& item : items)
    {
        if (item.hasProperties)
            TrackName(item.id, item.properties);
        else
            TrackName(item.id);
    }
}

platform::Routine StatsWrapper::WaitReady()
{
    // Adapters already found ready are not asked again.
    std::size_t index = 0;
    // The index moves on only past a ready adapter and the size is read on each pass, so an
    // adapter registered during the wait is waited for as well. If all are ready at the start, no
    // frame is spent.
    while (index < State().adapters.size())
    {
        if (State().adapters[index]->IsReady())
        {
            ++index;
            continue;
        }
        co_await platform::Wait::NextFrame();
    }
    // Must be set before ApplyPending, which returns at once while the flag is false and whose
    // TrackName calls would otherwise queue the events again.
    State().ready = true;
    ApplyPending();
    EventReady.Raise();
}

void StatsWrapper::Awake()
{
    _current = this;
    // A second boot in one process (tests) keeps the one adapter it already has.
    if (GetAdapter(AdapterId::Flintbox) == nullptr)
        Register<FlintboxAdapter>();
    // The handler captures nothing and uses only static calls, so it does not depend on this
    // component staying alive.
    LevelManager::SetSceneMissingHandler([](const std::string& aLevelName, const std::string& aLevelIndex) {
        Track(GameEvent::SceneMissing, StatsProperties{{"levelName", aLevelName}, {"levelIndex", aLevelIndex}});
    });
    if (!State().ready)
        StartRoutine(WaitReady());
    // Runs on each Awake, so an adapter kept from an earlier boot is initialized again and has to
    // tolerate that.
    for (const auto& adapter : State().adapters)
        adapter->Initialize();
}

void StatsWrapper::OnDestroy()
{
    if (_current == this)
        _current = nullptr;
}

void StatsSettings::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("apiKey", apiKey);
    aVisitor.Field("debugMode", debugMode);
}
