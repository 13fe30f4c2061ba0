// The catapult of the shooting levels: a core hangs on a two-point cable from a pivot body, swings on a
// hinge once StartSwing lets gravity at it, and flies free on its momentum when Shoot breaks its joints.
// Modes: empty -> charged (Charge) -> swing (StartSwing) -> empty (Shoot, Deactivate); only swing takes a
// shot. The decorative rope piece is copied from an inactive template at each charge; at the shot its
// catapult half stays with the catapult and both halves play their break. With ShowTrace the catapult
// draws the ballistic path the core would take if released now (30 points, 0.1 s apart, plane z = 0).
//
// Also here: the markers a shooting level places (CatapultLocated in every location, CameraPosition for
// the camera's height there), ConsrtainsTrigger (sets the motion constraints of bodies that enter or
// leave it) and ArrowControl (the two-arrow indicator of the movers, driven by animator states).
#pragma once

#include "actors/base/ActiveObject.h"
#include "actors/movers/MoveRigidbody.h"
#include "actors/ragdolls/Rope.h"

#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/physics/Rigidbody.h>

#include <vector>

namespace platform
{
class Animator;
class GameObject;
class LineRenderer;
class Transform;
} // namespace platform

class BaseCore;

class CatapultLocated : public platform::Behaviour
{
};

class CameraPosition : public platform::Behaviour
{
};

// The catapult's rope: a line from the cable's origin to the hanging core.
class Cable : public platform::Behaviour, public IRope
{
public:
    float Lenght = 3.5f;
    platform::TemplateRef PrefabSegment;

    void Initialize(platform::Rigidbody* aJointWith) override;
    platform::Rigidbody* GetJointBody() const override { return _jointWith.Get(); }
    platform::Vector3 GetJointPosition() const override;
    void SetActivate() override;
    void SetDeacive() override;
    void SetCore(platform::Transform* aCore) override { _core.Reset(aCore); }
    void SetCourse(int aCourse) override { _coreCourse = aCourse; }
    float GetLenght() const override { return Lenght; }
    bool IsActive() const { return _isActive; }

    void LateUpdate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<platform::Rigidbody> _jointWith;
    platform::Ref<platform::LineRenderer> _ropeLineRenderer;
    platform::Ref<platform::Transform> _core;
    bool _isActive = false;
    int _coreCourse = 1;
};

class Catapult : public ActiveObject
{
public:
    enum class СatapultMode : int
    {
        empty = 0,
        charged = 1,
        swing = 2,
    };
    static constexpr int N_TRAJECTORY_POINTS = 30;
    static constexpr float kTrajectoryStep = 0.1f;
    static constexpr float kBreakAnimDelay = 0.2f;
    static constexpr float kBreakAnimSpeed = 3.5f;

    СatapultMode CatapultMode = СatapultMode::empty;
    platform::Ref<platform::GameObject> Rope;
    platform::Ref<PicRope> PicRopePrefab;
    platform::Ref<platform::Transform> Axis;
    float koeffVelosity = 1.0f;
    int Side = 1;
    bool ShowTrace = false;
    platform::Vector3 PosCam{0.0f};

    void Initialize() override;
    void Activate() override;
    void Deactivate() override;
    platform::Vector3 GetCorePosition();
    void Charge(BaseCore* aCore);
    void StartSwing();
    void Shoot();
    float GetEndX() const { return PosCam.x; }

    BaseCore* CurrentCore() const { return _curCore.Get(); }
    PicRope* CurrentPicRope() const { return _picRope.Get(); }
    platform::LineRenderer* TrackLine() const { return _trackLineRenderer.Get(); }
    bool IsUpdatingTrack() const { return _updateCoreTrack; }

    // The preview's points for a core at aPosition moving at aVelocity under gravity aGravity.
    static std::vector<platform::Vector3> Trajectory(const platform::Vector3& aPosition,
                                                     const platform::Vector3& aVelocity, float aGravity);

    void FixedUpdate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<PicRope> _picRope;
    platform::Ref<BaseCore> _curCore;
    IRope* _rope = nullptr;
    platform::Quaternion _startRot = platform::QuaternionIdentity;
    platform::Ref<platform::LineRenderer> _trackLineRenderer;
    bool _updateCoreTrack = false;
};

class ConsrtainsTrigger : public platform::Behaviour
{
public:
    platform::RigidbodyConstraints RigidbodyConstraints = platform::RigidbodyConstraints::None;
    bool TriggerEnter = true;
    bool TriggerExit = false;

    void OnTriggerEnter(platform::Collider& aOther) override;
    void OnTriggerExit(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class ArrowControl : public platform::Behaviour, public IArrowControl
{
public:
    void Init() override;
    void FlashFirst() override;
    void FlashSecond() override;
    void LightFirst() override;
    void LightSecond() override;
    bool HasLightFirst() const { return _hasLightFirst; }

private:
    void Play(const char* aState);

    bool _hasLightFirst = false;
    platform::Ref<platform::Animator> _animator;
};
