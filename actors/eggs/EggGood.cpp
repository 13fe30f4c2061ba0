/*
 * Runs a good egg from Init to its single death. Init finds the parts among the children and wires
 * them together, and contacts are then passed to the smash system. A break reaches SetDie through
 * the fragment launch, while a fall reaches it directly from FixedUpdate. SetDie raises EVENT_DIE,
 * through which listeners learn of the death.
 */
#include "actors/eggs/EggGood.h"

#include "actors/base/ActorServices.h"
#include "shell/util/MathKvant.h"

#include <platform/audio/AudioSource.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Random.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Joint.h>
#include <platform/physics/Rigidbody.h>

#include <cmath>

using namespace platform;

void EggGood::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("IgnorTestSpeed", IgnorTestSpeed);
    aVisitor.Field("CorrectRotation", CorrectRotation);
    aVisitor.Field("SmehSounds", SmehSounds);
    aVisitor.Field("AllowOutsideBlastForce", _allowOutsideBlastForce);
}

void EggGood::Init()
{
    _body.Reset(GetComponent<Rigidbody>());
    if (IEggAnimator* face = GetComponentInChildren<IEggAnimator>())
    {
        SetEggAnimator(face);
        face->Init();
        face->PlayEyeAutoAnim();
    }
    if (IEggSmashSystem* smash = GetComponentInChildren<IEggSmashSystem>())
    {
        SetEggSmashSystem(smash);
        // The egg does not die at the moment of the crack: SetDie runs when the smash system
        // reports its fragments launched.
        FollowFragments(*smash, [this] { SetDie(); });
        smash->SetAutoSmash(true);
        smash->SetEggAnimator(EggAnimator());
        smash->Init();
    }
    else
    {
        LogError("actors", Path() + ": the good egg has no smash system");
    }

    // An egg that starts tilted, say by 3 degrees, keeps its tilt; turning it upright would undo
    // its placement.
    if (std::fabs(transform().eulerAngles().z) > 0.5f)
        CorrectRotation = false;
    Rigidbody* body = _body.Get();
    // Upright correction writes the rotation directly, so it is left off for a body that is
    // jointed or kinematic, and for an egg without a body.
    if (!body || MathKvant::GetIsSomeJointHasRigidbody(body) || GetComponent<Joint>() || body->isKinematic())
        CorrectRotation = false;
    else if (CorrectRotation)
        if (IEggRotationControl* rotation = GetComponentInChildren<IEggRotationControl>())
        {
            SetEggRotationControl(rotation);
            rotation->Init(transform());
            rotation->StartCorrectYRotation();
        }

    TakeFallSounds();
    // Opens OnCollisionEnter; contacts before this point are dropped because the smash system may
    // not be set up yet.
    _hasInit = true;

    ActorServices::DelaySeconds(*this, kPauseAllowSmashDetect, [this] {
        if (IEggSmashSystem* smash = EggSmashSystem())
            smash->SetAllowSmashDetect(true);
    });
}

void EggGood::SetDie()
{
    // Once per egg: a fall after the break (or a second break path) must not fail the level twice.
    if (_hasDied)
        return;
    // Set before the event is raised, so a listener that asks HasDied or counts live eggs already
    // sees this one as dead.
    _hasDied = true;
    Object::Destroy(&gameObject());
    EVENT_DIE.Raise(this);
}

void EggGood::PlayLaugh()
{
    if (IEggAnimator* face = EggAnimator())
        face->PlayLaughAnim();
    if (!SmehSounds.empty())
        ActorServices::PlaySound(
            SmehSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(SmehSounds.size())))]);
}

void EggGood::PlayCry()
{
    if (IEggAnimator* face = EggAnimator())
        face->PlayCryAnim(1.0f);
}

float EggGood::GetVelocity() const
{
    return BodySpeed();
}

void EggGood::OutsideBlastReaction()
{
    // Only starts the break; the death follows through the fragment launch set up in Init.
    if (IEggSmashSystem* smash = EggSmashSystem())
        smash->Smash();
}

void EggGood::FixedUpdate()
{
    // The limit itself survives: y = -9.0 returns here, y = -9.1 dies.
    if (_hasDied || transform().position().y >= kDownscreenY)
        return;
    SetDie();
    PlayFallSounds();
}

void EggGood::OnCollisionEnter(const Collision& aCollision)
{
    if (!_hasInit)
        return;
    if (IEggSmashSystem* smash = EggSmashSystem())
        smash->SmashDetect(aCollision);
}
