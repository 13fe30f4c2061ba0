/*
 * Runs a good egg's idle face on countdowns advanced from Update: a first delay leads into a look
 * or wink loop, and whenever that loop's countdown runs out, its clip plays and a new random wait
 * is drawn. Both controllers use the same 0.5 s first delay but keep separate countdowns. The look
 * loop waits for PlayEyeAutoAnim, while the wink loop sets itself going from Start.
 */
#include "actors/eggs/GoodEggFace.h"

#include <platform/core/GameObject.h>
#include <framework/ZilRandom.h>
#include <platform/anim/Animator.h>
#include <platform/core/Random.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>

using namespace platform;

namespace
{
constexpr float kFirstDelay = 0.5f;
}

void GoodEggAnimationController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("EyesAnim", EyesAnim);
    aVisitor.Field("LookDelay", LookDelay);
    aVisitor.Field("LookAnimList", LookAnimList);
}

void GoodEggAnimationController::Init()
{
    _anim.Reset(GetComponent<Animator>());
}

void GoodEggAnimationController::PlayEyeAutoAnim()
{
    _firstDelay.Set(kFirstDelay);
}

void GoodEggAnimationController::StartLook()
{
    _lookDelay.Set(ZilRandom::Range(LookDelay));
}

void GoodEggAnimationController::StopLook()
{
    _lookDelay.Cancel();
}

void GoodEggAnimationController::Update()
{
    const float dt = Time::deltaTime();
    if (_firstDelay.Tick(dt))
        StartLook();
    if (!_lookDelay.Tick(dt))
        return;
    Animator* eyes = EyesAnim.Get();
    // An empty list offers no index to draw, so the clip is skipped while the loop carries on.
    if (eyes && !LookAnimList.empty())
        eyes->Play(LookAnimList[static_cast<size_t>(Random::Range(0, static_cast<int>(LookAnimList.size())))]);
    StartLook();
}

void GoodEggAnimationController::PlayLaughAnim()
{
    if (Animator* anim = _anim.Get())
        anim->Play("Laugh");
}

void GoodEggEyesAnimatorController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("LeftEyeAnim", LeftEyeAnim);
    aVisitor.Field("RightEyeAnim", RightEyeAnim);
    aVisitor.Field("WinkDelay", WinkDelay);
}

void GoodEggEyesAnimatorController::Start()
{
    _firstDelay.Set(kFirstDelay);
}

void GoodEggEyesAnimatorController::StartWink()
{
    _winkDelay.Set(ZilRandom::Range(WinkDelay));
}

void GoodEggEyesAnimatorController::StopWink()
{
    _winkDelay.Cancel();
}

void GoodEggEyesAnimatorController::Update()
{
    const float dt = Time::deltaTime();
    if (_firstDelay.Tick(dt))
        StartWink();
    if (!_winkDelay.Tick(dt))
        return;
    // Both eyes get the clip in the same Update, so they wink together; a missing eye is skipped.
    for (const Ref<Animator>* eye : {&LeftEyeAnim, &RightEyeAnim})
        if (Animator* a = eye->Get())
            a->Play("Wink");
    StartWink();
}
