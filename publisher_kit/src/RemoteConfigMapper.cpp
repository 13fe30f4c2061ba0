/*
 * Turns the text of a remote config document into typed records, or into one error message that
 * names the offending path. Each record type has a Fields function that hands its keys and members
 * to a visitor; Reader is that visitor and looks each key up in the JSON object. ReadRecord and
 * the ReadValue overloads call each other to go down through nested records and lists. A value of
 * the wrong kind throws MapError, which MapRemoteConfigDocument catches and turns into the
 * result's error, so the caller sees no exception from parsing or mapping.
 */
#include "publisher_kit/RemoteConfigMapper.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace
{
using Json = nlohmann::json;

// A type of its own lets MapRemoteConfigDocument tell a well-formed document with wrong content
// from text that is not JSON.
struct MapError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Puts the path before the reason, as in "game_config.Levels: expected a list".
[[noreturn]] void Fail(const std::string& aPath, const char* aWhat)
{
    throw MapError(aPath + ": " + aWhat);
}

// One field list per record, in declaration order; the reader below walks it.
template <class V> void Fields(ChallengeLevelData& r, V& v)
{
    v("name", r.name);
    v("index", r.index);
    v("price", r.price);
    v("reward", r.reward);
    v("reachLevel", r.reachLevel);
    v("inkLength", r.inkLength);
    v("LevelId", r.LevelId);
}

// The strings are the exact, case-sensitive JSON keys. A member missing from this list keeps its
// default whatever the document says, so a new setting needs a line here as well as in the struct.
template <class V> void Fields(FlintboxConfig& r, V& v)
{
    v("Levels", r.Levels);
    v("ShowMenu", r.ShowMenu);
    v("ShowBossProgress", r.ShowBossProgress);
    v("ShowRoller", r.ShowRoller);
    v("StepRoller", r.StepRoller);
    v("ShowWater", r.ShowWater);
    v("PrefSound", r.PrefSound);
    v("ShowEmoji", r.ShowEmoji);
    v("WinText", r.WinText);
    v("MaxFrailty", r.MaxFrailty);
    v("ShowSelector", r.ShowSelector);
    v("SelectorOnStart", r.SelectorOnStart);
    v("SelectorOnEveryLevel", r.SelectorOnEveryLevel);
    v("MinLoopLevel", r.MinLoopLevel);
    v("PlayMusic", r.PlayMusic);
    v("RateLevelNumber", r.RateLevelNumber);
    v("StartDelay", r.StartDelay);
    v("CountFailsShowHint", r.CountFailsShowHint);
    v("NextLevelDelay", r.NextLevelDelay);
    v("FirstLevelNumber", r.FirstLevelNumber);
    v("FreeHintCount", r.FreeHintCount);
    v("ShowDiff", r.ShowDiff);
    v("ShowAdinmoInLevel", r.ShowAdinmoInLevel);
    v("ShowAdinmoInWin", r.ShowAdinmoInWin);
    v("WinBackground", r.WinBackground);
    v("ShowShopButton", r.ShowShopButton);
    v("ShowChestPopup", r.ShowChestPopup);
    v("IntervalChestPopup", r.IntervalChestPopup);
    v("AdGet3Keys", r.AdGet3Keys);
    v("ShowPaidInk", r.ShowPaidInk);
    v("InkLength", r.InkLength);
    v("RefillInkDelay", r.RefillInkDelay);
    v("FreeRefillCount", r.FreeRefillCount);
    v("OptimizedLevels", r.OptimizedLevels);
    v("ShowHintPopup", r.ShowHintPopup);
    v("ShowChallenge", r.ShowChallenge);
    v("AddHeartDelay", r.AddHeartDelay);
    v("DefaultReward", r.DefaultReward);
    v("ShowChallengeTutor", r.ShowChallengeTutor);
    v("StartChallengePopup", r.StartChallengePopup);
    v("HardLevels", r.HardLevels);
    v("EpicLevels", r.EpicLevels);
    v("ShowSpecialLevels", r.ShowSpecialLevels);
    v("ModeSpecialLevels", r.ModeSpecialLevels);
    v("ShowCrossPromo", r.ShowCrossPromo);
    v("CrossInterval", r.CrossInterval);
    v("CrossMode", r.CrossMode);
}

template <class V> void Fields(AdSlots& r, V& v)
{
    v("bannerEnabled", r.bannerEnabled);
    v("interEnabled", r.interEnabled);
    v("rewardEnabled", r.rewardEnabled);
    v("amazonVideoInterstitialEnabled", r.amazonVideoInterstitialEnabled);
}

template <class V> void Fields(AdConfig& r, V& v)
{
    v("skipAfterAppStart", r.skipAfterAppStart);
    v("skipAfterAnyInterstitial", r.skipAfterAnyInterstitial);
    v("skipAfterAnyRewarded", r.skipAfterAnyRewarded);
    v("adSlots", r.adSlots);
}

template <class V> void Fields(CpaEvent& r, V& v)
{
    v("type", r.type);
    v("value", r.value);
    v("eventKey", r.eventKey);
}

template <class V> void Fields(SessionTracking& r, V& v) { v("minimalGapBetweenSessions", r.minimalGapBetweenSessions); }

template <class V> void Fields(AnrWatchdogConfig& r, V& v)
{
    v("enabled", r.enabled);
    v("timeout", r.timeout);
}

template <class V> void Fields(CmpConfig& r, V& v)
{
    v("enabled", r.enabled);
    v("enabledForEmptyIdfa", r.enabledForEmptyIdfa);
}

template <class V> void Fields(RemoteGameConfig& r, V& v)
{
    // The cast picks the overload for the base class; without it this function would call itself
    // forever. The same visitor is used, so the base settings sit in the same JSON object as
    // adConfig and the other keys here.
    Fields(static_cast<FlintboxConfig&>(r), v);
    v("adConfig", r.adConfig);
    v("cpaEvents", r.cpaEvents);
    v("sessionTracking", r.sessionTracking);
    v("anrWatchdog", r.anrWatchdog);
    v("cmp", r.cmp);
}

template <class V> void Fields(TolvarenSpace::LocalizationData& r, V& v)
{
    v("code", r.code);
    v("ar", r.ar);
    v("de", r.de);
    v("en", r.en);
    v("fr", r.fr);
    v("hi", r.hi);
    v("it", r.it);
    v("jp", r.jp);
    v("ko", r.ko);
    v("pt", r.pt);
    v("ru", r.ru);
    v("sp", r.sp);
    v("tr", r.tr);
    v("zh", r.zh);
}

template <class V> void Fields(TolvarenRemoteJSONConfig& r, V& v)
{
    v("game_config", r.game_config);
    v("debug", r.debug);
    v("mediation_debugger", r.mediation_debugger);
    v("localization", r.localization);
    v("version", r.version);
}

void ReadValue(const Json& j, const std::string& path, int32_t& out)
{
    if (j.is_number_integer())
    {
        // The parser stores non-negative integers as unsigned, so they are compared as uint64_t;
        // read as int64_t, a huge value could wrap to a negative number and pass. For example,
        // 3000000000 is above 2147483647 and fails, while -5 takes the signed branch and passes.
        if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())
                                   : (j.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                      j.get<int64_t>() > std::numeric_limits<int32_t>::max()))
        {
            Fail(path, "integer out of 32-bit range");
        }
        out = static_cast<int32_t>(j.get<int64_t>());
        return;
    }
    if (j.is_number_float())
    {
        // 3.0 is an integer written as a number; 3.5 is not.
        const double d = j.get<double>();
        // The range is tested before the cast because converting an out-of-range double to int32_t
        // is undefined behaviour. 1e3 is stored as a float and gives 1000, while 3e9 falls through
        // to the failure below.
        if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int32_t>::min() &&
            d <= std::numeric_limits<int32_t>::max())
        {
            out = static_cast<int32_t>(d);
            return;
        }
    }
    Fail(path, "expected an integer");
}

