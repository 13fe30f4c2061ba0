// Bee: one bee of a hive. Life: inactive -> flying (Empty) -> Prehome -> Home; any active mode -> dead
// (inactive, falling) through HotDie, which the level binds where a bee can die.
//
// While active, every physics step: the bee faces its target (no turn without one), counts its rebound
// period down and pushes itself: away from the last contact (ImpulsCollision x rebound factor) at half
// thrust while the period lasts, then forward (Impuls x impulse factor). Both pushes are continuous forces.
// A lasting contact draws a new rebound period; a contact's beginning does nothing. SetTarget, and the
// recall modes, are ignored by a bee that is not flying or has no body.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

namespace platform
{
class Animator;
class Collider;
class Rigidbody;
} // namespace platform

class Bee : public platform::Behaviour
{
public:
    enum class FlyMode
    {
        Empty = 0,
        Attack = 1,
        Prehome = 2,
        Home = 3,
    };

    static constexpr float kPrehomeDrag = 8.0f;
    static constexpr float kHomeReboundFactor = 0.3f;
    static constexpr float kDeadAngularDrag = 5.0f;

    // Raised when a bee dies.
    static inline platform::Event<Bee*> EventDie;

    // ---- editor fields ----
    float Impuls = 1.0f;
    float ImpulsCollision = 1.0f;
    // Bounds, in physics steps, of the rebound period after a contact.
    platform::Vector2 DelayAfterCollision{0.0f, 0.0f};
    float HomeDrag = 8.0f;
    platform::Ref<platform::Collider> MyCollider;

    bool IsActive() const { return _isActive; }
    FlyMode Mode() const { return _flyMode; }
    platform::Transform* Target() const { return _target.Get(); }
    float ReboundCounter() const { return _timerDelayCollision; }
    platform::Vector3 DirAwayCollision() const { return _dirAwayCollision; }

    void Activate();
    void Deactivate();
    void SetTarget(platform::Transform* aTarget, float aReboundKoef, float aImpulsKoef, float aDragKoef);
    void SetPreHomeMode();
    void SetHomeMode();
    void HotDie();

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionStay(const platform::Collision& aCollision) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    float DrawReboundPeriod() const;

    platform::Ref<platform::Transform> _target;
    platform::Ref<platform::Rigidbody> _body;
    platform::Ref<platform::Animator> _animator;
    platform::Vector3 _dirAwayCollision{0.0f};
    float _timerDelayCollision = 0.0f;
    float _reboundKoef = 1.0f;
    float _impulsKoef = 1.0f;
    FlyMode _flyMode = FlyMode::Empty;
    bool _isActive = false;
};
