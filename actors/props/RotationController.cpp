/*
 * Lets the player turn a prop by dragging it on a simulated spring. A press on an item passes
 * through its axis to the controller, which is given the body and the axis first and only then
 * activated. While the button is held, Update moves the pulling point with the pointer and
 * FixedUpdate applies the spring force to the body; the release ends both and brings the prop to
 * rest. A kinematic body counts as frozen: presses, forces and stops leave it alone.
 */
#include "actors/props/RotationController.h"

#include "actors/base/IBallLevelFlow.h"
#include "shell/registry/ManagerControllers.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>
#include <platform/input/Input.h>
#include <platform/physics/Joint.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/Camera.h>
#include <platform/render/MeshRenderer.h>

#include <glm/geometric.hpp>

using namespace platform;

namespace
{
// A released prop resists further turning until it is pressed again.
constexpr float kReleasedAngularDrag = 20.0f;
} // namespace

// ---------------------------------------------------------------- RotationItem

void RotationItem::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("MatSelect", MatSelect);
}

// Runs once, from whichever comes first: Start, a press or a freeze. The start colour has to be
// read before a press changes it, and the body is made dynamic only here, so a freeze that comes
// before Start is not undone by it.
void RotationItem::TakeParts()
{
    if (_taken)
        return;
    _taken = true;
    _body = GetComponent<Rigidbody>();
    if (Rigidbody* body = _body.Get())
    {
        body->SetUseGravity(false);
        body->SetIsKinematic(false);
    }
    _meshRenderer = GetComponent<MeshRenderer>();
    if (MeshRenderer* renderer = _meshRenderer.Get())
        _matStart = renderer->color;
}

void RotationItem::Start()
{
    TakeParts();
    Release();
}

void RotationItem::OnMouseDown()
{
    TakeParts();
    Rigidbody* body = _body.Get();
    // A frozen prop (the balls flow) no longer turns.
    if (body == nullptr || body->isKinematic())
        return;
    _pressed = true;
    if (MeshRenderer* renderer = _meshRenderer.Get())
        renderer->color = MatSelect;
    body->SetAngularDrag(0.0f);
    EventMouseDown.Raise(this);
}

void RotationItem::OnMouseUp()
{
    // A press refused on a frozen prop does not set _pressed, so its release changes nothing.
    if (!_pressed)
        return;
    _pressed = false;
    Release();
}

void RotationItem::Release()
{
    if (MeshRenderer* renderer = _meshRenderer.Get())
        renderer->color = _matStart;
    if (Rigidbody* body = _body.Get(); body && !body->isKinematic())
    {
        body->SetAngularVelocity(Vector3(0.0f));
        body->SetVelocity(Vector3(0.0f));
        body->SetAngularDrag(kReleasedAngularDrag);
    }
}

void RotationItem::SetFreeze()
{
    TakeParts();
    if (Rigidbody* body = _body.Get())
        body->SetIsKinematic(true);
    _pressed = false;
}

// ---------------------------------------------------------------- RotationAxis

void RotationAxis::Start()
{
    _item = GetComponentInChildren<RotationItem>();
    RotationItem* item = _item.Get();
    if (item == nullptr)
        return;
    _onDown = item->EventMouseDown.Subscribe(this, [this](RotationItem* aItem) {
        // Looked up at each press, so the controller may register after this axis has started.
        RotationController* controller = ManagerControllers::GetController<RotationController>();
        if (controller == nullptr)
        {
            LogWarning("actors", "RotationAxis " + gameObject().name() + ": the level has no RotationController");
            return;
        }
        // Activate reads both the body and the axis, so they must be set first.
        controller->SetData(aItem->Body(), &transform());
        controller->Activate();
    });
}

void RotationAxis::OnDestroy()
{
    if (RotationItem* item = _item.Get())
        item->EventMouseDown.Unsubscribe(_onDown);
    _onDown = 0;
}

void RotationAxis::SetItemFreeze()
{
    if (RotationItem* item = _item.Get())
        item->SetFreeze();
}

// ---------------------------------------------------------------- RotationController

void RotationController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Dist", Dist);
    aVisitor.Field("SpringKoef", SpringKoef);
    aVisitor.Field("DamperKoef", DamperKoef);
}

void RotationController::Start()
{
    Initialize();
}

void RotationController::Initialize()
{
    if (_initialized)
        return;
    _initialized = true;
    _camera = Camera::main();
    _joint = GetComponentInChildren<SpringJoint>(true);
    if (!_joint)
        LogWarning("actors", "RotationController " + gameObject().name() + " has no spring joint; props do not turn");
}

