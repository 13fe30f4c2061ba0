// Value tweens and sequences.
//
// A tween moves a value from where it stands when the tween starts (after its delay) to an end value
// over a duration, reading and writing the live value through a getter and a setter. Sequences place
// tweens and callbacks on one time line (Append, Join, Insert) and run them as one tween.
//
// Threading: main thread only. Every callback runs inside TweenManager::Update or ::FixedUpdate.
//
// Frame order: the engine calls TweenManager::Update once per frame after the Update hooks (normal
// tweens, each advancing by the scaled delta, or the unscaled one when SetUpdate(true) asked for
// independence from the time scale, so such tweens run at time scale 0) and FixedUpdate once per
// physics step (tweens set to UpdateType::Fixed). Within one sweep tweens advance in creation order.
// A tween created during a sweep first advances in the next sweep; one created outside a sweep advances
// in the next sweep with that sweep's full delta.
//
// Callback order within one advance: OnStart (once, when the delay is over and the start value has
// been read), the value is written, OnStepComplete per finished loop, OnUpdate, then OnComplete when the
// last loop ends; the tween is gone (its handle reads inactive) after OnComplete returns. OnKill runs
// last whenever a tween ends, completed or killed. Callbacks may create, kill or complete any tween,
// including their own.
//
// Targets: a tween made by a shortcut (TweenShortcuts.h) has the tweened object as its target; kill
// every tween of a target with Tweens::Kill(target). A setter that reports its target gone (returns
// false) ends the tween silently: no completion, no further callbacks but OnKill.
//
// Memory: handles are two integers; tween state lives in pools that grow when tweens are created, so
// a frame that creates no tween allocates nothing.
#pragma once

