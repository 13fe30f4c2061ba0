/*
 * Forwards tween creation, killing and queries to whichever TweenManager is current at the call,
 * keeping no state of its own.
 */
#include "platform/tween/Tween.h"

#include "TweenImpl.h"

namespace platform
{

Tween Tweens::Float(float aFrom, float aTo, float aDuration, InlineFunction<void(float)> aOnUpdate)
{
    // No target object is read: the start is the captured aFrom, so Float(2, 5, 1) goes from 2 to
    // 5 in one second.
    return TweenManager::Current().Create(
        [aFrom](TweenValue& v)
        {
            v = TweenValue(aFrom, 0, 0, 0);
            return true;
        },
        [f = std::move(aOnUpdate)](const TweenValue& v)
        {
            // An empty aOnUpdate is accepted and skipped.
            if (f)
                f(v.x);
            return true;
        },
        TweenValue(aTo, 0, 0, 0), aDuration);
}

Tween Tweens::DelayedCall(float aDelay, TweenCallback aCallback)
{
    // Zero duration and no getter or setter: the delay makes up the whole wait, and completion
    // runs the callback.
    Tween t = TweenManager::Current().Create(nullptr, nullptr, TweenValue(0.0f), 0.0f);
    t.SetDelay(aDelay).OnComplete(std::move(aCallback));
    return t;
}

Tween Tweens::Sequence()
{
    return TweenManager::Current().CreateSequence();
}

int Tweens::Kill(const void* aTarget, bool aComplete)
{
    return TweenManager::Current().Kill(aTarget, aComplete);
}

int Tweens::KillAll(bool aComplete)
{
    return TweenManager::Current().KillAll(aComplete);
}

bool Tweens::IsTweening(const void* aTarget)
{
    return TweenManager::Current().IsTweening(aTarget);
}

int Tweens::Kill(const Object* aTarget, bool aComplete)
{
    return TweenManager::Current().Kill(aTarget, aComplete);
}

bool Tweens::IsTweening(const Object* aTarget)
{
    return TweenManager::Current().IsTweening(aTarget);
}

} // namespace platform
