// Bomb: the swelling mine. Life: idle (its swell clip frozen at speed 0) -> armed (DelayStartCollision s
// after its first frame) -> swelling (a contact, or a neighbour's burst at five times the speed) -> burst
// at the end of the swell clip (the clip's end event calls OnSweell): the effect is shown under the mine's
// parent, a camera move placed under the mine is carried out and started, neighbouring mines swell, every
// collider marked BombDetectMarker in the radius is freed (made dynamic, a body added when it has none)
// and thrown towards the camera with a spin and a "spike_hit" camera shake; then the mine's object goes.
//
// BombDetectMarker: what a mine may throw. MarkerSetDynamicOnBlast: a marker nothing reads.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>

#include <cstdint>
#include <vector>

namespace platform
{
class Animator;
class Collider;
} // namespace platform

class BombDetectMarker : public platform::Component
{
};

class MarkerSetDynamicOnBlast : public platform::Component
{
};

class Bomb : public platform::Behaviour
{
public:
    static constexpr float kNeighbourSwellSpeed = 5.0f;
    static constexpr float kMinThrow = 0.7f;
    static constexpr float kMaxThrow = 1.3f;

    // ---- editor fields ----
    float DelayStartCollision = 1.5f;
    float ForceBlast = 500.0f;
    float ForceTorque = 500.0f;
    // Its x scale is the burst radius; hidden on the first frame.
    platform::Ref<platform::Transform> Trigger;
    platform::Ref<platform::GameObject> Blast;
    std::uint32_t LayerMask = 0;
    std::vector<platform::Ref<platform::Collider>> ExcludeColliders;

    void Activate();
    // Sets the swell clip's speed (it starts or speeds up); an armed mine's first call marks the contact.
    void StartBoom(float aAnimSpeed);
    // The burst; the swell clip calls it at its end.
    void OnSweell();

    bool IsArmed() const { return _isActive; }
    bool HasCollision() const { return _hasCollision; }

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const platform::Collision& aCollision) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<platform::Animator> _animator;
    std::vector<platform::Collider*> _overlaps;
    bool _isActive = false;
    bool _hasCollision = false;
    bool _burst = false;
    bool _warnedNoShake = false;
};
