#include "actors/eggs/GoodEggFace.h"

#include "actors/base/ActorServices.h"

#include <platform/core/GameObject.h>
#include <framework/ZilRandom.h>
#include <platform/anim/Animator.h>
#include <platform/core/Random.h>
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
    ActorServices::DelaySeconds(*this, kFirstDelay, [this] { StartLook(); });
}

void GoodEggAnimationController::StartLook()
{
    _lookDelay = ActorServices::DelaySeconds(*this, ZilRandom::Range(LookDelay), [this] {
        _lookDelay = {};
        Animator* eyes = EyesAnim.Get();
        if (eyes && !LookAnimList.empty())
            eyes->Play(LookAnimList[static_cast<size_t>(Random::Range(0, static_cast<int>(LookAnimList.size())))]);
        StartLook();
    });
}

void GoodEggAnimationController::StopLook()
{
    StopRoutine(_lookDelay);
    _lookDelay = {};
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
    ActorServices::DelaySeconds(*this, kFirstDelay, [this] { StartWink(); });
}

void GoodEggEyesAnimatorController::StartWink()
{
    _winkDelay = ActorServices::DelaySeconds(*this, ZilRandom::Range(WinkDelay), [this] {
        _winkDelay = {};
        for (const Ref<Animator>* eye : {&LeftEyeAnim, &RightEyeAnim})
            if (Animator* a = eye->Get())
                a->Play("Wink");
        StartWink();
    });
}

void GoodEggEyesAnimatorController::StopWink()
{
    StopRoutine(_winkDelay);
    _winkDelay = {};
}
