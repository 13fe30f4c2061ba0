// IEggSmashSystem: crack and break.
#pragma once

#include "actors/eggs/IEggAnimator.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

#include <functional>
#include <utility>

namespace platform
{
class AudioSource;
class Collision;
class Rigidbody;
class Transform;
} // namespace platform

class IEggSmashSystem
{
public:
    virtual ~IEggSmashSystem() = default;
    // Raised once, right after the fragments have been thrown (in a physics step).
    virtual platform::Event<>& EventFragmentLaunched() = 0;
    // Break threshold: the squared mean contact force over one step (N^2).
    virtual float CriticSmashImpuls() const = 0;
    virtual void SetCriticSmashImpuls(float aValue) = 0;
    // Break inside the contact test itself.
    virtual bool AutoSmash() const = 0;
    virtual void SetAutoSmash(bool aValue) = 0;
    // Contacts are examined at all.
    virtual bool AllowSmashDetect() const = 0;
    virtual void SetAllowSmashDetect(bool aValue) = 0;
    virtual void SetEggAnimator(IEggAnimator* aAnimator) = 0;
    virtual bool HasSmash() const = 0;
    virtual void SetHasSmash(bool aValue) = 0;
    virtual void Init() = 0;
    // (first crack, break) for one contact that began.
    virtual std::pair<bool, bool> SmashDetect(const platform::Collision& aCollision) = 0;
    // Once per egg: blood, then (after the pause) effects and the fragments on the next physics step.
    virtual void Smash() = 0;
    virtual void LaunchFragments(const platform::Vector3& aExplosionPosition) = 0;
};
