/*
 * Builds a state machine from a preset and runs its current state. Awake creates a child object
 * for each usable state item, hands it to AddState and then copies the transitions; Update
 * executes the current state each frame. PerformState is the way to switch: it checks the target
 * and the transition, leaves the old state and enters the new one. The current state is held both
 * as an index, used to look up transitions, and as a reference, used for the calls, so the two
 * must be changed together.
 */
#include "framework/ZilFsm.h"

#include "framework/A.h"

#include <platform/core/GameObject.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/Instantiate.h>

#include <algorithm>

namespace
{
// Gives the visitor a text for each kind; a new PropKind value needs its own entry here.
const platform::EnumEntry<ZilFsmPreset::PropKind> kPropKindNames[] = {
    {"Bool", ZilFsmPreset::PropKind::Bool},
    {"Int", ZilFsmPreset::PropKind::Int},
    {"Float", ZilFsmPreset::PropKind::Float},
    {"Trigger", ZilFsmPreset::PropKind::Trigger},
};
} // namespace

// The strings are the keys the visitor sees. They are separate from the member names, so a member
// can be renamed without changing its key.
void ZilFsmPreset::StateItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("name", name);
    aVisitor.Field("state", state);
    aVisitor.Field("position", position);
    aVisitor.Field("isDefault", isDefault);
}

void ZilFsmPreset::TransitionItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("fromStateIndex", fromStateIndex);
    aVisitor.Field("toStateIndex", toStateIndex);
}

void ZilFsmPreset::PropItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("name", name);
    aVisitor.Field("kind", kind, kPropKindNames);
    aVisitor.Field("boolValue", boolValue);
    aVisitor.Field("intValue", intValue);
    aVisitor.Field("floatValue", floatValue);
}

void ZilFsmPreset::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("states", states);
    aVisitor.Field("transitions", transitions);
    aVisitor.Field("properties", properties);
}

// Only the settings are visited; the states, transitions and indexes are runtime data that Awake
// fills in.
void ZilFsmAgent::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("finiteStateMachinePreset", finiteStateMachinePreset);
    aVisitor.Field("debugLog", debugLog);
}

void ZilFsmAgent::Awake()
{
    _currentStateIndex = -1;
    ZilFsmPreset* preset = finiteStateMachinePreset.Get();
    if (preset == nullptr)
    {
        A::Warning("ZilFsmAgent `" + gameObject().name() + "` have no FSM preset.");
        return;
    }
    for (size_t i = 0; i < preset->states.size(); ++i)
    {
        // The first item marked as default decides the index.
        if (preset->states[i].isDefault)
        {
            _defaultStateIndex = static_cast<int32_t>(i);
            break;
        }
    }
    // When no item is the default this is -1, and Update runs nothing until PerformState selects a
    // state.
    _currentStateIndex = _defaultStateIndex;

    for (const ZilFsmPreset::StateItem& item : preset->states)
    {
        // The condition passed is the failing case, and the test that follows skips the item on
        // its own.
        A::Assert(!item.state, "ZilFsmAgent: preset `" + preset->Path() + "` state `" + item.name + "` has no template");
        if (!item.state)
        {
            continue;
        }
        platform::GameObject* instance = platform::Instantiate(item.state, &transform());
        if (instance == nullptr)
        {
            continue;
        }
        instance->SetName(item.name);
        ZilFsmState* state = instance->GetComponent<ZilFsmState>();
        A::Assert(state == nullptr, "ZilFsmAgent: `" + instance->name() + "` has no ZilFsmState");
        if (state == nullptr)
        {
            continue;
        }
        // The order matters: Create gives the state its agent before any Enter, and the object is
        // switched off before AddState, which switches the default state on again.
        state->Create(gameObject());
        instance->SetActive(false);
        AddState(*state, item.isDefault);
    }
    // The default state's Enter has already run inside AddState by now, so it ran before these
    // transitions were added.
    for (const ZilFsmPreset::TransitionItem& t : preset->transitions)
    {
        AddTransition(t.fromStateIndex, t.toStateIndex);
    }
}

void ZilFsmAgent::Update()
{
    if (_currentStateIndex >= 0)
    {
        // The reference can be empty while the index is still set, for example after the state's
        // object was destroyed.
        if (ZilFsmState* state = _currentState.Get())
        {
            state->Execute();
        }
    }
}

// Gives null for an index outside the list as well as for a state that no longer exists, so
// callers need one test for both.
ZilFsmState* ZilFsmAgent::StateAt(int32_t aIndex) const
{
    if (aIndex < 0 || aIndex >= static_cast<int32_t>(_states.size()))
    {
        return nullptr;
    }
    return _states[static_cast<size_t>(aIndex)].Get();
}

std::string ZilFsmAgent::StateName(int32_t aIndex) const
{
    const ZilFsmState* state = StateAt(aIndex);
    return state ? state->gameObject().name() : std::string("<none>");
}

