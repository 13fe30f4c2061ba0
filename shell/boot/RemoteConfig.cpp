/*
 * Looks up configuration values and A/B test decisions by id in a list of items held by the
 * current component. Debug overrides are kept apart from that list and win over an item's default
 * value when a value or a decision is asked for. The integer and list readers build on the plain
 * text lookup and leave the caller's values in place when the text does not fit. A configuration
 * update first raises the event, then runs a callback that serves once.
 */
#include "shell/boot/RemoteConfig.h"

#include <framework/A.h>
#include <framework/ZilValueText.h>
#include <platform/core/EngineState.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>

namespace
{
constexpr const char* kSender = "[RemoteConfig]";

constexpr platform::EnumEntry<ConfigItem::Kind> kKindNames[] = {{"ABTest", ConfigItem::Kind::ABTest},
                                                                {"Config", ConfigItem::Kind::Config}};

const char* KindName(ConfigItem::Kind aKind)
{
    return aKind == ConfigItem::Kind::Config ? "Config" : "ABTest";
}

// Empty pieces are kept: "a,,b" gives three pieces and an empty text gives one empty piece. The
// list readers compare this count with the size they expect.
std::vector<std::string> Split(const std::string& aText, char aSeparator)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : aText)
    {
        if (c == aSeparator)
        {
            pieces.push_back(piece);
            piece.clear();
        }
        else
        {
            piece += c;
        }
    }
    pieces.push_back(piece);
    return pieces;
}
} // namespace

void DecisionA::Execute()
{
    A::Log("Test decision A.");
}

void DecisionB::Execute()
{
    A::Log("Test decision B.");
}

void DecisionItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("key", key);
    aVisitor.Field("decision", decision);
}

void ConfigItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("kind", kind, kKindNames);
    aVisitor.Field("name", name);
    aVisitor.Field("defaultValue", defaultValue);
    aVisitor.Field("comment", comment);
    aVisitor.Field("isEditComment", isEditComment);
    aVisitor.Field("isOpened", isOpened);
    aVisitor.Field("decisions", decisions);
}

RemoteConfig* RemoteConfig::Current()
{
    A::Assert(_current == nullptr, "Not initialized yet!", kSender);
    return _current;
}

namespace
{
// Overrides set in this run of the engine.
struct DebugOverrides
{
    std::map<std::string, std::string, std::less<>> keys;
};
} // namespace

// Held by the engine and not by the component, so an override can be set while no RemoteConfig
// exists and outlives the one that does.
std::map<std::string, std::string, std::less<>>& RemoteConfig::DebugKeys()
{
    return platform::EngineState<DebugOverrides>().keys;
}

// Null means no override, which is different from an override set to an empty text. The pointer
// leads into the map, so a later SetDebugKey for the same id changes the text behind it.
const std::string* RemoteConfig::DebugKey(std::string_view aConfigId)
{
    const auto& keys = DebugKeys();
    const auto it = keys.find(aConfigId);
    return it == keys.end() ? nullptr : &it->second;
}

// Returns a copy of the first item with that name, so a later duplicate is not reached. Without a
// component the result is a default item and nothing is logged; an unknown id gives the same
// default item with an error.
ConfigItem RemoteConfig::GetConfigItem(std::string_view aConfigId)
{
    if (!_current)
    {
        return {};
    }
    for (const ConfigItem& item : _current->configs)
    {
        if (item.name == aConfigId)
        {
            return item;
        }
    }
    A::Error("Can't find `" + std::string(aConfigId) + "` test! (-1)", kSender);
    return {};
}

// An item of the wrong kind only brings a warning; its value is still returned. The override is
// consulted after the lookup, so it wins even for an id missing from the list.
std::string RemoteConfig::GetConfig(std::string_view aConfigId)
{
    const ConfigItem item = GetConfigItem(aConfigId);
    if (item.kind != ConfigItem::Kind::Config)
    {
        A::Warning("Requesting `" + std::string(aConfigId) + "` as config value but it's a `" + KindName(item.kind) +
                       "` value.",
                   kSender);
    }
    const std::string* debug = DebugKey(aConfigId);
    return debug ? *debug : item.defaultValue;
}

// Differs from GetConfig in accepting either kind without a warning. With an override set, the
// list is not searched, so an unknown id logs no error.
std::string RemoteConfig::GetKey(std::string_view aConfigId)
{
    const std::string* debug = DebugKey(aConfigId);
    return debug ? *debug : GetConfigItem(aConfigId).defaultValue;
}