// The plain kinds: the JSON value must already be of the kind asked for; nothing is converted.
template <class T>
void ReadKind(const Json& j, const std::string& path, bool aIsKind, const char* aExpected, T& out)
{
    if (!aIsKind)
    {
        Fail(path, aExpected);
    }
    out = j.get<T>();
}

void ReadValue(const Json& j, const std::string& path, float& out)
{
    ReadKind(j, path, j.is_number(), "expected a number", out);
}

void ReadValue(const Json& j, const std::string& path, bool& out)
{
    ReadKind(j, path, j.is_boolean(), "expected true or false", out);
}

void ReadValue(const Json& j, const std::string& path, std::string& out)
{
    ReadKind(j, path, j.is_string(), "expected a string", out);
}

void ReadValue(const Json& j, const std::string& path, LevelId& out)
{
    // Going through the int32_t overload gives level ids the same whole-number and range rules.
    int32_t v = 0;
    ReadValue(j, path, v);
    out = static_cast<LevelId>(v);
}

// Declared ahead because records nest: ReadRecord calls Reader, which calls ReadValue, which comes
// back to ReadRecord for a member that is itself a record.
template <class T> void ReadRecord(const Json& j, const std::string& path, T& out);

// Takes part in overload resolution just for types that have a Fields function. The int& merely
// fills the visitor's place in an expression that is never evaluated. A new record type therefore
// needs a Fields overload and no ReadValue of its own.
template <class T>
auto ReadValue(const Json& j, const std::string& path, T& out) -> decltype(Fields(out, std::declval<int&>()), void())
{
    ReadRecord(j, path, out);
}

