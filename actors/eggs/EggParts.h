// The interfaces through which an egg talks to its parts, and the egg base both egg kinds share.
//
// An egg is one root object with children: the root carries the egg component (Egg or EggGood), the
// rigid body and any joints; the smash system, the start action and the upright correction are the first
// component of their kind under the root. Main thread only: everything runs in physics-step, contact
// and frame callbacks and in timers hosted on the egg's own objects.
#pragma once

#include "actors/movers/IEggStartAction.h"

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

// The face shown on an egg.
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

// Crack and break.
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

// Brings a tilted egg back upright.
class IEggRotationControl
{
public:
    virtual ~IEggRotationControl() = default;
    virtual void Init(platform::Transform& aTarget) = 0;
    virtual void StartCorrectYRotation() = 0;
    virtual void Stop() = 0;
};

// The base of Egg and EggGood: the parts it found at Init. Handles read null once a part is gone.
class BaseEgg : public platform::Behaviour
{
public:
    IEggAnimator* EggAnimator() const { return _eggAnimator.Get(); }
    void SetEggAnimator(IEggAnimator* aValue) { _eggAnimator.Reset(aValue); }
    IEggSmashSystem* EggSmashSystem() const { return _eggSmashSystem.Get(); }
    void SetEggSmashSystem(IEggSmashSystem* aValue) { _eggSmashSystem.Reset(aValue); }
    IEggRotationControl* EggRotationControl() const { return _eggRotationControl.Get(); }
    void SetEggRotationControl(IEggRotationControl* aValue) { _eggRotationControl.Reset(aValue); }
    IEggStartAction* EggStartAction() const { return _eggStartAction.Get(); }
    void SetEggStartAction(IEggStartAction* aValue) { _eggStartAction.Reset(aValue); }

protected:
    // The body's speed (0 without a body, which Init reads into _body).
    float BodySpeed() const;
    // Follows aSmash's fragment launch, once however often Init runs: the launch ends the following and
    // then runs aDie.
    void FollowFragments(IEggSmashSystem& aSmash, std::function<void()> aDie);
    // The smash and splash sounds of an egg that breaks or falls out of the level, looked up at Init.
    void TakeFallSounds();
    void PlayFallSounds();

    platform::Ref<platform::Rigidbody> _body;
    platform::Ref<platform::AudioSource> _soundSmash;
    platform::Ref<platform::AudioSource> _soundSliz_2;
    platform::Ref<platform::AudioSource> _soundSliz_3;

private:
    platform::EventSubscription _fragmentSubscription = 0;
    platform::Ref<IEggAnimator> _eggAnimator;
    platform::Ref<IEggSmashSystem> _eggSmashSystem;
    platform::Ref<IEggRotationControl> _eggRotationControl;
    platform::Ref<IEggStartAction> _eggStartAction;
};

// Markers put on other objects: their presence on what hits an egg changes the smash rule.
class MarkerDontSmashEgg : public platform::Component
{
};
class MarkerNeedSmashEgg : public platform::Component
{
};
// Marks the rope object of a hanging egg (hidden when the egg breaks).
class EggRope : public platform::Component
{
};