// The size of aResult on entry is the expected count. With three entries, "1,2,3" split at commas
// replaces them all, while "1,2" logs a warning and leaves them untouched.
void RemoteConfig::GetConfig(std::string_view aConfigId, char aSeparator, std::vector<std::string>& aResult)
{
    const std::string value = GetConfig(aConfigId);
    std::vector<std::string> pieces = Split(value, aSeparator);
    if (pieces.size() != aResult.size())
    {
        A::Warning("Length of config values is not equals to server version! (value=" + value + ")", kSender);
        return;
    }
    aResult = std::move(pieces);
}

// Text that does not parse gives -1, so a caller cannot tell it from a configured -1.
int RemoteConfig::GetConfigAsInt(std::string_view aConfigId)
{
    return ZilValueText::ParseInt(GetConfig(aConfigId)).value_or(-1);
}

void RemoteConfig::GetConfigAsInt(std::string_view aConfigId, char aSeparator, std::vector<int>& aResult)
{
    const std::string value = GetConfig(aConfigId);
    const std::vector<std::string> pieces = Split(value, aSeparator);
    if (pieces.size() != aResult.size())
    {
        A::Warning("Length of config values is not equals to server version! (value=" + value + ")", kSender);
        return;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        // A piece that does not parse keeps the caller's value at its place: {7, 8, 9} read from
        // "1,x,3" becomes {1, 8, 3}.
        if (const auto parsed = ZilValueText::ParseInt(pieces[i]))
        {
            aResult[i] = *parsed;
        }
    }
}

std::vector<std::string> RemoteConfig::GetKeys(std::string_view aConfigId)
{
    std::vector<std::string> keys;
    if (!_current)
    {
        return keys;
    }
    for (const DecisionItem& decision : GetConfigItem(aConfigId).decisions)
    {
        keys.push_back(decision.key);
    }
    return keys;
}

::Decision* RemoteConfig::GetDecision(std::string_view aConfigId)
{
    if (!_current)
    {
        return nullptr;
    }
    const ConfigItem item = GetConfigItem(aConfigId);
    if (item.kind != ConfigItem::Kind::ABTest)
    {
        A::Warning("Requesting `" + std::string(aConfigId) + "` as ABTest value but it's a `" + KindName(item.kind) +
                       "` value.",
                   kSender);
        return nullptr;
    }
    const std::string* debug = DebugKey(aConfigId);
    std::string key = debug ? *debug : item.defaultValue;
    A::Verbose("Select decision `" + key + (debug ? "` by debug key." : "`."), kSender);
    for (const DecisionItem& decision : item.decisions)
    {
        if (decision.key == key)
        {
            return decision.decision.Get();
        }
    }
    // Reached when the key in force names no decision. After a mistyped override the second pass
    // finds the item's default; without an override it searches for the same key again and ends in
    // null.
    A::Warning("Can't find `" + key + "` decision! Try to select default decision.", kSender);
    key = item.defaultValue;
    for (const DecisionItem& decision : item.decisions)
    {
        if (decision.key == key)
        {
            A::Verbose("Selected default `" + key + "` decision.", kSender);
            return decision.decision.Get();
        }
    }
    return nullptr;
}

void RemoteConfig::SetDebugKey(std::string_view aConfigId, std::string_view aValue)
{
    DebugKeys()[std::string(aConfigId)] = std::string(aValue);
    A::Verbose("Set debug key `" + std::string(aValue) + "` for `" + std::string(aConfigId) + "` test.", kSender);
}

// There is room for one callback: a second call before the update replaces the first, and without
// a component the callback is dropped.
void RemoteConfig::OnConfigUpdate(std::function<void()> aCallback)
{
    if (_current)
    {
        _current->_configUpdateCallback = std::move(aCallback);
    }
}

void RemoteConfig::RemoteConfigUpdatedHandler()
{
    A::Verbose("Got configuration from GA.", kSender);
    EventConfigUpdate.Raise();
    // Moved out and cleared before the call, so it runs once and may itself register a new
    // callback for the next update.
    std::function<void()> callback = std::move(_configUpdateCallback);
    _configUpdateCallback = nullptr;
    if (callback)
    {
        callback();
    }
}

void RemoteConfig::Awake()
{
    _current = this;
    A::Verbose("Initialized.", kSender);
}

void RemoteConfig::OnDestroy()
{
    if (_current == this)
    {
        _current = nullptr;
    }
}

void RemoteConfig::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("configs", configs);
}