// Builds the list aside and then replaces out as a whole, so default entries are not mixed with
// those from the document. An empty array gives an empty list. A null entry is an error here,
// unlike a null field, because skipping it would shift the entries after it.
template <class T> void ReadValue(const Json& j, const std::string& path, std::vector<T>& out)
{
    if (!j.is_array())
    {
        Fail(path, "expected a list");
    }
    std::vector<T> items;
    items.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i)
    {
        const std::string itemPath = path + "[" + std::to_string(i) + "]";
        if (j[i].is_null())
        {
            Fail(itemPath, "null inside a list");
        }
        // A fresh item for each turn keeps values of one entry from leaking into the next when
        // that one omits a key.
        T item{};
        ReadValue(j[i], itemPath, item);
        items.push_back(std::move(item));
    }
    out = std::move(items);
}

// The visitor passed to Fields. It holds references to the caller's object and path, so it must
// not outlive the ReadRecord call that makes it.
struct Reader
{
    const Json& object;
    const std::string& path;

    template <class T> void operator()(const char* aKey, T& aField) const
    {
        const auto it = object.find(aKey);
        // An absent or null key keeps the member's default, which lets a document state just the
        // values it changes. Keys that no Fields function names are never looked up and so cause
        // no error.
        if (it == object.end() || it->is_null())
        {
            return;
        }
        // At the top level the path is the bare key, such as "version"; further down it grows to
        // "game_config.adConfig".
        ReadValue(*it, path.empty() ? std::string(aKey) : path + "." + aKey, aField);
    }
};

template <class T> void ReadRecord(const Json& j, const std::string& path, T& out)
{
    if (!j.is_object())
    {
        Fail(path.empty() ? "document" : path, "expected an object");
    }
    Reader reader{j, path};
    Fields(out, reader);
}
} // namespace

RemoteConfigMapResult MapRemoteConfigDocument(std::string_view aText)
{
    RemoteConfigMapResult result;
    try
    {
        const Json j = Json::parse(aText.begin(), aText.end());
        if (j.is_object())
        {
            // Reader would treat this null as absent and go on with the defaults, so it is refused
            // here under its own name.
            const auto gc = j.find("game_config");
            if (gc != j.end() && gc->is_null())
            {
                result.error = "game_config: null";
                return result;
            }
        }
        TolvarenRemoteJSONConfig doc;
        ReadRecord(j, "", doc);
        // Tested after mapping, so it catches both a list sent as [] and a default list that is
        // empty because the key was absent.
        if (doc.game_config.Levels.empty())
        {
            result.error = "game_config.Levels: empty list";
            return result;
        }
        // Set once every check has passed, so a failure part of the way through leaves no
        // half-filled document in the result.
        result.document = std::move(doc);
    }
    catch (const Json::exception& e)
    {
        result.error = std::string("not JSON: ") + e.what();
    }
    catch (const MapError& e)
    {
        result.error = e.what();
    }
    return result;
}
