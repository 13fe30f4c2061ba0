// IEggAnimator: the face shown on an egg.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

#include <functional>
#include <utility>

class IEggAnimator
{
public:
    virtual ~IEggAnimator() = default;
    // Shows the face and takes its animators.
    virtual void Init() = 0;
    // Starts the blink and look loop.
    virtual void PlayEyeAutoAnim() = 0;
    // Cry at that animator speed (1 normal); the speed stays for later mouth clips.
    virtual void PlayCryAnim(float aSpeedAnim) = 0;
    virtual void PlayLaughAnim() = 0;
};
