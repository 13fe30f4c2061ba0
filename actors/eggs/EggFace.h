// EggFace: one face of a target egg. The eyes' animator sits on the face object itself ("Morg" blink,
// "ZrachL" / "ZrachR" glance); the mouth has its own ("Voice_1" cry, "Laugh_1" laugh).
//
// The blink loop: PlayEyeAutoAnim waits 0.5 s, then OnAnimMorgOver waits PauseMorg (x..y s) and plays a
// glance (1 in 4) or a blink. The eye clips end with the events "OnAnimMorgOver" and "OnAnimZrachOver",
// which keep the loop going; after a glance another glance follows at once 1 time in 10.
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

namespace platform
{
class Animator;
class GameObject;
} // namespace platform

class EggFace : public platform::Behaviour, public IEggAnimator
{
public:
    // ---- editor fields ----
    platform::Vector2 PauseMorg{2.0f, 4.0f};
    platform::Ref<platform::Animator> MouthAnimator;

    void Init() override;
    void PlayEyeAutoAnim() override;
    void PlayCryAnim(float aSpeedAnim) override;
    void PlayLaughAnim() override;

    // Hides the face (its object and its mouth, when the mouth sits elsewhere).
    void Hide();
    void OnAnimMorgOver();
    void OnAnimZrachOver();
    void PlayZrach();

    void Awake() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    // Plays an eye state unless it is already playing.
    void PlayEyes(const char* aState);

    enum class Next
    {
        MorgOver,     // the first wait of the loop is over
        BlinkOrGlance // the pause between blinks is over
    };

    platform::Ref<platform::Animator> _eyesAnimator;
    Countdown _wait;
    Next _next = Next::MorgOver;
};
