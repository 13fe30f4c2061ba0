/*
 * Links collider components to records in the physics world and passes their changes on. Awake
 * obtains the record, enabling and disabling switch it on and off, and OnDestroy or the destructor
 * gives it back. Shape setters store the value first and then mark the shape dirty, so they also
 * work before a record exists. The bounds come from the record, not from the component's fields.
 */
#include "ComponentWorld.h"
#include "World.h"

#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Joint.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/physics/Rigidbody.h>

#include <cmath>
#include <string>

namespace platform
{

using phys::FromBt;
using phys::IsFinite;
using phys::ToBt;

Collider::Collider() = default;

// OnDestroy clears _rec after its own removal, so a record is not removed twice; this path serves
// a collider deleted without that call.
Collider::~Collider()
{
    if (_rec && _rec->world)
        _rec->world->RemoveCollider(*_rec);
    _rec = nullptr;
}

void Collider::SetIsTrigger(bool aTrigger)
{
    if (_isTrigger == aTrigger)
        return;
    _isTrigger = aTrigger;
    if (_rec)
        _rec->world->ColliderTriggerChanged(*_rec);
}

Rigidbody* Collider::attachedRigidbody() const
{
    if (!_rec)
        return nullptr;
    // A pending hierarchy change can give the collider another body, so the structure is synced
    // before the owner is read. While the world is busy the sync is skipped and the answer is the
    // owner as last recorded.
    if (!_rec->world->busy())
        _rec->world->SyncStructure();
    return _rec->owner ? _rec->owner->component : nullptr;
}

Bounds Collider::bounds() const
{
    Bounds out;
    if (!_rec || !_rec->shape || !_rec->validShape)
        return out;
    btTransform pose;
    // A collider whose own object is in the world has its pose there. One that is part of a body
    // gets it by undoing principal and then applying local: a body at (0, 5, 0) with principal a
    // pure shift of (0, 1, 0), nothing rotated, gives (0, 4, 0) before local.
    if (_rec->objectInWorld)
        pose = _rec->object->getWorldTransform();
    else if (_rec->owner && _rec->owner->inWorld)
        pose = _rec->owner->body->getWorldTransform() * _rec->owner->principal.inverse() * _rec->local;
    else
        return out;
    btVector3 mn, mx;
    _rec->shape->getAabb(pose, mn, mx);
    out.center = FromBt((mn + mx) * 0.5f);
    out.extents = FromBt((mx - mn) * 0.5f);
    return out;
}

void Collider::MarkShapeDirty()
{
    if (_rec)
        _rec->world->ColliderShapeChanged(*_rec);
}

void Collider::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("isTrigger", _isTrigger);
    aVisitor.Field("material", material);
}

void Collider::Awake()
{
    if (!_rec)
        _rec = WorldOf(*this).AddCollider(*this);
}

void Collider::OnEnable()
{
    Awake();
    // VisitFields hands out _isTrigger directly, past SetIsTrigger, so the record takes the
    // current value before it goes active.
    _rec->trigger = _isTrigger;
    _rec->world->ColliderActive(*_rec, true);
}

void Collider::OnDisable()
{
    if (_rec)
        _rec->world->ColliderActive(*_rec, false);
}

void Collider::OnDestroy()
{
    if (_rec)
        _rec->world->RemoveCollider(*_rec);
    _rec = nullptr;
}

void Collider::OnTransformParentChanged()
{
    if (_rec)
        _rec->world->ColliderHierarchyChanged(*_rec);
}

void BoxCollider::SetCenter(const Vector3& aCenter)
{
    center = aCenter;
    MarkShapeDirty();
}
void BoxCollider::SetSize(const Vector3& aSize)
{
    size = aSize;
    MarkShapeDirty();
}
void BoxCollider::VisitFields(FieldVisitor& aVisitor)
{
    Collider::VisitFields(aVisitor);
    aVisitor.Field("center", center);
    aVisitor.Field("size", size);
}

void SphereCollider::SetCenter(const Vector3& aCenter)
{
    center = aCenter;
    MarkShapeDirty();
}
void SphereCollider::SetRadius(float aRadius)
{
    radius = aRadius;
    MarkShapeDirty();
}
void SphereCollider::VisitFields(FieldVisitor& aVisitor)
{
    Collider::VisitFields(aVisitor);
    aVisitor.Field("center", center);
    aVisitor.Field("radius", radius);
}

void CapsuleCollider::SetCenter(const Vector3& aCenter)
{
    center = aCenter;
    MarkShapeDirty();
}
void CapsuleCollider::SetRadius(float aRadius)
{
    radius = aRadius;
    MarkShapeDirty();
}
void CapsuleCollider::SetHeight(float aHeight)
{
    height = aHeight;
    MarkShapeDirty();
}
void CapsuleCollider::SetDirection(int aDirection)
{
    // Direction 3 on a capsule set to 1 is logged and leaves 1 in place, without marking the shape
    // dirty.
    if (aDirection < 0 || aDirection > 2)
    {
        LogError(Path(), "CapsuleCollider direction must be 0, 1 or 2; kept " + std::to_string(direction));
        return;
    }
    direction = aDirection;
    MarkShapeDirty();
}
void CapsuleCollider::VisitFields(FieldVisitor& aVisitor)
{
    Collider::VisitFields(aVisitor);
    aVisitor.Field("center", center);
    aVisitor.Field("radius", radius);
    aVisitor.Field("height", height);
    aVisitor.Field("direction", direction);
}

void MeshCollider::SetConvex(bool aConvex)
{
    convex = aConvex;
    MarkShapeDirty();
}
void MeshCollider::SetMesh(std::vector<Vector3> aVertices, std::vector<int> aTriangles)
{
    vertices = std::move(aVertices);
    triangles = std::move(aTriangles);
    MarkShapeDirty();
}
void MeshCollider::VisitFields(FieldVisitor& aVisitor)
{
    Collider::VisitFields(aVisitor);
    aVisitor.Field("convex", convex);
    aVisitor.Field("vertices", vertices);
    aVisitor.Field("triangles", triangles);
}

} // namespace platform
