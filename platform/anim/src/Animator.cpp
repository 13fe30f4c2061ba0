/*
 * Runs named animation states: it moves a state's clock, writes the sampled pose to the object and
 * sends the events whose times were passed. Each frame AnimatorModule::Update calls Advance on the
 * enabled animators, and Advance updates the time, then calls Sample, then RaiseEvents. Play
 * selects a state and poses it at once, but leaves its events to the next Advance. Event handlers
 * may switch state or destroy the animator, so code that runs after a message first checks a Ref
 * to itself and _playCount.
 */
#include "platform/anim/Animator.h"

#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/FieldVisitor.h>

#include <algorithm>
#include <cmath>

namespace platform
{
namespace
{

// Names are paired with values explicitly, so reordering the enum leaves them intact; the axis
// arithmetic in Sample does depend on that order.
const EnumEntry<AnimatedProperty> kPropertyNames[] = {
    {"PositionX", AnimatedProperty::PositionX}, {"PositionY", AnimatedProperty::PositionY},
    {"PositionZ", AnimatedProperty::PositionZ}, {"ScaleX", AnimatedProperty::ScaleX},
    {"ScaleY", AnimatedProperty::ScaleY},       {"ScaleZ", AnimatedProperty::ScaleZ},
    {"Scale", AnimatedProperty::Scale},         {"RotationX", AnimatedProperty::RotationX},
    {"RotationY", AnimatedProperty::RotationY}, {"RotationZ", AnimatedProperty::RotationZ},
    {"Alpha", AnimatedProperty::Alpha},
};

const EnumEntry<AnimationEvent::ArgumentKind> kArgumentNames[] = {
    {"None", AnimationEvent::ArgumentKind::None},
    {"Int", AnimationEvent::ArgumentKind::Int},
    {"Float", AnimationEvent::ArgumentKind::Float},
    {"String", AnimationEvent::ArgumentKind::String},
};

const EnumEntry<AnimatorUpdateMode> kUpdateModeNames[] = {
    {"Normal", AnimatorUpdateMode::Normal},
    {"UnscaledTime", AnimatorUpdateMode::UnscaledTime},
};

// A huge delta on a short looping clip raises each event at most this many times per frame.
constexpr int kMaxWrapsPerAdvance = 64;

// currentState returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNoState;

} // namespace

void AnimationTrack::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("property", property, kPropertyNames);
    aVisitor.Field("curve", curve);
}

void AnimationEvent::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("time", time);
    aVisitor.Field("functionName", functionName);
    aVisitor.Field("argument", argument, kArgumentNames);
    aVisitor.Field("intParameter", intParameter);
    aVisitor.Field("floatParameter", floatParameter);
    aVisitor.Field("stringParameter", stringParameter);
}

void AnimatorState::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("name", name);
    aVisitor.Field("length", length);
    aVisitor.Field("loop", loop);
    aVisitor.Field("speed", speed);
    aVisitor.Field("tracks", tracks);
    aVisitor.Field("events", events);
}

void Animator::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("states", states);
    aVisitor.Field("defaultState", defaultState);
    aVisitor.Field("updateMode", updateMode, kUpdateModeNames);
    aVisitor.Field("speed", _speed);
}

const AnimatorState* Animator::Current() const
{
    // The index is checked because states is public and may shrink after Play. The pointer is good
    // only until the vector changes.
    return (_state >= 0 && _state < static_cast<int>(states.size())) ? &states[_state] : nullptr;
}

bool Animator::HasState(std::string_view aState) const
{
    return std::any_of(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == aState; });
}

const std::string& Animator::currentState() const
{
    const AnimatorState* s = Current();
    return s ? s->name : kNoState;
}

bool Animator::IsInState(std::string_view aState) const
{
    const AnimatorState* s = Current();
    return s != nullptr && s->name == aState;
}

float Animator::normalizedTime() const
{
    const AnimatorState* s = Current();
    if (s == nullptr)
        return 0.0f;
    // A state without a positive length counts as finished, which also avoids dividing by zero.
    return s->length > 0.0f ? _time / s->length : 1.0f;
}

void Animator::Play(std::string_view aState, float aNormalizedTime)
{
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        // With duplicate names the first state wins.
        if (states[i].name != aState)
            continue;
        _state = static_cast<int>(i);
        const float length = states[i].length > 0.0f ? states[i].length : 0.0f;
        // A looping state may start several runs in: 2.5 on a 2-second loop sets _time to 5. A
        // non-looping one is held between its start and its end.
        _time = std::clamp(aNormalizedTime, 0.0f, states[i].loop ? 1e9f : 1.0f) * length;
        _playing = true;
        // Makes the next Advance include events lying exactly on the start time, which its window
        // would otherwise leave out.
        _fromStart = true;
        // An explicit Play also uses up the default state, so a later OnEnable does not replace
        // it.
        _defaultPlayed = true;
        ++_playCount;
        Sample();
        return;
    }
    LogWarning(Path(), "Animator has no state '" + std::string(aState) + "'");
}

