// Egg: the target egg the player must break. A level is won when every target egg has died while the
// good eggs live.
//
// Life: placed (nothing until Init) -> initialised (contacts ignored for PauseAllowSmashDetect s) ->
// watching -> cracked (first accepted contact; a swing stops) -> breaking (HasSmash; blood) ->
// fragments out -> dead (HasDied, object destroyed, EVENT_DIE raised once). Falling below y -9 leads
// straight to dead. A hit from a drawn line never breaks an egg with OnlyCrackFromDraw.
#pragma once

#include "actors/base/IBlastReact.h"
#include "actors/base/ISpeedDetectItem.h"
#include "actors/eggs/IEggAnimator.h"
#include "actors/eggs/IEggSmashSystem.h"
#include "actors/eggs/IEggRotationControl.h"
#include "actors/eggs/BaseEgg.h"
#include "actors/eggs/MarkerDontSmashEgg.h"
#include "actors/eggs/MarkerNeedSmashEgg.h"
#include "actors/eggs/EggRope.h"

#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <memory>
#include <string_view>
#include <vector>

namespace platform
{
class AudioSource;
class Rigidbody;
class Sprite;
class SpriteRenderer;
} // namespace platform

class EggFace;

class Egg : public BaseEgg, public ISpeedDetectItem, public IBlastReact
{
public:
    // Below this world y an egg dies.
    static constexpr float kDownscreenY = -9.0f;

    // Raised once per target egg when it dies (after its object was marked for destruction).
    static inline platform::Event<Egg*> EVENT_DIE;

    // ---- editor fields ----
    float SmashImpuls = 100000.0f;
    std::vector<platform::Ref<EggFace>> Faces;
    bool IgnorTestSpeed = false;
    bool OnlyCrackFromDraw = false;
    bool CorrectRotation = true;
    bool SwingOnStart = true;
    bool SmashByTrigger = false;
    bool AllowTestDownscreenDie = true;
    float PauseAllowSmashDetect = 1.5f;
    platform::Ref<platform::SpriteRenderer> HatSprite;
    bool KinematicSwing = false;

    bool HasDied() const { return _hasDied; }
    bool HasInit() const { return _hasInit; }

    void Init();
    // Hides every face, then shows face aInd (wrapped into the face count; nothing without faces).
    void ShowFace(int aInd);
    void PlayCry(float aSpeedAnim);
    void PlaySoundIdle(std::string_view aNameSound);
    void PlayLaugh();
    // Null leaves the egg bare (the hat renderer off).
    void SetHat(std::shared_ptr<platform::Sprite> aSprite);
    void SetDie();

    // ISpeedDetectItem
    float GetVelocity() const override;
    bool IsIgnorTestSpeed() const override { return IgnorTestSpeed; }
    // IBlastReact
    bool AllowOutsideBlastForce() const override { return _allowOutsideBlastForce; }
    void SetAllowOutsideBlastForce(bool aAllow) override { _allowOutsideBlastForce = aAllow; }
    void OutsideBlastReaction() override;

    void FixedUpdate() override;
    void OnCollisionEnter(const platform::Collision& aCollision) override;
    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<platform::AudioSource> _soundIdle;
    bool _allowOutsideBlastForce = true;
    bool _hasDied = false;
    bool _hasInit = false;
};

// True when the other side of a contact belongs to a drawn line: the other body's object carries a pen
// point, or the collider that touched has a parent object carrying one.
bool IsHitFromDrawnLine(const platform::Collision& aCollision);
