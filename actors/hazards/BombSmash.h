// BombSmash: the fused bomb. Life: idle -> armed (ActivateDelay s after its first frame) -> burning (a
// contact lights a BlastDelay fuse; another bomb's blast a OunsideBlastDelay one) -> exploded: every body
// in the blast radius is told through IBlastReact and pushed when it allows it, the effect stays behind
// under the bomb's parent and the bomb's object goes 0.05 s later.
//
// A contact before the bomb is armed does nothing and lights nothing later. While the fuse burns the bomb
// reports a speed of 999, so the settle test never counts the level as at rest during a fuse (its time
// limit still applies). The push is direction x ForceBlast x mass x 500 as a force over one step, at the
// hit collider's object (radial) or at the bomb (a fixed BlastDirection), then a world torque about z of
// ForceTorque x mass; level data keeps ForceBlast small accordingly.
#pragma once

#include "actors/base/IBlastReact.h"
#include "actors/base/ISpeedDetectItem.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

#include <vector>

namespace platform
{
class AudioSource;
class Collider;
class ParticleSystem;
class Rigidbody;
} // namespace platform

class ShakeTransform;

class BombSmash : public platform::Behaviour, public IBlastReact, public ISpeedDetectItem
{
public:
    static constexpr float kBurningSpeed = 999.0f;
    static constexpr float kForceFactor = 500.0f;
    static constexpr float kDestroyDelay = 0.05f;

    // ---- editor fields ----
    float ActivateDelay = 1.0f;
    float BlastDelay = 1.5f;
    float OunsideBlastDelay = 0.1f;
    float ForceBlast = 500.0f;
    float ForceTorque = 500.0f;
    // Its x scale is the blast diameter; hidden on the first frame.
    platform::Ref<platform::Transform> BlastArea;
    platform::Ref<platform::ParticleSystem> Blast;
    platform::Ref<platform::ParticleSystem> Fuse;
    std::vector<platform::Ref<platform::Collider>> ExcludeColliders;
    // Zero: radial push.
    platform::Vector3 BlastDirection{0.0f};
    bool IgnorTestSpeed = false;

    // Arms the bomb (ActivateDelay s after its first frame).
    void Activate();
    // The explosion, at the end of a fuse.
    void SetBlast();

    bool IsArmed() const { return _isActive; }
    bool IsBurning() const { return _fusePlay; }
    float DamageRadius() const { return _damageRadius; }

    // IBlastReact: never pushed by another blast; a blast lights the short fuse.
    bool AllowOutsideBlastForce() const override { return false; }
    void SetAllowOutsideBlastForce(bool) override {}
    void OutsideBlastReaction() override;
    // ISpeedDetectItem
    float GetVelocity() const override;
    bool IsIgnorTestSpeed() const override { return IgnorTestSpeed; }

    void Start() override;
    void OnCollisionEnter(const platform::Collision& aCollision) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Light(float aDelay);
    void Push(platform::Rigidbody& aBody, const platform::Collider& aCollider);

    platform::Ref<platform::Rigidbody> _body;
    platform::Ref<ShakeTransform> _shaker;
    platform::Ref<platform::AudioSource> _soundFuse;
    platform::Ref<platform::AudioSource> _soundBomb;
    std::vector<platform::Collider*> _overlaps;
    float _damageRadius = 0.0f;
    bool _isActive = false;
    bool _hasCollision = false;
    bool _fusePlay = false;
};