void Animator::Stop()
{
    _playing = false;
}

void Animator::Sample()
{
    const AnimatorState* s = Current();
    if (s == nullptr || s->tracks.empty())
        return;
    float t = _time;
    // _time keeps counting across loops so that normalizedTime can report runs; only the sampling
    // time is wrapped.
    if (s->loop && s->length > 0.0f)
        t = std::fmod(_time, s->length);
    Transform& tr = transform();
    // Tracks write into these copies, and only the parts some track touched are stored back, so
    // the rest of the transform stays as other code left it. Tracks apply in list order, so a
    // later one overrides an earlier one on the same axis.
    Vector3 position = tr.localPosition();
    Vector3 scale = tr.localScale();
    Vector3 euler(0.0f);
    bool moved = false, scaled = false, rotated = false;
    for (const AnimationTrack& track : s->tracks)
    {
        const float v = track.curve.Evaluate(t);
        switch (track.property)
        {
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY:
        case AnimatedProperty::PositionZ:
            // Relies on X, Y and Z being consecutive in the enum: PositionY gives index 1.
            position[static_cast<int>(track.property) - static_cast<int>(AnimatedProperty::PositionX)] = v;
            moved = true;
            break;
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY:
        case AnimatedProperty::ScaleZ:
            scale[static_cast<int>(track.property) - static_cast<int>(AnimatedProperty::ScaleX)] = v;
            scaled = true;
            break;
        case AnimatedProperty::Scale:
            scale = Vector3(v);
            scaled = true;
            break;
        case AnimatedProperty::RotationX:
        case AnimatedProperty::RotationY:
        case AnimatedProperty::RotationZ:
            // The current angles are read once, before the first rotation track, so axes without a
            // track keep their value and later tracks do not discard earlier ones.
            if (!rotated)
                euler = tr.localEulerAngles();
            euler[static_cast<int>(track.property) - static_cast<int>(AnimatedProperty::RotationX)] = v;
            rotated = true;
            break;
        case AnimatedProperty::Alpha:
            if (auto* alpha = gameObject().GetComponent<IAnimatedAlpha>())
                alpha->SetAnimatedAlpha(v);
            break;
        }
    }
    if (moved)
        tr.SetLocalPosition(position);
    if (scaled)
        tr.SetLocalScale(scale);
    if (rotated)
        tr.SetLocalEulerAngles(euler);
}

// Sends the events in the window from aFrom to aTo. The end is included and the start normally is
// not, so an event on the border of two frames is raised by the earlier one only.
void Animator::RaiseEvents(const AnimatorState& aState, float aFrom, float aTo, bool aIncludeFrom)
{
    const Ref<Animator> self(this);
    const unsigned playCount = _playCount;
    const std::size_t count = aState.events.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const AnimationEvent& e = aState.events[i];
        const bool inside = (aIncludeFrom ? e.time >= aFrom : e.time > aFrom) && e.time <= aTo;
        if (!inside)
            continue;
        MessageArg arg;
        switch (e.argument)
        {
        case AnimationEvent::ArgumentKind::Int:
            arg = e.intParameter;
            break;
        case AnimationEvent::ArgumentKind::Float:
            arg = e.floatParameter;
            break;
        case AnimationEvent::ArgumentKind::String:
            arg = e.stringParameter;
            break;
        case AnimationEvent::ArgumentKind::None:
            break;
        }
        // A copy, so the name survives a handler that destroys this animator and its states.
        const std::string name = e.functionName;
        if (gameObject().SendMessage(name, arg) == 0)
        {
            // Path() belongs to this object, so it must still exist before the warning is built.
            if (!self)
                return;
            LogWarning(Path(), "AnimationEvent '" + name + "' of state '" + aState.name + "' has no receiver");
        }
        // A changed count means a handler called Play, even for the same state, so the remaining
        // events belong to a run that is over.
        if (!self || _playCount != playCount)
            return;
    }
}

