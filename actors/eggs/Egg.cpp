/*
 * Runs an egg from Init to its death. Init gathers the parts, starts a swing or an upright
 * correction and schedules contact detection. Contacts, triggers and blasts then lead to Smash on
 * the smash system, whose fragment launch comes back through FollowFragments as SetDie; a fall
 * below kDownscreenY calls SetDie directly. ShowFace hands the face to the smash system set at
 * that moment, so it has to come after Init for the system to receive it.
 */
#include "actors/eggs/Egg.h"

#include "actors/base/ActorServices.h"
#include "actors/base/IDrawnLinePart.h"
#include "actors/eggs/EggFace.h"
#include "shell/util/MathKvant.h"

#include <platform/audio/AudioSource.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Collision.h>
#include <platform/physics/Joint.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/SpriteRenderer.h>

#include <cmath>

using namespace platform;

namespace
{
// A tilt beyond this (degrees, as reported 0..360) means the egg was placed leaning on purpose.
constexpr float kTiltTolerance = 0.5f;
} // namespace

bool IsHitFromDrawnLine(const Collision& aCollision)
{
    // The other side may come without an object or without a collider, so each is tested before
    // use.
    if (aCollision.gameObject && aCollision.gameObject->GetComponent<IDrawnLinePart>())
        return true;
    if (aCollision.collider)
    {
        GameObject& hit = aCollision.collider->gameObject();
        if (hit.GetComponent<IDrawnLinePart>())
            return true;
        // The search goes one level up only; a pen point on a grandparent is not found.
        if (Transform* parent = hit.transform().parent())
            return parent->gameObject().GetComponent<IDrawnLinePart>() != nullptr;
    }
    return false;
}

void Egg::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("SmashImpuls", SmashImpuls);
    aVisitor.Field("Faces", Faces);
    aVisitor.Field("IgnorTestSpeed", IgnorTestSpeed);
    aVisitor.Field("OnlyCrackFromDraw", OnlyCrackFromDraw);
    aVisitor.Field("CorrectRotation", CorrectRotation);
    aVisitor.Field("SwingOnStart", SwingOnStart);
    aVisitor.Field("SmashByTrigger", SmashByTrigger);
    aVisitor.Field("AllowTestDownscreenDie", AllowTestDownscreenDie);
    aVisitor.Field("PauseAllowSmashDetect", PauseAllowSmashDetect);
    aVisitor.Field("HatSprite", HatSprite);
    aVisitor.Field("KinematicSwing", KinematicSwing);
    aVisitor.Field("AllowOutsideBlastForce", _allowOutsideBlastForce);
}

void Egg::Init()
{
    _body.Reset(GetComponent<Rigidbody>());
    if (IEggSmashSystem* smash = GetComponentInChildren<IEggSmashSystem>())
    {
        // The handle is set first because the launch callback reads it to unsubscribe. The impulse
        // limit and the auto smash setting are given before the system's own Init runs. Auto smash
        // is off since OnCollisionEnter decides here when to call Smash, which lets
        // OnlyCrackFromDraw have its say.
        SetEggSmashSystem(smash);
        FollowFragments(*smash, [this] { SetDie(); });
        smash->SetCriticSmashImpuls(SmashImpuls);
        smash->SetAutoSmash(false);
        smash->Init();
    }
    else
    {
        LogError("actors", Path() + ": the egg has no smash system");
    }

    if (IEggStartAction* start = GetComponentInChildren<IEggStartAction>())
    {
        SetEggStartAction(start);
        start->Init(transform());
    }
    if (IEggRotationControl* rotation = GetComponentInChildren<IEggRotationControl>())
    {
        SetEggRotationControl(rotation);
        rotation->Init(transform());
    }

    // The angle as reported (0..360): a small negative tilt reads near 360 and counts as tilted too.
    if (std::fabs(transform().eulerAngles().z) > kTiltTolerance)
    {
        // A reported angle of 0.3 keeps both flags, while 2 or 359 clears them. CorrectRotation is
        // read again in SetDie and OnCollisionEnter, so a correction that was never started is not
        // stopped there either.
        CorrectRotation = false;
        SwingOnStart = false;
    }

    Rigidbody* body = _body.Get();
    // An egg held by a joint is left alone, and a kinematic one moves only with KinematicSwing.
    const bool free = body && !MathKvant::GetIsSomeJointHasRigidbody(body) && !GetComponent<Joint>() &&
                      (!body->isKinematic() || KinematicSwing);
    if (free)
    {
        // The swing takes precedence: with both flags on, as by default, the correction is not
        // started from here.
        if (SwingOnStart)
        {
            if (IEggStartAction* start = EggStartAction())
                start->StartAction();
        }
        else if (CorrectRotation)
        {
            if (IEggRotationControl* rotation = EggRotationControl())
                rotation->StartCorrectYRotation();
        }
    }

    TakeFallSounds();
    _hasInit = true;

    // Contacts reach SmashDetect as soon as _hasInit is set; the smash system is told to allow
    // detection only after this pause. It is looked up again when the timer fires because it may
    // be gone by then.
    ActorServices::DelaySeconds(*this, PauseAllowSmashDetect, [this] {
        if (IEggSmashSystem* smash = EggSmashSystem())
            smash->SetAllowSmashDetect(true);
    });
}

