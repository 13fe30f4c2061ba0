#include "World.h"
#include "WorldShared.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Transform.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Joint.h>
#include <platform/physics/Rigidbody.h>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace platform::phys
{

namespace
{
constexpr float kMinExtent = 0.0005f;
// More vertices than any authored hull; content beyond it is refused rather than hulled.
constexpr std::size_t kMaxHullVertices = 4096;
} // namespace

// ---------------------------------------------------------------- colliders

ColliderRec* World::AddCollider(Collider& aCollider)
{
    auto rec = std::make_unique<ColliderRec>();
    rec->world = this;
    rec->component = &aCollider;
    rec->serial = _nextSerial++;
    rec->self = Ref<Collider>(&aCollider);
    rec->objectHandle = aCollider.gameObject().handle();
    rec->trigger = aCollider.isTrigger();
    rec->layer = aCollider.gameObject().layer();
    return AdoptRecord(std::move(rec), _colliders, _ownedColliders);
}

void World::ColliderActive(ColliderRec& aRec, bool aActive)
{
    if (aRec.active == aActive)
        return;
    aRec.active = aActive;
    if (!aActive)
        ExitPairsOf(aRec);
    aRec.needsOwner = true;
    MarkColliderDirty(aRec);
    if (!aActive)
        RemoveColliderObject(aRec);
}

void World::MarkColliderDirty(ColliderRec& aRec)
{
    _dirtyColliders.push_back(&aRec);
    if (aRec.owner)
    {
        aRec.owner->dirty = true;
        _dirtyBodies.push_back(aRec.owner);
    }
}

void World::ColliderShapeChanged(ColliderRec& aRec)
{
    aRec.needsShape = true;
    MarkColliderDirty(aRec);
}

void World::ColliderHierarchyChanged(ColliderRec& aRec)
{
    aRec.needsOwner = true;
    MarkColliderDirty(aRec);
}

void World::ColliderTriggerChanged(ColliderRec& aRec)
{
    ExitPairsOf(aRec);
    if (aRec.component)
        aRec.trigger = aRec.component->isTrigger();
    RemoveColliderObject(aRec);
    aRec.object.reset();
    ColliderShapeChanged(aRec);
}

void World::RemoveCollider(ColliderRec& aRec)
{
    ExitPairsOf(aRec);
    RemoveColliderObject(aRec);
    SetOwner(aRec, nullptr);
    aRec.alive = false;
    aRec.active = false;
    aRec.component = nullptr;
    RetireRecord(aRec, _colliders, _ownedColliders, _graveNew);
}

void World::ExitPairsOf(ColliderRec& aRec)
{
    if (_inStep || _inDispatch || aRec.touching == 0)
        return; // the next diff reports them (or there is nothing to report)
    int left = aRec.touching; // pairs of this collider in the list: stop once all are found
    for (std::size_t i = 0; i < _previous.size() && left > 0; ++i)
    {
        PairEntry& p = _previous[i];
        if (p.a != &aRec && p.b != &aRec)
            continue;
        --left;
        if (p.exited)
            continue;
        p.exited = true;
        _inDispatch = true;
        _dying = &aRec;
        DeliverPair(0, &p, 1);
        _dying = nullptr;
        _inDispatch = false;
    }
}

void World::SetOwner(ColliderRec& aRec, BodyRec* aOwner)
{
    if (aRec.owner == aOwner)
        return;
    if (BodyRec* old = aRec.owner)
    {
        // Swap-removed: the rebuild orders the members by serial, and a line taken away one collider at
        // a time must not shift the whole list for each.
        auto it = std::find(old->members.begin(), old->members.end(), &aRec);
        if (it != old->members.end())
        {
            *it = old->members.back();
            old->members.pop_back();
        }
        old->dirty = true;
        _dirtyBodies.push_back(old);
    }
    aRec.owner = aOwner;
    aRec.body = aOwner ? Ref<Rigidbody>(aOwner->component) : Ref<Rigidbody>();
    aRec.bodyObjectHandle = (aOwner && aOwner->component) ? aOwner->component->gameObject().handle() : ObjectHandle{};
    // A solid collider joining a body loses its own static object; triggers keep theirs.
    RemoveColliderObject(aRec);
    if (aOwner)
    {
        aOwner->members.push_back(&aRec);
        aOwner->dirty = true;
        _dirtyBodies.push_back(aOwner);
    }
}

// A collider switched off before it ever joined its body (a pool makes its objects and switches them off):
// its body's lists get room for it now, so that switching the object on in play allocates nothing there.
// The body is the one it would join, whether or not that body is active now.
void World::ParkCollider(ColliderRec& aRec)
{
    if (aRec.parkedRoom || aRec.active || aRec.owner || !aRec.component)
        return;
    aRec.parkedRoom = true;
    for (Transform* t = &aRec.component->transform(); t; t = t->parent())
    {
        const GameObject& go = t->gameObject();
        for (std::size_t i = 0; i < go.componentCount(); ++i)
        {
            auto* rb = dynamic_cast<Rigidbody*>(go.GetComponentAt(i));
            if (!rb || !rb->IsAlive() || !rb->_rec || !rb->_rec->alive)
                continue;
            BodyRec& body = *rb->_rec;
            const std::size_t room = body.members.size() + ++body.parkedColliders;
            body.members.reserve(room);
            (aRec.trigger ? body.triggers : body.solids).reserve(room);
            return;
        }
    }
}

void World::ResolveOwner(ColliderRec& aRec)
{
    aRec.needsOwner = false;
    BodyRec* owner = nullptr;
    if (aRec.component && aRec.active)
        for (Transform* t = &aRec.component->transform(); t && !owner; t = t->parent())
            owner = ActiveBodyOn(t->gameObject());
    SetOwner(aRec, owner);
}

// The first active Rigidbody on aObject in component order, or null. A lookup table of the active bodies
// answers most objects without looking at their components (a launched line has hundreds of colliders
// under one body); only an object holding two active bodies needs the component order.
BodyRec* World::ActiveBodyOn(const GameObject& aObject)
{
    if (!_bodyByObjectValid)
    {
        _bodyByObjectValid = true;
        _bodyByObject.clear();
        // Room for every body, active or not: a pooled object switched on in play allocates nothing here.
        _bodyByObject.reserve(_bodies.size());
        for (BodyRec* b : _bodies)
            if (b->alive && b->active && b->component && b->component->IsAlive())
                _bodyByObject.emplace_back(&b->component->gameObject(), b);
        std::sort(_bodyByObject.begin(), _bodyByObject.end(),
                  [](const auto& aA, const auto& aB) { return std::less<>()(aA.first, aB.first); });
        // Objects with two active bodies keep one entry, marked for the component scan.
        std::size_t out = 0;
        for (std::size_t i = 0; i < _bodyByObject.size(); ++i)
        {
            if (out > 0 && _bodyByObject[out - 1].first == _bodyByObject[i].first)
                _bodyByObject[out - 1].second = nullptr;
            else
                _bodyByObject[out++] = _bodyByObject[i];
        }
        _bodyByObject.resize(out);
    }
    const auto it = std::lower_bound(_bodyByObject.begin(), _bodyByObject.end(), &aObject,
                                     [](const auto& aEntry, const GameObject* aKey) { return std::less<>()(aEntry.first, aKey); });
    if (it == _bodyByObject.end() || it->first != &aObject)
        return nullptr;
    if (it->second)
        return it->second;
    for (std::size_t i = 0; i < aObject.componentCount(); ++i)
    {
        auto* rb = dynamic_cast<Rigidbody*>(aObject.GetComponentAt(i));
        if (rb && rb->IsAlive() && rb->_rec && rb->_rec->active)
            return rb->_rec;
    }
    return nullptr;
}

bool World::BuildShape(ColliderRec& aRec)
{
    aRec.needsShape = false;
    aRec.validShape = false;
    aRec.concave = false;
    RemoveColliderObject(aRec);
    Collider* c = aRec.component;
    if (!c)
        return false;
    const btVector3 scale = AbsScale(c->transform().lossyScale());
    aRec.builtScale = scale;
    aRec.hullOffset = btVector3(0, 0, 0);
    if (!IsFinite(FromBt(scale)))
    {
        LogError(Where(c), "collider scale is not finite; the collider is left out");
        return false;
    }
    std::unique_ptr<btCollisionShape> shape;
    switch (c->shapeKind())
    {
    case ColliderShape::Box:
    {
        auto* box = static_cast<BoxCollider*>(c);
        if (!IsFinite(box->size) || !IsFinite(box->center) || box->size.x < 0 || box->size.y < 0 || box->size.z < 0)
        {
            LogError(Where(c), "BoxCollider size must be finite and not negative; the collider is left out");
            return false;
        }
        btVector3 half = ToBt(box->size) * scale * 0.5f;
        half.setMax(btVector3(kMinExtent, kMinExtent, kMinExtent));
        auto s = std::make_unique<btBoxShape>(half);
        s->setMargin(std::min(0.04f, 0.5f * half.minAxis() == 0 ? 0.04f : 0.5f * half[half.minAxis()]));
        aRec.volume = 8.0f * half.x() * half.y() * half.z();
        aRec.ccdRadius = half[half.minAxis()];
        shape = std::move(s);
        break;
    }
    case ColliderShape::Sphere:
    {
        auto* sphere = static_cast<SphereCollider*>(c);
        const float r = sphere->radius * scale[scale.maxAxis()];
        if (!Finite(sphere->radius) || !IsFinite(sphere->center) || !(r > 0))
        {
            LogError(Where(c), "SphereCollider radius must be finite and above 0; the collider is left out");
            return false;
        }
        // A sphere of another size is resized in place: a pooled ball is given its size as it is released,
        // and that must not allocate. Every path that builds a shape rebuilds its holder before it is used.
        if (aRec.shape && aRec.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
            static_cast<btSphereShape*>(aRec.shape.get())->setUnscaledRadius(r);
        else
            shape = std::make_unique<btSphereShape>(r);
        aRec.volume = 4.18879f * r * r * r;
        aRec.ccdRadius = r;
        break;
    }
    case ColliderShape::Capsule:
    {
        auto* cap = static_cast<CapsuleCollider*>(c);
        const int d = std::clamp(cap->direction, 0, 2);
        const float s1 = scale[(d + 1) % 3], s2 = scale[(d + 2) % 3];
        const float r = cap->radius * std::max(s1, s2);
        const float h = std::max(cap->height * scale[d], 2.0f * r);
        if (!Finite(cap->radius) || !Finite(cap->height) || !IsFinite(cap->center) || !(r > 0))
        {
            LogError(Where(c), "CapsuleCollider radius must be finite and above 0; the collider is left out");
            return false;
        }
        const float cyl = h - 2.0f * r;
        if (d == 0)
            shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (d == 2)
            shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
        else
            shape = std::make_unique<btCapsuleShape>(r, cyl);
        aRec.volume = 3.14159265f * r * r * cyl + 4.18879f * r * r * r;
        aRec.ccdRadius = r;
        break;
    }
    case ColliderShape::Mesh:
    {
        auto* mesh = static_cast<MeshCollider*>(c);
        for (const Vector3& v : mesh->vertices)
            if (!IsFinite(v))
            {
                LogError(Where(c), "MeshCollider has a vertex that is not finite; the collider is left out");
                return false;
            }
        if (mesh->convex)
        {
            if (mesh->vertices.size() > kMaxHullVertices)
            {
                LogError(Where(c), "MeshCollider: a convex hull takes at most " + std::to_string(kMaxHullVertices) +
                                       " vertices, this one has " + std::to_string(mesh->vertices.size()) +
                                       "; the collider is left out");
                return false;
            }
            std::vector<btVector3> pts;
            pts.reserve(mesh->vertices.size());
            for (const Vector3& v : mesh->vertices)
                pts.push_back(ToBt(v) * scale);
            // Duplicates out by sorting (content gives the vertices; comparing every pair is quadratic).
            std::sort(pts.begin(), pts.end(), [](const btVector3& a, const btVector3& b) {
                if (a.x() != b.x())
                    return a.x() < b.x();
                if (a.y() != b.y())
                    return a.y() < b.y();
                return a.z() < b.z();
            });
            pts.erase(std::unique(pts.begin(), pts.end(),
                                  [](const btVector3& a, const btVector3& b) { return (a - b).length2() < 1e-12f; }),
                      pts.end());
            btVector3 centroid(0, 0, 0);
            for (const btVector3& p : pts)
                centroid += p;
            if (pts.size() < 4)
            {
                LogError(Where(c), "MeshCollider: a convex hull needs at least 4 distinct vertices; the collider "
                                   "is left out");
                return false;
            }
            centroid /= float(pts.size());
            btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx = -mn;
            auto hull = std::make_unique<btConvexHullShape>();
            for (const btVector3& p : pts)
            {
                hull->addPoint(p - centroid, false);
                mn.setMin(p);
                mx.setMax(p);
            }
            hull->recalcLocalAabb();
            hull->setMargin(0.005f);
            const btVector3 ext = (mx - mn) * 0.5f;
            if (ext[ext.minAxis()] <= 0)
            {
                LogError(Where(c), "MeshCollider: the convex hull is flat; the collider is left out");
                return false;
            }
            aRec.hullOffset = centroid;
            aRec.volume = 8.0f * ext.x() * ext.y() * ext.z();
            aRec.ccdRadius = ext[ext.minAxis()];
            shape = std::move(hull);
        }
        else
        {
            const auto& tris = mesh->triangles;
            const int n = int(mesh->vertices.size());
            bool ok = !tris.empty() && tris.size() % 3 == 0;
            for (int i : tris)
                ok = ok && i >= 0 && i < n;
            if (!ok)
            {
                LogError(Where(c), "MeshCollider: a concave mesh needs triangles (three valid vertex indices "
                                   "each); the collider is left out");
                return false;
            }
            aRec.meshVertices.clear();
            for (const Vector3& v : mesh->vertices)
                aRec.meshVertices.push_back(ToBt(v));
            aRec.meshIndices = tris;
            aRec.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                int(tris.size() / 3), aRec.meshIndices.data(), int(3 * sizeof(int)), n,
                reinterpret_cast<btScalar*>(aRec.meshVertices.data()), int(sizeof(btVector3)));
            aRec.meshBvh = std::make_unique<btBvhTriangleMeshShape>(aRec.meshArray.get(), true);
            shape = std::make_unique<btScaledBvhTriangleMeshShape>(aRec.meshBvh.get(), scale);
            aRec.concave = true;
            aRec.volume = 0;
            aRec.ccdRadius = 0;
        }
        break;
    }
    }
    // The old shape may still sit in a compound until its owner rebuilds (which is pending whenever a
    // shape is rebuilt), so keep the old one alive until then through the object reset below.
    (shape ? shape.get() : aRec.shape.get())->setUserPointer(&aRec);
    // Read by the contact callback for every new point: kept here so it need not reach the component.
    aRec.surface.friction = c->material.dynamicFriction;
    aRec.surface.bounciness = c->material.bounciness;
    aRec.surface.frictionCombine = c->material.frictionCombine;
    aRec.surface.bounceCombine = c->material.bounceCombine;
    aRec.object.reset();
    aRec.objectInWorld = false;
    if (shape) // null when resized in place
        aRec.shape = std::move(shape);
    aRec.validShape = true;
    aRec.layer = c->gameObject().layer();
    return true;
}

void World::RemoveColliderObject(ColliderRec& aRec)
{
    if (aRec.object && aRec.objectInWorld)
        _world->removeCollisionObject(aRec.object.get());
    aRec.objectInWorld = false;
    if (aRec.looseIndex >= 0)
    {
        const int i = aRec.looseIndex;
        _loose[i] = _loose.back();
        _loose[i]->looseIndex = i;
        _loose.pop_back();
        aRec.looseIndex = -1;
    }
}

void World::UpdateColliderObject(ColliderRec& aRec)
{
    const bool needed = aRec.alive && aRec.active && aRec.validShape && aRec.component &&
                        (!aRec.owner || aRec.trigger);
    if (!needed)
    {
        RemoveColliderObject(aRec);
        return;
    }
    if (aRec.objectInWorld)
        RemoveColliderObject(aRec);
    if (!aRec.object)
        aRec.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *aRec.object;
    o.setCollisionShape(aRec.shape.get());
    o.setUserIndex(int(ObjectKind::Collider));
    o.setUserPointer(&aRec);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (aRec.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT;
    else
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    // Triggers stay awake so that they see sleeping bodies; static scenery sleeps.
    o.forceActivationState(aRec.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    o.setFriction(aRec.component->material.dynamicFriction);
    o.setRestitution(aRec.component->material.bounciness);
    aRec.layer = aRec.component->gameObject().layer();
    if (aRec.owner)
    {
        const btTransform pose = aRec.owner->body->getWorldTransform() * aRec.owner->principal.inverse() * aRec.local;
        o.setWorldTransform(pose);
    }
    else
    {
        const Transform& t = aRec.component->transform();
        Vector3 center{0.0f};
        if (auto* b = dynamic_cast<BoxCollider*>(aRec.component))
            center = b->center;
        else if (auto* s = dynamic_cast<SphereCollider*>(aRec.component))
            center = s->center;
        else if (auto* cp = dynamic_cast<CapsuleCollider*>(aRec.component))
            center = cp->center;
        btTransform objPose;
        if (ReadPose(t, objPose))
        {
            const btQuaternion q = objPose.getRotation();
            const btVector3 p = ToBt(t.TransformPoint(center)) + quatRotate(q, aRec.hullOffset);
            o.setWorldTransform(btTransform(q, p));
        }
        else
            LogError(Where(aRec.component), "collider: the object's position or rotation is not finite; the collider "
                                            "keeps its last pose");
        aRec.local = btTransform::getIdentity();
        aRec.poseVersion = t.poseVersion();
    }
    o.setInterpolationWorldTransform(o.getWorldTransform());
    _world->addCollisionObject(&o, int(1u << unsigned(aRec.layer)), int(GlobalSettings().matrix[aRec.layer]));
    aRec.objectInWorld = true;
    aRec.looseIndex = int(_loose.size());
    _loose.push_back(&aRec);
    // The compound sweep's candidates are loose colliders: room for all of them is made as they come, so
    // a fast line's first sweep in play allocates nothing.
    if (_sweepCandidates.capacity() < _loose.capacity())
        _sweepCandidates.reserve(_loose.capacity());
}

} // namespace platform::phys
