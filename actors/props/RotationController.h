// Rotating props: bodies the player turns by hand before the balls flow.
//
//   RotationItem: the turnable body (no gravity, hinged in the scene). Pressed, it shows MatSelect, turns
//     freely and raises EventMouseDown; released, it stops dead and resists (angular drag 20).
//   RotationAxis: the axis object above one RotationItem; a press on its item hands the item's body and the
//     axis to the level's RotationController and activates it.
//   RotationController: one per level, under ManagerControllers. While active its spring joint (the first
//     among its descendants, on a kinematic pulling point) pulls the pressed prop towards the point Dist
//     from the axis in the pointer's direction; drawing is blocked and a cursor shown until the pointer is
//     let go. FreezeOjects (the emitter's start) makes every axis's item collected so far kinematic.
//   Axis: a marker.
#pragma once

#include "actors/props/IRotationEvents.h"
#include "shell/registry/IActiveObject.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

#include <vector>

namespace platform
{
class Camera;
class MeshRenderer;
class Rigidbody;
class SpringJoint;
} // namespace platform

class RotationItem : public platform::Behaviour
{
public:
    platform::Event<RotationItem*> EventMouseDown;
    platform::Color MatSelect{1.0f, 0.85f, 0.3f, 1.0f};

    platform::Rigidbody* Body() const { return _body.Get(); }
    bool IsPressed() const { return _pressed; }

    void SetFreeze();

    void Start() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void TakeParts();
    void Release();

    platform::Ref<platform::Rigidbody> _body;
    platform::Ref<platform::MeshRenderer> _meshRenderer;
    platform::Color _matStart = platform::Color::white();
    bool _taken = false;
    bool _pressed = false;
};

class RotationAxis : public platform::Behaviour
{
public:
    RotationItem* Item() const { return _item.Get(); }
    void SetItemFreeze();

    void Start() override;
    void OnDestroy() override;

private:
    platform::Ref<RotationItem> _item;
    platform::EventSubscription _onDown = 0;
};

class Axis : public platform::Component
{
};

class RotationController : public platform::Behaviour, public IActiveObject, public IRotationEvents
{
public:
    platform::Event<> EventStartRotatingRaised;
    platform::Event<> EventEndRotatingRaised;

    float Dist = 3.0f;
    float SpringKoef = 10.0f;
    float DamperKoef = 0.3f;

    bool IsActive() const { return _isActive; }
    platform::SpringJoint* Joint() const { return _joint.Get(); }
    platform::Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    std::size_t AxisCount() const { return _axisList.size(); }

    void SetData(platform::Rigidbody* aConnectedBody, platform::Transform* aAxis);
    void FreezeOjects();
    // The point the spring pulls the prop towards for a pointer at aScreen (pixels).
    platform::Vector3 PullingPoint(const platform::Vector3& aScreen) const;

    // IActiveObject
    void Initialize() override;
    void Activate() override;
    void Deactivate() override;
    // IRotationEvents
    platform::Event<>& EventStartRotating() override { return EventStartRotatingRaised; }
    platform::Event<>& EventEndRotating() override { return EventEndRotatingRaised; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<platform::SpringJoint> _joint;
    platform::Vector3 _localAnchor{0.0f};
    platform::Ref<platform::Camera> _camera;
    platform::Ref<platform::Rigidbody> _connectedBody;
    platform::Ref<platform::Transform> _axis;
    std::vector<platform::Ref<RotationAxis>> _axisList;
    bool _isActive = false;
    bool _initialized = false;
};
