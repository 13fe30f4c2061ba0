// Animator: plays states by name, each a clip with a length, a loop flag, sampled tracks and events.
//
// States come from data (the editor field "states"). Play(name) starts a state at a normalized time
// (0 by default, so playing the running state again restarts it); an unknown name logs a warning and
// changes nothing. The state's time advances by delta x speed x the state's own speed in the stage
// AfterUpdate (StageOrder::Animator, after the tweens), on scaled time, or unscaled time with
// updateMode UnscaledTime. A looping state wraps; a non-looping one stops at its end (isPlaying false,
// the pose stays on the last sample). Speed 0 holds the pose.
//
// Tracks sample an AnimationCurve at the state's time onto the animated object: local position, local
// scale, local Euler angles (per axis) and alpha (through a component implementing IAnimatedAlpha on the
// same object: UI groups, images and widgets do). Events call a named method on the animated object
// (GameObject::SendMessage with the event's argument) when the state's time reaches them: an event at
// the clip's length is the clip-end event, raised once per run of a non-looping state and at every wrap
// of a looping one. Events raise in time order after the pose of that advance is applied; an event
// handler may call Play (the rest of that advance's events are then dropped) or destroy the object.
//
// AddAnimatorModule(engine) must be called once per engine (the app and tests do), and
// RegisterAnimComponents(registry) makes "Animator" loadable.
#pragma once

#include "platform/core/AnimatedAlpha.h"
#include "platform/anim/AnimationCurve.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Engine.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform
{

class ComponentRegistry;

enum class AnimatedProperty
{
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Scale, // uniform
    RotationX,
    RotationY,
    RotationZ,
    Alpha,
};

struct AnimationTrack
{
    AnimatedProperty property = AnimatedProperty::Scale;
    AnimationCurve curve;
    void VisitFields(FieldVisitor& aVisitor);
};

struct AnimationEvent
{
    enum class ArgumentKind
    {
        None,
        Int,
        Float,
        String,
    };
    float time = 0.0f; // seconds into the clip
    std::string functionName;
    ArgumentKind argument = ArgumentKind::None;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
    void VisitFields(FieldVisitor& aVisitor);
};

struct AnimatorState
{
    std::string name;
    float length = 1.0f; // seconds
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
    void VisitFields(FieldVisitor& aVisitor);
};

enum class AnimatorUpdateMode
{
    Normal,
    UnscaledTime,
};

class Animator : public Behaviour
{
public:
    // ---- editor fields ----
    std::vector<AnimatorState> states;
    // Played when the animator first becomes active; empty plays nothing.
    std::string defaultState;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void Play(std::string_view aState, float aNormalizedTime = 0.0f);
    // Stops advancing; the pose stays. Play starts again.
    void Stop();
    float speed() const { return _speed; }
    void SetSpeed(float aSpeed) { _speed = aSpeed; }

    bool HasState(std::string_view aState) const;
    // Empty before the first Play.
    const std::string& currentState() const;
    bool IsInState(std::string_view aState) const;
    // True while a state runs (a non-looping state that reached its end has stopped).
    bool isPlaying() const { return _playing; }
    // Seconds into the current state, and that over its length (loops counted: 2.5 = middle of run 3).
    float stateTime() const { return _time; }
    float normalizedTime() const;

    // Advances by an unscaled or scaled delta as updateMode says; called by the module every frame.
    void Advance(float aScaledDelta, float aUnscaledDelta);
    // Writes the current state's pose at its current time.
    void Sample();

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& aVisitor) override;

private:
    const AnimatorState* Current() const;
    void RaiseEvents(const AnimatorState& aState, float aFrom, float aTo, bool aIncludeFrom);

    int _state = -1;
    float _time = 0.0f;
    float _speed = 1.0f;
    bool _playing = false;
    bool _fromStart = false;
    bool _defaultPlayed = false;
    unsigned _playCount = 0; // changes on every Play, so events can tell a handler switched states
};

// Advances every enabled animator of one engine.
class AnimatorModule final : public IEngineModule
{
public:
    ~AnimatorModule() override;
    void Attach(Engine& aEngine) override;
    void Add(Animator& aAnimator);
    void Remove(Animator& aAnimator);
    void Update();

private:
    Engine* _engine = nullptr;
    StageHookId _hook = 0;
    std::vector<Ref<Animator>> _animators;
    bool _updating = false;
};

AnimatorModule& AddAnimatorModule(Engine& aEngine);
void RegisterAnimComponents(ComponentRegistry& aRegistry);

} // namespace platform
