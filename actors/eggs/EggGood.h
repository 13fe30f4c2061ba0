// EggGood: an egg the player must keep whole; its death fails the level. More fragile than a target
// egg (its smash system keeps its own threshold, 10 N by default), breaks inside the contact test, has
// no swing, no drawn-line exemption and no trigger break. Falling below y -9 kills it whether or not it
// was initialised. It dies once: one EVENT_DIE per egg.
#pragma once

#include "actors/base/IBlastReact.h"
#include "actors/eggs/IEggAnimator.h"
#include "actors/eggs/IEggSmashSystem.h"
#include "actors/eggs/IEggRotationControl.h"
#include "actors/eggs/BaseEgg.h"
#include "actors/eggs/MarkerDontSmashEgg.h"
#include "actors/eggs/MarkerNeedSmashEgg.h"
#include "actors/eggs/EggRope.h"

#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <string>
#include <vector>

namespace platform
{
class AudioSource;
class Rigidbody;
} // namespace platform

class EggGood : public BaseEgg, public IBlastReact
{
public:
    static constexpr float kDownscreenY = -9.0f;
    // Contacts are ignored this long after Init (scaled seconds).
    static constexpr float kPauseAllowSmashDetect = 1.5f;

    static inline platform::Event<EggGood*> EVENT_DIE;

    // ---- editor fields ----
    bool IgnorTestSpeed = false;
    bool CorrectRotation = true;
    std::vector<std::string> SmehSounds;

    bool HasDied() const { return _hasDied; }
    bool HasInit() const { return _hasInit; }

    void Init();
    void SetDie();
    void PlayLaugh();
    void PlayCry();

    float GetVelocity() const;
    bool IsIgnorTestSpeed() const { return IgnorTestSpeed; }
    bool AllowOutsideBlastForce() const override { return _allowOutsideBlastForce; }
    void SetAllowOutsideBlastForce(bool aAllow) override { _allowOutsideBlastForce = aAllow; }
    void OutsideBlastReaction() override;

    void FixedUpdate() override;
    void OnCollisionEnter(const platform::Collision& aCollision) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool _allowOutsideBlastForce = true;
    bool _hasDied = false;
    bool _hasInit = false;
};
