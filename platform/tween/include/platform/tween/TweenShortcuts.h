// Tweens of the properties game code animates, with the tweened object as target.
//
// Every shortcut holds a Ref to its object: once the object (or its game object) is destroyed the tween
// ends silently at its next advance (no OnComplete; no OnStart either when that happens during the
// delay). Tweens::Kill(&object) kills them by target. The start value is read when the tween starts
// (after its delay); "From" forms set the start value at the call, before any delay, then tween to the
// end value.
// Rotations tween Euler angles in degrees, each axis the shorter way round from where it stands (a swing
// from 355 to 5 turns 10 degrees, not 350 back). UI shortcuts (anchored position, colour, alpha, fill)
// live in platform/ui.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace platform
{

Tween DoMove(Transform& aTarget, const Vector3& aEnd, float aDuration);
Tween DoMoveX(Transform& aTarget, float aEnd, float aDuration);
Tween DoMoveY(Transform& aTarget, float aEnd, float aDuration);
Tween DoMoveZ(Transform& aTarget, float aEnd, float aDuration);
Tween DoLocalMove(Transform& aTarget, const Vector3& aEnd, float aDuration);
Tween DoLocalMoveY(Transform& aTarget, float aEnd, float aDuration);
Tween DoLocalMove(Transform& aTarget, const Vector3& aFrom, const Vector3& aEnd, float aDuration);
Tween DoScale(Transform& aTarget, const Vector3& aEnd, float aDuration);
Tween DoScale(Transform& aTarget, float aEnd, float aDuration);
Tween DoScale(Transform& aTarget, const Vector3& aFrom, const Vector3& aEnd, float aDuration);
Tween DoRotate(Transform& aTarget, const Vector3& aEulerEnd, float aDuration);
Tween DoLocalRotate(Transform& aTarget, const Vector3& aEulerEnd, float aDuration);

// Shakes the local scale around the value it has when the tween starts and ends back on it: about
// aVibrato shakes per second, each aStrength away from it, each in a direction up to aRandomness
// degrees off the opposite of the last one; aFadeOut lets them die down towards the end. The
// directions come from the game's random source when the call is made. Ease Linear is set (another ease
// reshapes the shake's time line).
Tween DoShakeScale(Transform& aTarget, float aDuration, float aStrength = 1.0f, int aVibrato = 10,
                   float aRandomness = 90.0f, bool aFadeOut = true);

namespace detail
{
// A tween of a value of one scene object (a component or a game object), read with aGet(T&) -> TweenValue
// and written with aSet(T&, const TweenValue&). The object is held through a Ref, so the tween ends at the
// first advance after it is gone. The UI shortcuts build on this too.
template <class T, class TGet, class TSet>
Tween DoObjectTween(T& aTarget, TGet aGet, TSet aSet, const TweenValue& aEnd, float aDuration)
{
    Ref<T> ref(aTarget);
    return TweenManager::Current()
        .Create(
            [ref, aGet](TweenValue& v)
            {
                T* t = ref.Get();
                if (t == nullptr)
                    return false;
                v = aGet(*t);
                return true;
            },
            [ref, aSet](const TweenValue& v)
            {
                T* t = ref.Get();
                if (t == nullptr)
                    return false;
                aSet(*t, v);
                return true;
            },
            aEnd, aDuration)
        .SetTarget(&aTarget);
}

// The same through a getter and a setter member of T, for a value of type TValue.
template <class TValue, class T, class TGet, class TSet>
Tween DoObjectProperty(T& aTarget, TGet aGetter, TSet aSetter, const TValue& aEnd, float aDuration)
{
    return DoObjectTween(
        aTarget, [aGetter](T& t) { return ToTweenValue(static_cast<TValue>((t.*aGetter)())); },
        [aSetter](T& t, const TweenValue& v) { (t.*aSetter)(FromTweenValue<TValue>(v)); }, ToTweenValue(aEnd),
        aDuration);
}
} // namespace detail

// Any float property reached through a getter and a setter of a scene object (a component or a game
// object), e.g. DoProperty(source, &AudioSource::volume, &AudioSource::SetVolume, 0.0f, 1.0f).
template <class T, class TGet, class TSet>
Tween DoProperty(T& aTarget, TGet aGetter, TSet aSetter, float aEnd, float aDuration)
{
    return detail::DoObjectProperty<float>(aTarget, aGetter, aSetter, aEnd, aDuration);
}

// The same for a 3-vector property.
template <class T, class TGet, class TSet>
Tween DoVectorProperty(T& aTarget, TGet aGetter, TSet aSetter, const Vector3& aEnd, float aDuration)
{
    return detail::DoObjectProperty<Vector3>(aTarget, aGetter, aSetter, aEnd, aDuration);
}

// Audio source pitch and volume (any type with pitch()/SetPitch(float), volume()/SetVolume(float)).
template <class TSource>
    requires requires(TSource& s) {
        s.pitch();
        s.SetPitch(1.0f);
    }
Tween DoPitch(TSource& aSource, float aEnd, float aDuration)
{
    return DoProperty(aSource, &TSource::pitch, &TSource::SetPitch, aEnd, aDuration);
}

template <class TSource>
    requires requires(TSource& s) {
        s.volume();
        s.SetVolume(1.0f);
    }
Tween DoVolume(TSource& aSource, float aEnd, float aDuration)
{
    return DoProperty(aSource, &TSource::volume, &TSource::SetVolume, aEnd, aDuration);
}

// Rigid body position through MovePosition, so the body sweeps and pushes on the way. Usually paired
// with SetUpdate(UpdateType::Fixed) so that it moves once per physics step.
template <class TBody>
    requires requires(TBody& b) {
        b.position();
        b.MovePosition(Vector3(0.0f));
    }
Tween DoMove(TBody& aBody, const Vector3& aEnd, float aDuration)
{
    return DoVectorProperty(aBody, &TBody::position, &TBody::MovePosition, aEnd, aDuration);
}

} // namespace platform