void Egg::ShowFace(int aInd)
{
    for (const Ref<EggFace>& face : Faces)
        if (EggFace* f = face.Get())
            f->Hide();
    // Kept signed so that a negative aInd wraps properly. With 3 faces, 7 gives 1 and -1 gives (-1
    // + 3) % 3 = 2.
    const int count = static_cast<int>(Faces.size());
    if (count == 0)
        return;
    // Index from a shared counter: wrap it into this egg's own faces.
    const int index = ((aInd % count) + count) % count;
    EggFace* face = Faces[static_cast<size_t>(index)].Get();
    if (!face)
    {
        LogError("actors", Path() + ": face " + std::to_string(index) + " is missing");
        return;
    }
    // From here on PlayCry and PlayLaugh act on this face; before the first successful ShowFace
    // they have no animator unless one was set from outside.
    SetEggAnimator(face);
    face->Init();
    face->PlayEyeAutoAnim();
    if (IEggSmashSystem* smash = EggSmashSystem())
        smash->SetEggAnimator(face);
}

void Egg::PlayCry(float aSpeedAnim)
{
    if (IEggAnimator* face = EggAnimator())
        face->PlayCryAnim(aSpeedAnim);
}

void Egg::PlaySoundIdle(std::string_view aNameSound)
{
    // Only the latest idle sound is remembered, and it is the one SetDie stops.
    _soundIdle.Reset(ActorServices::GetSound(aNameSound));
    if (AudioSource* source = _soundIdle.Get())
        source->Play();
}

void Egg::PlayLaugh()
{
    if (IEggAnimator* face = EggAnimator())
        face->PlayLaughAnim();
}

void Egg::SetHat(std::shared_ptr<Sprite> aSprite)
{
    SpriteRenderer* hat = HatSprite.Get();
    if (!hat)
        return;
    // The null test has to precede the move below, which leaves aSprite empty.
    hat->SetEnabled(aSprite != nullptr);
    hat->sprite = std::move(aSprite);
}

void Egg::SetDie()
{
    // Several paths lead here, such as a fragment launch and a fall, so this guard keeps EVENT_DIE
    // to one raise per egg.
    if (_hasDied)
        return;
    for (Joint* joint : GetComponents<Joint>())
    {
        // Joints are released and removed immediately, whereas the egg's object is only marked for
        // destruction further down.
        joint->SetConnectedBody(nullptr);
        Object::DestroyImmediate(joint);
    }
    _hasDied = true;
    if (IEggStartAction* start = EggStartAction())
        start->StopAction();
    if (CorrectRotation)
        if (IEggRotationControl* rotation = EggRotationControl())
            rotation->Stop();
    if (AudioSource* idle = _soundIdle.Get())
        idle->Stop();
    Object::Destroy(&gameObject());
    // Raised last, so listeners find HasDied already true and the swing and idle sound already
    // told to stop.
    EVENT_DIE.Raise(this);
}

float Egg::GetVelocity() const
{
    return BodySpeed();
}

void Egg::OutsideBlastReaction()
{
    // AllowOutsideBlastForce is not consulted here; applying that flag is up to the caller.
    if (IEggSmashSystem* smash = EggSmashSystem())
        smash->Smash();
}

void Egg::FixedUpdate()
{
    // _hasInit is not tested, so an egg that falls before Init dies too, without fall sounds
    // because none were taken yet. The _hasDied test keeps the sounds from being played again in
    // later steps.
    if (_hasDied || !AllowTestDownscreenDie || transform().position().y >= kDownscreenY)
        return;
    SetDie();
    PlayFallSounds();
}

void Egg::OnCollisionEnter(const Collision& aCollision)
{
    IEggSmashSystem* smash = EggSmashSystem();
    if (!_hasInit || !smash || smash->HasSmash())
        return;
    // One contact can crack, break or do neither. The crack is handled first, so a drawn line can
    // stop the swing of an egg that it is not allowed to break.
    const auto [crack, breaks] = smash->SmashDetect(aCollision);
    if (crack)
    {
        IEggStartAction* start = EggStartAction();
        if (start && start->GetHasStarted())
        {
            start->StopAction();
            // The correction is stopped only together with a swing that had started.
            if (CorrectRotation)
                if (IEggRotationControl* rotation = EggRotationControl())
                    rotation->Stop();
        }
    }
    if (!breaks)
        return;
    if (OnlyCrackFromDraw && IsHitFromDrawnLine(aCollision))
        return;
    smash->Smash();
}

void Egg::OnTriggerEnter(Collider& aOther)
{
    IEggSmashSystem* smash = EggSmashSystem();
    // SmashDetect is not asked on this path, so neither the force of the hit nor OnlyCrackFromDraw
    // plays a part in the decision.
    if (!_hasInit || !SmashByTrigger || !smash || smash->HasSmash())
        return;
    // The marker counts only on the object of the entering collider itself, not on its parent.
    if (aOther.gameObject().GetComponent<MarkerDontSmashEgg>())
        return;
    smash->Smash();
}
