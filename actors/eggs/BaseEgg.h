// BaseEgg: the base of Egg and EggGood: the parts it found at Init. Handles read null once a part is gone.
//
// An egg is one root object with children: the root carries the egg component (Egg or EggGood), the
// rigid body and any joints; the smash system, the start action and the upright correction are the first
// component of their kind under the root. Main thread only: everything runs in physics-step, contact
// and frame callbacks and in timers hosted on the egg's own objects.
#pragma once

#include "actors/eggs/IEggAnimator.h"
#include "actors/eggs/IEggSmashSystem.h"
#include "actors/eggs/IEggRotationControl.h"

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
