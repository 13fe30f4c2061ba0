// The analytics facade's shared types: event properties, the adapter interfaces and the enumerations of
// the game's own facade events.
//
// An event identifier is any enumeration value with a name table (ZilEnumNames); the facade carries it as
// its name, which is also the event name ("level_start", "SceneMissing", "HardLevel").
#pragma once

#include <framework/ZilMembers.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using StatsProperty = std::pair<std::string, std::string>;
using StatsProperties = std::vector<StatsProperty>;

enum class TrackId : int32_t
{
    game_start = 0,
    level_start = 1,
    level_complete = 2,
    level_fail = 3,
};

enum class GameEvent : int32_t
{
    SceneMissing = 0,
};

// Seven outside services (1..7) have no adapter in this game.
enum class AdapterId : int32_t
{
    Undefined = 0,
    Tolvaren = 8,
    Flintbox = 9,
};

template <> struct ZilEnumNames<TrackId>
{
    static constexpr ZilEnumName<TrackId> Table[] = {{TrackId::game_start, "game_start"},
                                                     {TrackId::level_start, "level_start"},
                                                     {TrackId::level_complete, "level_complete"},
                                                     {TrackId::level_fail, "level_fail"}};
};

template <> struct ZilEnumNames<GameEvent>
{
    static constexpr ZilEnumName<GameEvent> Table[] = {{GameEvent::SceneMissing, "SceneMissing"}};
};

// An adapter of one outside analytics service, in registration order.
class IAdapter
{
public:
    virtual ~IAdapter() = default;
    virtual AdapterId Id() const = 0;
    virtual bool IsReady() const = 0;
    virtual int64_t SessionId() const = 0;
    virtual std::string DeviceId() const = 0;
    virtual void Initialize() = 0;
};

// An adapter that takes events. aId is the event identifier's name.
class ITracker
{
public:
    virtual ~ITracker() = default;
    virtual void Track(const std::string& aId) = 0;
    virtual void Track(const std::string& aId, const std::string& aName, const std::string& aValue) = 0;
    virtual void Track(const std::string& aId, const StatsProperties& aProperties) = 0;
};

class ICurrencyTracker
{
public:
    virtual ~ICurrencyTracker() = default;
    virtual void Spent(const std::string& aItemName, int aCost, const std::string& aCurrency) = 0;
};

class IUserProperty
{
public:
    virtual ~IUserProperty() = default;
    virtual void SetUserProperty(const std::string& aKey, const std::string& aValue) = 0;
};
