// The good egg's face: GoodEggAnimationController (the face: a look loop on the eyes' animator, a
// laugh on its own, no cry) and GoodEggEyesAnimatorController (both eyes wink now and then).
#pragma once

#include "actors/base/Countdown.h"
#include "actors/eggs/IEggAnimator.h"
#include "actors/eggs/IEggSmashSystem.h"
#include "actors/eggs/IEggRotationControl.h"
#include "actors/eggs/BaseEgg.h"
#include "actors/eggs/MarkerDontSmashEgg.h"
#include "actors/eggs/MarkerNeedSmashEgg.h"
#include "actors/eggs/EggRope.h"

#include <platform/core/Ref.h>

#include <string>
#include <vector>

namespace platform
{
class Animator;
}

class GoodEggAnimationController : public platform::Behaviour, public IEggAnimator
{
public:
    // ---- editor fields ----
    platform::Ref<platform::Animator> EyesAnim;
    platform::Vector2 LookDelay{2.0f, 4.0f};
    std::vector<std::string> LookAnimList;

    void Init() override;
    // 0.5 s later the look loop starts.
    void PlayEyeAutoAnim() override;
    void PlayCryAnim(float aSpeedAnim) override { (void)aSpeedAnim; }
    // Its own animator plays "Laugh".
    void PlayLaughAnim() override;
    void StartLook();
    void StopLook();

    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<platform::Animator> _anim;
    Countdown _firstDelay;
    Countdown _lookDelay;
};

class GoodEggEyesAnimatorController : public platform::Behaviour
{
public:
    // ---- editor fields ----
    platform::Ref<platform::Animator> LeftEyeAnim;
    platform::Ref<platform::Animator> RightEyeAnim;
    platform::Vector2 WinkDelay{3.0f, 6.0f};

    void StartWink();
    void StopWink();

    void Start() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    Countdown _firstDelay;
    Countdown _winkDelay;
};
