// A finite-state machine built from a preset: one child object per state (made from the state's
// template), allowed transitions as (from, to) index pairs, the current state's Execute every frame.
//
// Indexes are positions in the state list. RemoveState shifts the later states down without renumbering
// the remaining transitions or the current index (as designed); every use of an index is bounds-checked,
// so a stale one is refused instead of reaching past the list.
#pragma once

#include <platform/core/Component.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/data/AssetRef.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Preset.h>
#include <platform/data/TemplateRef.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
class ComponentRegistry;
}

class ZilFsmPreset : public platform::Preset
{
public:
    struct StateItem
    {
        std::string name;
        platform::TemplateRef state; // the state's template object
        platform::Vector2 position{0.0f, 0.0f}; // for the editing tools only
        bool isDefault = false;
        void VisitFields(platform::FieldVisitor& aVisitor);
    };
    struct TransitionItem
    {
        int32_t fromStateIndex = 0;
        int32_t toStateIndex = 0;
        void VisitFields(platform::FieldVisitor& aVisitor);
    };
    enum class PropKind : int32_t
    {
        Bool = 0,
        Int = 1,
        Float = 2,
        Trigger = 3,
    };
    struct PropItem
    {
        std::string name;
        PropKind kind = PropKind::Bool;
        bool boolValue = false;
        int32_t intValue = 0;
        float floatValue = 0.0f;
        void VisitFields(platform::FieldVisitor& aVisitor);
    };

    std::vector<StateItem> states;
    std::vector<TransitionItem> transitions;
    std::vector<PropItem> properties;

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class ZilFsmState : public platform::Component
{
public:
    virtual void Create(platform::GameObject& aAgentObject) { (void)aAgentObject; }
    virtual void Enter() {}
    virtual void Execute() {}
    virtual void Exit() {}
};

class ZilFsmAgent : public platform::Component
{
public:
    struct Pair
    {
        int32_t from = 0;
        int32_t to = 0;
        bool operator==(const Pair&) const = default;
    };

    platform::AssetRef<ZilFsmPreset> finiteStateMachinePreset;
    bool debugLog = false;

    int32_t DefaultStateIndex() const { return _defaultStateIndex; }
    int32_t CurrentStateIndex() const { return _currentStateIndex; }
    ZilFsmState* CurrentState() const { return _currentState.Get(); }
    const std::vector<platform::Ref<ZilFsmState>>& States() const { return _states; }
    const std::vector<Pair>& Transitions() const { return _transitions; }

    void AddState(ZilFsmState& aState, bool aIsDefault);
    void RemoveState(ZilFsmState& aState);
    bool Contains(const ZilFsmState& aState) const;
    void AddTransition(int32_t aFromStateIndex, int32_t aToStateIndex);
    void RemoveTransition(int32_t aFromStateIndex, int32_t aToStateIndex);
    bool ContainsTransition(int32_t aFromStateIndex, int32_t aToStateIndex) const;
    bool PerformState(int32_t aToStateIndex, bool aForce);
    void Clear();

    void Awake() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    ZilFsmState* StateAt(int32_t aIndex) const;
    std::string StateName(int32_t aIndex) const;

    int32_t _currentStateIndex = -1;
    int32_t _defaultStateIndex = -1;
    std::vector<platform::Ref<ZilFsmState>> _states;
    platform::Ref<ZilFsmState> _currentState;
    std::vector<Pair> _transitions;
};

void RegisterFsmTypes(platform::ComponentRegistry& aRegistry);