void Animator::Advance(float aScaledDelta, float aUnscaledDelta)
{
    const AnimatorState* s = Current();
    if (!_playing || s == nullptr)
        return;
    float delta = (updateMode == AnimatorUpdateMode::UnscaledTime ? aUnscaledDelta : aScaledDelta) * _speed * s->speed;
    // Zero, negative and NaN deltas all hold the pose. The first advance after Play still goes on
    // with a zero delta, so events at the start time are raised even at speed 0.
    if (!(delta > 0.0f))
    {
        delta = 0.0f;
        if (!_fromStart)
            return;
    }
    const bool includeFrom = _fromStart;
    _fromStart = false;
    const float length = s->length > 0.0f ? s->length : 0.0f;
    const float from = _time;
    float to = from + delta;
    const int state = _state;
    // A loop without a positive length is treated as a single run, because the wrapping below
    // divides by the length.
    if (!s->loop || length <= 0.0f)
    {
        if (to >= length)
        {
            // Stopping exactly at the length keeps an end event inside the window: from 0.9 with a
            // delta of 0.3 and length 1, the window ends at 1.
            to = length;
            // Cleared before the events are raised, so a handler that calls Play at the clip's end
            // leaves the animator running.
            _playing = false;
        }
        _time = to;
        Sample();
        RaiseEvents(states[state], from, to, includeFrom);
        return;
    }
    // Time and pose are final before any event goes out; a handler's Play can then set its own
    // time without being overwritten.
    _time = to;
    Sample();
    const Ref<Animator> self(this);
    const unsigned playCount = _playCount;
    float segmentFrom = from;
    bool include = includeFrom;
    // Splits the advance at each wrap and raises events in clip time. With length 1, going from
    // 0.8 to 2.3 gives the windows 0.8 to 1, 0 to 1 and 0 to 0.3. Reaching the cap drops events
    // but not time, since _time has already moved.
    for (int wraps = 0; wraps < kMaxWrapsPerAdvance; ++wraps)
    {
        const float loopStart = std::floor(segmentFrom / length) * length;
        const float segmentTo = std::min(to, loopStart + length);
        RaiseEvents(states[state], segmentFrom - loopStart, segmentTo - loopStart, include);
        if (!self || _playCount != playCount || segmentTo >= to)
            return;
        include = false;
        segmentFrom = segmentTo;
    }
}

void Animator::OnEnable()
{
    if (auto* module = gameObject().engine().GetModule<AnimatorModule>())
        module->Add(*this);
    else
        LogError(Path(), "Animator needs AddAnimatorModule on its engine; it will not play");
    // Only the first activation plays the default; enabling again carries on with the state and
    // time left by the disable.
    if (!_defaultPlayed && !defaultState.empty())
        Play(defaultState);
}

void Animator::OnDisable()
{
    if (auto* module = gameObject().engine().GetModule<AnimatorModule>())
        module->Remove(*this);
}

// ---- module ----

AnimatorModule::~AnimatorModule() = default;

void AnimatorModule::Attach(Engine& aEngine)
{
    _engine = &aEngine;
    _hook = aEngine.AddStageHook(EngineStage::AfterUpdate, StageOrder::Animator, [this] { Update(); });
}

void AnimatorModule::Add(Animator& aAnimator)
{
    // A second entry would advance the same animator twice per frame.
    for (const Ref<Animator>& a : _animators)
        if (a.Get() == &aAnimator)
            return;
    _animators.emplace_back(aAnimator);
}

void AnimatorModule::Remove(Animator& aAnimator)
{
    for (Ref<Animator>& a : _animators)
    {
        if (a.Raw() == &aAnimator)
            a = nullptr;
    }
}

void AnimatorModule::Update()
{
    const float scaled = _engine->deltaTime();
    const float unscaled = _engine->unscaledDeltaTime();
    _updating = true;
    // Animators added by handlers during this pass wait for the next frame. Indexing stays valid
    // if the vector reallocates.
    const std::size_t count = _animators.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (Animator* a = _animators[i].Get())
        {
            // Checked at its turn, since an earlier animator's event may have disabled this one.
            if (a->isActiveAndEnabled())
                a->Advance(scaled, unscaled);
        }
    }
    _updating = false;
    std::erase_if(_animators, [](const Ref<Animator>& a) { return !a; });
}

AnimatorModule& AddAnimatorModule(Engine& aEngine)
{
    // Repeated calls return the same module, so animators are not driven by two stage hooks.
    if (AnimatorModule* existing = aEngine.GetModule<AnimatorModule>())
        return *existing;
    return *aEngine.AddModule(std::make_unique<AnimatorModule>());
}

void RegisterAnimComponents(ComponentRegistry& aRegistry)
{
    aRegistry.Register<Animator>("Animator");
}

} // namespace platform
