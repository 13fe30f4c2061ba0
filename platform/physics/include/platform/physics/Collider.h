// Colliders: the shapes bodies collide with.
//
// A collider belongs to the nearest Rigidbody on its own object or an ancestor (its attachedRigidbody);
// all colliders of one body, down to the next body in the hierarchy, form one compound. A collider
// without a body is static scenery. Enabling, disabling, adding, removing or re-parenting a collider,
// and changing its shape fields through the setters below, rebuild the compound before the next step
// or query; writing the public fields directly needs a call to MarkShapeDirty().
//
// Sizes are in the object's local space: the object's world (lossy) scale reaches the shape. A trigger
// (isTrigger) reports OnTriggerEnter/Stay/Exit instead of colliding; it is a separate volume that
// follows its body and also sees sleeping bodies.
//
// Degenerate input (a negative or non-finite size, a mesh with fewer than 4 distinct points for a
// convex hull or no triangles for a concave mesh) is refused with a logged error; the collider then
// takes part in nothing until it is given a valid shape. A concave MeshCollider only works without a
// body or on a kinematic body; on a dynamic body it is left out of the compound with a logged error.
// Main thread only.
#pragma once

#include <platform/core/Component.h>
#include <platform/core/Math.h>
#include <platform/physics/PhysicMaterial.h>

#include <cstdint>
#include <vector>

namespace platform
{

class Rigidbody;
class FieldVisitor;
namespace phys
{
struct ColliderRec;
class World;
} // namespace phys

enum class ColliderShape
{
    Box,
    Sphere,
    Capsule,
    Mesh,
};

class Collider : public Component
{
public:
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool aTrigger);

    // Colliders take part while enabled and their object is active in the hierarchy.
    void SetEnabled(bool aEnabled) { SetEnabledState(aEnabled); }

    // The body this collider is part of, or null (static). Follows re-parenting and bodies added or
    // destroyed above it.
    Rigidbody* attachedRigidbody() const;

    PhysicMaterial material;

    // World bounds of the shape as last built (empty extents when it takes part in nothing).
    Bounds bounds() const;

    virtual ColliderShape shapeKind() const = 0;
    // Call after writing shape fields or material directly.
    void MarkShapeDirty();

    void VisitFields(FieldVisitor& aVisitor) override;

    // Engine hooks.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

protected:
    Collider();

private:
    friend class phys::World;
    bool _isTrigger = false;
    phys::ColliderRec* _rec = nullptr;
};

class BoxCollider : public Collider
{
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};

    void SetCenter(const Vector3& aCenter);
    void SetSize(const Vector3& aSize);
    ColliderShape shapeKind() const override { return ColliderShape::Box; }
    void VisitFields(FieldVisitor& aVisitor) override;
};

class SphereCollider : public Collider
{
public:
    Vector3 center{0.0f};
    float radius = 0.5f;

    void SetCenter(const Vector3& aCenter);
    void SetRadius(float aRadius);
    ColliderShape shapeKind() const override { return ColliderShape::Sphere; }
    void VisitFields(FieldVisitor& aVisitor) override;
};

class CapsuleCollider : public Collider
{
public:
    Vector3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f; // total, caps included; at least 2 * radius
    int direction = 1;   // 0 = x, 1 = y, 2 = z

    void SetCenter(const Vector3& aCenter);
    void SetRadius(float aRadius);
    void SetHeight(float aHeight);
    void SetDirection(int aDirection);
    ColliderShape shapeKind() const override { return ColliderShape::Capsule; }
    void VisitFields(FieldVisitor& aVisitor) override;
};

class MeshCollider : public Collider
{
public:
    bool convex = false;
    std::vector<Vector3> vertices; // local space
    std::vector<int> triangles;    // three indices per triangle (concave); ignored for a convex hull

    void SetConvex(bool aConvex);
    void SetMesh(std::vector<Vector3> aVertices, std::vector<int> aTriangles);
    ColliderShape shapeKind() const override { return ColliderShape::Mesh; }
    void VisitFields(FieldVisitor& aVisitor) override;
};

} // namespace platform
