// StatsWrapper: the game's analytics facade. The game reports through its static calls; the adapters
// (here only FlintboxAdapter) turn them into the outside services' events.
//
//     StatsWrapper::LevelStarted(levelIndex + 1);
//     StatsWrapper::Track(GameEvent::SceneMissing, {{"levelName", name}, {"levelIndex", "3"}});
//
// Until every adapter is ready, each Track is queued (a name-value event as the one pair); the boot
// scene's component walks the adapters once per frame from its creation, and on the frame the last one is
// ready it marks the facade ready, replays the queue in the order tracked, then raises EventReady. Once
// ready, each Track goes to every tracker in registration order, then one verbose line "[StatsWrapper]"
// ("Sent <b>level_complete</b> (level_num=12)"); the properties line is built only at verbose level.
// A tracker that throws stops that event's loop (the kit's analytics never throws to its callers).
//
// The component also routes the level manager's skipped scenes here (GameEvent::SceneMissing).
// The lists, the readiness and the queue belong to the current engine: a new engine starts with none.
// Main thread only.
#pragma once

#include "shell/stats/StatsTypes.h"

#include <framework/ZilMembers.h>
#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Routine.h>

#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

class StatsSettings;

class StatsWrapper : public platform::Behaviour
{
public:
    static constexpr const char* Version() { return "2.1"; }
    static constexpr const char* SettingsPath = "Velmora/StatsSettings";

    // Raised once every adapter is ready (after the replay).
    platform::Event<> EventReady;

    static StatsWrapper* Current() { return _current; }
    static bool IsReady();

    template <class T> static T* Register()
    {
        auto adapter = std::make_shared<T>();
        T* raw = adapter.get();
        AddAdapter(adapter, dynamic_cast<ITracker*>(raw), dynamic_cast<ICurrencyTracker*>(raw),
                   dynamic_cast<IUserProperty*>(raw));
        return raw;
    }

    static void GameStarted() { Track(TrackId::game_start); }
    static void LevelStarted(int aLevel) { Track(TrackId::level_start, "level_num", aLevel); }
    static void LevelCompleted(int aLevel) { Track(TrackId::level_complete, "level_num", aLevel); }
    static void LevelFailed(int aLevel) { Track(TrackId::level_fail, "level_num", aLevel); }

    template <ZilNamedEnum E> static void Track(E aId) { TrackName(ZilEnumToText(aId)); }
    template <ZilNamedEnum E, class V> static void Track(E aId, const std::string& aName, const V& aValue)
    {
        TrackName(ZilEnumToText(aId), aName, ValueText(aValue));
    }
    template <ZilNamedEnum E> static void Track(E aId, const StatsProperties& aProperties)
    {
        TrackName(ZilEnumToText(aId), aProperties);
    }

    // The same three forms with the identifier's name already taken.
    static void TrackName(const std::string& aId);
    static void TrackName(const std::string& aId, const std::string& aName, const std::string& aValue);
    static void TrackName(const std::string& aId, const StatsProperties& aProperties);

    // The kit's entry-point events (the shop, the challenge tab) with the level number; before the kit is
    // ready, or without its analytics service, they are dropped with a warning.
    static void EntryPointToShop(const std::string& aEntryPoint, int aLevelNum);
    static void EntryPointToChallenge(const std::string& aEntryPoint, int aLevelNum);
    // The kit's extra-level action event ("Purchase", "ReplayOnFail", "ReplayOnWin") for one level of a list.
    static void ChallengeLevel(const std::string& aLevelType, int aLevelNum, const std::string& aAction);
    static void Spent(const std::string& aItemName, int aCost, const std::string& aCurrency);
    static void SetUserProperty(const std::string& aKey, const std::string& aValue);
    static IAdapter* GetAdapter(AdapterId aAdapterId);
    // Loaded from "Velmora/StatsSettings" on first use; null (asserted) when the resource is missing.
    static StatsSettings* Settings();

    // Events waiting for readiness (tests).
    static std::size_t PendingCount();

    void Awake() override;
    void OnDestroy() override;

private:
    template <class V> static std::string ValueText(const V& aValue)
    {
        if constexpr (std::is_convertible_v<V, std::string>)
            return std::string(aValue);
        else
        {
            std::ostringstream text;
            text << aValue;
            return text.str();
        }
    }

    static void AddAdapter(std::shared_ptr<IAdapter> aAdapter, ITracker* aTracker, ICurrencyTracker* aCurrency,
                           IUserProperty* aUserProperty);
    static void ApplyPending();
    platform::Routine WaitReady();

    static inline StatsWrapper* _current = nullptr;
};