#include "platform/core/InlineFunction.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace platform
{

// Tween callbacks keep their captures in place (see InlineFunction): a tween restarted every few frames
// costs no heap allocation.
using TweenCallback = InlineFunction<void()>;

class TweenManager;

enum class LoopType
{
    Restart, // every loop runs from the start value to the end value
    Yoyo,    // odd loops run backwards, so two loops come back to the start value
};

enum class UpdateType
{
    Normal, // once per frame, after the Update hooks
    Fixed,  // once per physics step, with the fixed step as delta
};

// Handle to a tween or a sequence. Cheap to copy; reads inactive once the tween has ended. Setters
// return the handle for chaining and do nothing on an inactive handle. Settings change a tween only
// before it starts, except Pause/Play/Kill/Complete and the callbacks.
class Tween
{
public:
    Tween() = default;

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsSequence() const;

    Tween& SetEase(Ease aEase);
    Tween& SetEase(Ease aEase, float aOvershoot, float aPeriod = 0.0f);
    Tween& SetDelay(float aSeconds);
    // aLoops: the number of runs, -1 for endless; 0 counts as 1.
    Tween& SetLoops(int aLoops, LoopType aLoopType = LoopType::Restart);
    // aIndependent: run on unscaled time (also at time scale 0).
    Tween& SetUpdate(bool aIndependent);
    Tween& SetUpdate(UpdateType aType, bool aIndependent = false);
    // Any address; kills by target compare it. Null clears the target.
    Tween& SetTarget(const void* aTarget);
    // A scene object is held by its handle: a later object at a freed object's address is never taken
    // for it by Kill or IsTweening.
    Tween& SetTarget(const Object* aTarget);
    Tween& SetTarget(std::nullptr_t) { return SetTarget(static_cast<const void*>(nullptr)); }
    // When false, a completed tween stays (inactive for updates) until killed; it can be restarted.
    Tween& SetAutoKill(bool aAutoKill);

    Tween& OnStart(TweenCallback aCallback);
    Tween& OnUpdate(TweenCallback aCallback);
    Tween& OnStepComplete(TweenCallback aCallback);
    Tween& OnComplete(TweenCallback aCallback);
    Tween& OnKill(TweenCallback aCallback);

    Tween& Pause();
    Tween& Play();
    // Back to the start (delay included) and playing; works on a completed tween kept by SetAutoKill.
    Tween& Restart();
    // Ends the tween now. aComplete: jump to the end value and run OnComplete first.
    void Kill(bool aComplete = false);
    // Jump to the end value and complete (endless loops: the end of the running loop).
    void Complete();

    // Sequence building; only on a sequence handle, before it starts. A tween put in a sequence is
    // driven by it from then on (its own update type and target are ignored).
    Tween& Append(Tween aTween);
    Tween& Join(Tween aTween); // at the start of the last appended or joined item
    Tween& Insert(float aAtSeconds, Tween aTween);
    Tween& AppendInterval(float aSeconds);
    Tween& PrependInterval(float aSeconds);
    Tween& AppendCallback(TweenCallback aCallback);
    Tween& InsertCallback(float aAtSeconds, TweenCallback aCallback);

    // Seconds of one loop (without delay), or with every loop (-1 for endless).
    float Duration(bool aIncludeLoops = false) const;
    // Seconds run since the delay ended, every loop included.
    float Elapsed() const;
    int CompletedLoops() const;
    const void* Target() const;

    bool operator==(const Tween&) const = default;

private:
    friend class TweenManager;
    Tween(TweenManager* aManager, std::uint32_t aSlot, std::uint32_t aGeneration)
        : _manager(aManager), _slot(aSlot), _generation(aGeneration)
    {
    }

    TweenManager* _manager = nullptr;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

// The value a tween carries; every tweened type is stored as up to four floats.
using TweenValue = Vector4;
// Both return false when the target is gone; the tween then ends silently (the getter runs once, when
// the tween starts, so a target destroyed during the delay is caught there).
using TweenSetter = InlineFunction<bool(const TweenValue&)>;
using TweenGetter = InlineFunction<bool(TweenValue&)>;

class TweenManager
{
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager the Tweens facade uses: the one installed by SetCurrent, else a process default.
    static TweenManager& Current();
    static void SetCurrent(TweenManager* aManager);

    // Advance normal tweens; aScaledDelta / aUnscaledDelta in seconds.
    void Update(float aScaledDelta, float aUnscaledDelta);
    // Advance physics-step tweens by one fixed step.
    void FixedUpdate(float aFixedDelta);

    Tween Create(TweenGetter aGetter, TweenSetter aSetter, const TweenValue& aEnd, float aDuration);
    Tween CreateSequence();

    // Kill every top-level tween with this target; returns how many. An object matches by its handle.
    int Kill(const void* aTarget, bool aComplete = false);
    int Kill(const Object* aTarget, bool aComplete = false);
    int Kill(std::nullptr_t, bool = false) { return 0; } // no target names no tween
    int KillAll(bool aComplete = false);
    bool IsTweening(const void* aTarget) const;
    bool IsTweening(const Object* aTarget) const;
    bool IsTweening(std::nullptr_t) const { return false; }
    // Tweens alive (running, waiting, paused or in a sequence).
    int ActiveCount() const;
    // Grow the pools so that aCount tweens exist without allocating.
    void Reserve(int aCount);

private:
    friend class Tween;
    struct State;
    struct Callbacks;
    struct Impl;
    // A top-level tween whose target is aAddress; with aHandle, one whose target is that object.
    int KillWhere(const void* aAddress, const ObjectHandle* aHandle, bool aComplete);
    bool TweeningWhere(const void* aAddress, const ObjectHandle* aHandle) const;
    Impl* _impl;
};

namespace detail
{
inline TweenValue ToTweenValue(float aValue) { return TweenValue(aValue, 0.0f, 0.0f, 0.0f); }
inline TweenValue ToTweenValue(int aValue) { return TweenValue(static_cast<float>(aValue), 0.0f, 0.0f, 0.0f); }
inline TweenValue ToTweenValue(const Vector2& aValue) { return TweenValue(aValue, 0.0f, 0.0f); }
inline TweenValue ToTweenValue(const Vector3& aValue) { return TweenValue(aValue, 0.0f); }
inline TweenValue ToTweenValue(const Vector4& aValue) { return aValue; }
inline TweenValue ToTweenValue(const Color& aValue) { return aValue.ToVec4(); }

template <class T>
T FromTweenValue(const TweenValue& aValue)
{
    if constexpr (std::is_same_v<T, float>)
        return aValue.x;
    else if constexpr (std::is_same_v<T, int>)
        return static_cast<int>(std::lround(aValue.x));
    else if constexpr (std::is_same_v<T, Vector2>)
        return Vector2(aValue.x, aValue.y);
    else if constexpr (std::is_same_v<T, Vector3>)
        return Vector3(aValue.x, aValue.y, aValue.z);
    else if constexpr (std::is_same_v<T, Vector4>)
        return aValue;
    else
    {
        static_assert(std::is_same_v<T, Color>, "tweened values are float, int, Vector2/3/4 or Color");
        return Color(aValue.x, aValue.y, aValue.z, aValue.w);
    }
}
} // namespace detail

// Static facade over TweenManager::Current(), the calls game code makes.
class Tweens
{
public:
    // A tween of any value reached through a getter and a setter (callables): float, int (rounded to
    // the nearest), Vector2, Vector3, Vector4 or Color, as the end value's type says.
    template <class TValue, class TGetter, class TSetter>
    static Tween To(TGetter aGetter, TSetter aSetter, const TValue& aEnd, float aDuration)
    {
        return TweenManager::Current().Create(
            [g = std::move(aGetter)](TweenValue& v)
            {
                v = detail::ToTweenValue(static_cast<TValue>(g()));
                return true;
            },
            [f = std::move(aSetter)](const TweenValue& v)
            {
                f(detail::FromTweenValue<TValue>(v));
                return true;
            },
            detail::ToTweenValue(aEnd), aDuration);
    }
    // A free float from aFrom to aTo; aOnUpdate gets every new value.
    static Tween Float(float aFrom, float aTo, float aDuration, InlineFunction<void(float)> aOnUpdate);
    // A tween with no value that only waits aDelay seconds and then calls aCallback.
    static Tween DelayedCall(float aDelay, TweenCallback aCallback);
    static Tween Sequence();

    static int Kill(const void* aTarget, bool aComplete = false);
    static int Kill(const Object* aTarget, bool aComplete = false);
    static int Kill(std::nullptr_t, bool = false) { return 0; }
    static int KillAll(bool aComplete = false);
    static bool IsTweening(const void* aTarget);
    static bool IsTweening(const Object* aTarget);
    static bool IsTweening(std::nullptr_t) { return false; }
};

} // namespace platform
