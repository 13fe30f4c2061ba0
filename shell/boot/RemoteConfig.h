// RemoteConfig: the boot scene's table of named configuration values and A/B tests with per-test
// decisions (Decision components) and local debug overrides.
//
// In this game the table is dormant: the live remote configuration is FlintboxConfig (GameConfig.h), nothing
// raises EventConfigUpdate and nothing reads the table; the boot object only subscribes to the event. The
// component must still be in the boot scene, because the boot takes Current().
//
// Lookups take the test's identifier as text (an enumeration with a name table passes through its name).
// GetConfigItem: the first item of that name; none: the error "Can't find `<id>` test! (-1)" and an empty
// item. GetDecision: the decision whose key is the debug override (SetDebugKey) or else the item's
// defaultValue; a key with no decision warns and falls back to the defaultValue's decision. Every line has
// the sender "[RemoteConfig]". Current() is set when the component is created and cleared on destroy only
// when it is itself. Main thread only.
#pragma once

#include <framework/ZilMembers.h>
#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A test's decision; DecisionA and DecisionB are the two test decisions of the table.
class Decision : public platform::Behaviour
{
public:
    virtual void Execute() {}
};

class DecisionA : public Decision
{
public:
    void Execute() override;
};

class DecisionB : public Decision
{
public:
    void Execute() override;
};

struct DecisionItem
{
    std::string key;
    platform::Ref<::Decision> decision;

    void VisitFields(platform::FieldVisitor& aVisitor);
};

struct ConfigItem
{
    enum class Kind
    {
        ABTest = 0,
        Config = 1,
    };

    Kind kind = Kind::ABTest;
    std::string name;
    std::string defaultValue;
    std::string comment;
    bool isEditComment = false;
    bool isOpened = false;
    std::vector<DecisionItem> decisions;

    void VisitFields(platform::FieldVisitor& aVisitor);
};

class RemoteConfig : public platform::Behaviour
{
public:
    using RemoteConfigDelegate = platform::Event<>;

    std::vector<ConfigItem> configs;
    RemoteConfigDelegate EventConfigUpdate;

    // Asserts "Not initialized yet!" when there is none.
    static RemoteConfig* Current();
    static bool IsInitialized() { return _current != nullptr; }

    static ConfigItem GetConfigItem(std::string_view aConfigId);
    static std::string GetConfig(std::string_view aConfigId);
    static std::string GetKey(std::string_view aConfigId);
    // Splits GetConfig's value at aSeparator into aResult when the piece count equals its length;
    // otherwise warns and leaves aResult unchanged.
    static void GetConfig(std::string_view aConfigId, char aSeparator, std::vector<std::string>& aResult);
    // The value as a decimal integer, -1 when it does not read as one.
    static int GetConfigAsInt(std::string_view aConfigId);
    static void GetConfigAsInt(std::string_view aConfigId, char aSeparator, std::vector<int>& aResult);
    static std::vector<std::string> GetKeys(std::string_view aConfigId);
    static ::Decision* GetDecision(std::string_view aConfigId);
    static void SetDebugKey(std::string_view aConfigId, std::string_view aValue);
    static void OnConfigUpdate(std::function<void()> aCallback);

    // Enumeration identifiers go by their name.
    template <ZilNamedEnum E> static std::string GetConfig(E aId) { return GetConfig(ZilEnumToText(aId)); }
    template <ZilNamedEnum E> static ::Decision* GetDecision(E aId) { return GetDecision(ZilEnumToText(aId)); }
    template <ZilNamedEnum E> static void SetDebugKey(E aId, std::string_view aValue)
    {
        SetDebugKey(ZilEnumToText(aId), aValue);
    }

    void RemoteConfigUpdatedHandler();

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;


private:
    static std::map<std::string, std::string, std::less<>>& DebugKeys();
    static const std::string* DebugKey(std::string_view aConfigId);

    static inline RemoteConfig* _current = nullptr;
    std::function<void()> _configUpdateCallback;
};