void RotationController::SetData(Rigidbody* aConnectedBody, Transform* aAxis)
{
    _connectedBody = aConnectedBody;
    _axis = aAxis;
}

Vector3 RotationController::PullingPoint(const Vector3& aScreen) const
{
    const Transform* axis = _axis.Get();
    if (axis == nullptr)
        return Vector3(0.0f);
    const Vector3 centre = axis->position();
    const Camera* camera = _camera.Get() != nullptr ? _camera.Get() : Camera::main();
    if (camera == nullptr)
        return centre;
    // The depth passed is the camera's distance to the plane z = 0, for a camera looking along +z:
    // at z = -10 it passes 10.
    const Vector3 world = camera->ScreenToWorldPoint(
        Vector3(aScreen.x, aScreen.y, -camera->transform().position().z));
    const Vector3 towards = world - centre;
    const float length = glm::length(towards);
    // With the pointer right on the centre there is no direction to follow, and the division below
    // would be by zero or nearly so.
    if (length <= 1e-5f)
        return centre;
    // The point lies Dist from the centre, however far the pointer is: with the centre at the
    // origin, the pointer at (3, 4, 0) and a Dist of 10, the factor is 10 / 5 = 2 and the result
    // (6, 8, 0).
    return centre + towards * (Dist / length);
}

void RotationController::Activate()
{
    Initialize();
    _isActive = true;
    for (RotationAxis* axis : gameObject().engine().FindObjectsOfType<RotationAxis>())
        _axisList.emplace_back(axis);
    SpringJoint* joint = _joint.Get();
    Rigidbody* body = _connectedBody.Get();
    if (joint != nullptr && body != nullptr)
    {
        const Vector3 pull = PullingPoint(Input::mousePosition());
        // The anchor below is taken at this same point, so the spring starts unstretched and the
        // prop does not jump.
        joint->transform().SetPosition(pull);
        // The spring holds the prop at the point that lies under the pulling point now.
        _localAnchor = body->transform().InverseTransformPoint(pull);
        // A heavier prop gets a proportionally stronger pull: mass 2 with a SpringKoef of 50 gives
        // a spring of 100, and a DamperKoef of 0.1 then gives a damper of 10.
        joint->spring = body->mass() * SpringKoef;
        joint->damper = joint->spring * DamperKoef;
    }
    if (IBallLevelFlow* flow = FindBallLevelFlow("RotationController"))
        flow->SetTurning(true);
    EventStartRotatingRaised.Raise();
}

void RotationController::Update()
{
    if (!_isActive)
        return;
    if (Input::GetMouseButton(0))
    {
        if (SpringJoint* joint = _joint.Get())
            joint->transform().SetPosition(PullingPoint(Input::mousePosition()));
    }
    if (Input::GetMouseButtonUp(0))
    {
        EventEndRotatingRaised.Raise();
        Deactivate();
    }
}

void RotationController::FixedUpdate()
{
    if (!_isActive)
        return;
    const SpringJoint* joint = _joint.Get();
    Rigidbody* body = _connectedBody.Get();
    if (joint == nullptr || body == nullptr || body->isKinematic())
        return;
    // A spring from the pressed point of the prop to the pulling point, damped by the point's speed.
    const Vector3 anchor = body->transform().TransformPoint(_localAnchor);
    const Vector3 arm = anchor - body->worldCenterOfMass();
    // The speed of the anchor itself: the body's own speed plus the part that comes from spinning
    // about its centre of mass.
    const Vector3 speed = body->velocity() + glm::cross(body->angularVelocity(), arm);
    // With spring 100 and damper 10, an anchor 0.5 away from the pulling point and closing at
    // speed 2 gets 50 - 20 = 30 towards it.
    const Vector3 force = joint->spring * (joint->transform().position() - anchor) - joint->damper * speed;
    body->AddForceAtPosition(force, anchor);
}

void RotationController::Deactivate()
{
    if (!_isActive)
        return;
    // The spring may have pulled once more between the item's release and this frame's update: the prop
    // stops where it was let go.
    if (Rigidbody* body = _connectedBody.Get(); body && !body->isKinematic())
    {
        body->SetAngularVelocity(Vector3(0.0f));
        body->SetVelocity(Vector3(0.0f));
    }
    _isActive = false;
    if (IBallLevelFlow* flow = FindBallLevelFlow("RotationController"))
        flow->SetTurning(false);
}

void RotationController::FreezeOjects()
{
    // Works on the axes gathered by Activate; one destroyed since then reads as null and is
    // skipped.
    for (const Ref<RotationAxis>& entry : _axisList)
        if (RotationAxis* axis = entry.Get())
            axis->SetItemFreeze();
}