bool ZilFsmAgent::Contains(const ZilFsmState& aState) const
{
    return std::any_of(_states.begin(), _states.end(), [&](const auto& s) { return s.Get() == &aState; });
}

void ZilFsmAgent::AddState(ZilFsmState& aState, bool aIsDefault)
{
    // A state is refused the second time whether or not debugLog is set; the flag only controls
    // the warning.
    if (Contains(aState))
    {
        if (debugLog)
        {
            A::Warning("Can't to add state `" + aState.gameObject().name() + "` because it is already exists!");
        }
        return;
    }
    _states.emplace_back(&aState);
    if (aIsDefault)
    {
        // The new state was appended, so its index is the last position. Index, reference and
        // active object are all in place before Enter, which may rely on them.
        _currentStateIndex = static_cast<int32_t>(_states.size()) - 1;
        _currentState = platform::Ref<ZilFsmState>(&aState);
        aState.gameObject().SetActive(true);
        aState.Enter();
    }
}

void ZilFsmAgent::RemoveState(ZilFsmState& aState)
{
    const auto it = std::find_if(_states.begin(), _states.end(), [&](const auto& s) { return s.Get() == &aState; });
    if (it == _states.end())
    {
        return;
    }
    // Taken before the erase, because the transitions below are compared with the old position.
    const int32_t index = static_cast<int32_t>(it - _states.begin());
    platform::Object::Destroy(&aState.gameObject());
    _states.erase(it);
    // Runs backwards so that erasing an entry does not move those still to be checked. Removing
    // state 1 from (0,1), (1,2), (0,2) leaves (0,2) with its numbers unchanged.
    for (size_t i = _transitions.size(); i-- > 0;)
    {
        if (_transitions[i].from == index || _transitions[i].to == index)
        {
            _transitions.erase(_transitions.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void ZilFsmAgent::AddTransition(int32_t aFromStateIndex, int32_t aToStateIndex)
{
    if (debugLog && ContainsTransition(aFromStateIndex, aToStateIndex))
    {
        A::Warning("Transition from `" + StateName(aFromStateIndex) + "` to `" + StateName(aToStateIndex) +
                   " already exists!");
    }
    // A duplicate is stored even after the warning. RemoveTransition takes out one copy at a time,
    // so the transition stays allowed until the last copy is gone.
    _transitions.push_back({aFromStateIndex, aToStateIndex});
}

void ZilFsmAgent::RemoveTransition(int32_t aFromStateIndex, int32_t aToStateIndex)
{
    const auto it = std::find(_transitions.begin(), _transitions.end(), Pair{aFromStateIndex, aToStateIndex});
    if (it != _transitions.end())
    {
        _transitions.erase(it);
    }
}

bool ZilFsmAgent::ContainsTransition(int32_t aFromStateIndex, int32_t aToStateIndex) const
{
    return std::find(_transitions.begin(), _transitions.end(), Pair{aFromStateIndex, aToStateIndex}) !=
           _transitions.end();
}

bool ZilFsmAgent::PerformState(int32_t aToStateIndex, bool aForce)
{
    ZilFsmState* target = StateAt(aToStateIndex);
    // Forcing skips the transition check but not the target check, so a bad index is refused
    // either way. The target may be the current state, which then exits and enters again.
    if (target != nullptr && (ContainsTransition(_currentStateIndex, aToStateIndex) || aForce))
    {
        if (ZilFsmState* current = _currentState.Get())
        {
            current->Exit();
            current->gameObject().SetActive(false);
        }
        // Updated before Enter, so a PerformState call made from Enter starts from the new state.
        _currentStateIndex = aToStateIndex;
        _currentState = platform::Ref<ZilFsmState>(target);
        target->gameObject().SetActive(true);
        target->Enter();
        return true;
    }
    if (debugLog)
    {
        A::Warning("Can't find transition from `" + StateName(_currentStateIndex) + "` to `" +
                   StateName(aToStateIndex) + "` state!");
    }
    return false;
}

void ZilFsmAgent::Clear()
{
    // The current state is dropped first, without calling its Exit, so Update has nothing to
    // execute from here on. The objects are destroyed while the list still refers to them, and the
    // preset and default index are kept.
    _currentState = {};
    _currentStateIndex = -1;
    for (const auto& state : _states)
    {
        if (ZilFsmState* s = state.Get())
        {
            platform::Object::Destroy(&s->gameObject());
        }
    }
    _states.clear();
    _transitions.clear();
}

void RegisterFsmTypes(platform::ComponentRegistry& aRegistry)
{
    // The strings are the names the types are registered under. ZilFsmState and the classes
    // derived from it are not registered by this function.
    aRegistry.Register<ZilFsmAgent>("ZilFsmAgent");
    aRegistry.RegisterPreset<ZilFsmPreset>("ZilFsmPreset");
}
