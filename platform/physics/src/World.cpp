#include "World.h"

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
World* gCurrent = nullptr;

constexpr float kLinearSleep = 0.01f;
constexpr float kAngularSleep = 0.02f;
constexpr float kMinExtent = 0.0005f;

bool Finite(float aV)
{
    return std::isfinite(aV);
}

btVector3 AbsScale(const Vector3& aS)
{
    return btVector3(std::fabs(aS.x), std::fabs(aS.y), std::fabs(aS.z));
}

bool ScaleDiffers(const btVector3& aA, const btVector3& aB)
{
    const btVector3 d = aA - aB;
    const float tol = 1e-5f * std::max(1.0f, aA.length());
    return std::fabs(d.x()) > tol || std::fabs(d.y()) > tol || std::fabs(d.z()) > tol;
}

ColliderRec* RecOfWrapper(const btCollisionObjectWrapper* aWrap)
{
    for (const btCollisionObjectWrapper* w = aWrap; w; w = w->m_parent)
        if (void* p = w->getCollisionShape()->getUserPointer())
            return static_cast<ColliderRec*>(p);
    return nullptr;
}

float Combine(PhysicMaterialCombine aMode, float aA, float aB)
{
    switch (aMode)
    {
    case PhysicMaterialCombine::Minimum:
        return std::min(aA, aB);
    case PhysicMaterialCombine::Multiply:
        return aA * aB;
    case PhysicMaterialCombine::Maximum:
        return std::max(aA, aB);
    case PhysicMaterialCombine::Average:
    default:
        return (aA + aB) * 0.5f;
    }
}

// Per-point friction and bounciness from the two colliders' materials (a compound has one Bullet
// friction only, so the callback is what lets each child keep its own material).
bool ContactAdded(btManifoldPoint& aPoint, const btCollisionObjectWrapper* aWrap0, int, int,
                  const btCollisionObjectWrapper* aWrap1, int, int)
{
    const ColliderRec* a = RecOfWrapper(aWrap0);
    const ColliderRec* b = RecOfWrapper(aWrap1);
    static const SurfaceValues kDefault;
    const SurfaceValues& ma = a ? a->surface : kDefault;
    const SurfaceValues& mb = b ? b->surface : kDefault;
    const auto frictionMode = std::max(ma.frictionCombine, mb.frictionCombine);
    const auto bounceMode = std::max(ma.bounceCombine, mb.bounceCombine);
    aPoint.m_combinedFriction = std::max(0.0f, Combine(frictionMode, ma.friction, mb.friction));
    aPoint.m_combinedRestitution = std::clamp(Combine(bounceMode, ma.bounciness, mb.bounciness), 0.0f, 1.0f);
    return true;
}

// Layer matrix per child collider: the broadphase only sees a compound's combined layers.
bool ChildPair(const btCollisionShape* aShape0, const btCollisionShape* aShape1)
{
    if (GlobalSettings().allCollide)
        return true;
    const ColliderRec* a = World::ColliderOfShape(aShape0);
    const ColliderRec* b = World::ColliderOfShape(aShape1);
    if (!a || !b)
        return true;
    return LayersCollide(a->layer, b->layer);
}

struct Side
{
    BodyRec* body = nullptr;
    bool dynamic = false;
    bool trigger = false;
    int group = 0;
    int mask = 0;
};

Side Describe(const btCollisionObject* aObject)
{
    Side s;
    if (aObject->getUserIndex() == int(ObjectKind::Body))
    {
        auto* b = static_cast<BodyRec*>(aObject->getUserPointer());
        s.body = b;
        s.dynamic = !b->kinematic;
        s.group = b->group;
        s.mask = b->mask;
    }
    else if (aObject->getUserIndex() == int(ObjectKind::Collider))
    {
        auto* c = static_cast<ColliderRec*>(aObject->getUserPointer());
        s.body = c->owner;
        s.dynamic = c->owner && !c->owner->kinematic;
        s.trigger = c->trigger;
        s.group = int(1u << unsigned(c->layer));
        s.mask = int(GlobalSettings().matrix[c->layer]);
    }
    return s;
}

bool PairAllowed(const btCollisionObject* aA, const btCollisionObject* aB)
{
    const Side a = Describe(aA);
    const Side b = Describe(aB);
    if ((a.group & b.mask) == 0 || (b.group & a.mask) == 0)
        return false;
    if (a.body && a.body == b.body)
        return false;
    if (a.trigger || b.trigger)
        return a.body || b.body;
    return a.dynamic || b.dynamic;
}

std::string Where(const Component* aComponent)
{
    return aComponent ? aComponent->Path() : std::string("physics");
}

} // namespace

struct FilterCallback final : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* aProxy0, btBroadphaseProxy* aProxy1) const override
    {
        return PairAllowed(static_cast<const btCollisionObject*>(aProxy0->m_clientObject),
                           static_cast<const btCollisionObject*>(aProxy1->m_clientObject));
    }
};

Settings& GlobalSettings()
{
    static Settings settings;
    return settings;
}

bool IsFinite(const Vector3& aV)
{
    return Finite(aV.x) && Finite(aV.y) && Finite(aV.z);
}

World::World(Engine* aEngine) : _engine(aEngine)
{
    _config = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _config.get());
    _filter = std::make_unique<FilterCallback>();
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    _world->setGravity(GlobalSettings().gravity);
    _world->setForceUpdateAllAabbs(false);
    gContactAddedCallback = &ContactAdded;
    gCompoundChildShapePairCallback = &ChildPair;
    gCompoundCompoundChildShapePairCallback = &ChildPair;
    _current.reserve(256);
    _previous.reserve(256);
    _points.reserve(1024);
    _contactScratch.reserve(64);
    _receivers.reserve(16);
    gCurrent = this;
}

World::~World()
{
    for (auto& j : _ownedJoints)
        DropConstraint(*j);
    for (auto& c : _ownedColliders)
        RemoveColliderObject(*c);
    for (auto& b : _ownedBodies)
        RemoveBodyFromWorld(*b);
    for (auto& c : _ownedColliders)
        if (c->component)
            c->component->_rec = nullptr;
    for (auto& b : _ownedBodies)
        if (b->component)
            b->component->_rec = nullptr;
    for (auto& j : _ownedJoints)
        if (j->component)
            j->component->_rec = nullptr;
    if (gCurrent == this)
        gCurrent = nullptr;
}

World* World::Current()
{
    return gCurrent;
}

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
        auto it = std::find(old->members.begin(), old->members.end(), &aRec);
        if (it != old->members.end())
            old->members.erase(it);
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

void World::ResolveOwner(ColliderRec& aRec)
{
    aRec.needsOwner = false;
    BodyRec* owner = nullptr;
    if (aRec.component && aRec.active)
    {
        for (Transform* t = &aRec.component->transform(); t && !owner; t = t->parent())
        {
            const GameObject& go = t->gameObject();
            for (std::size_t i = 0; i < go.componentCount(); ++i)
            {
                auto* rb = dynamic_cast<Rigidbody*>(go.GetComponentAt(i));
                if (rb && rb->IsAlive() && rb->_rec && rb->_rec->active)
                {
                    owner = rb->_rec;
                    break;
                }
            }
        }
    }
    SetOwner(aRec, owner);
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
            std::vector<btVector3> pts;
            pts.reserve(mesh->vertices.size());
            btVector3 centroid(0, 0, 0);
            for (const Vector3& v : mesh->vertices)
            {
                const btVector3 p = ToBt(v) * scale;
                bool dup = false;
                for (const btVector3& q : pts)
                    if ((q - p).length2() < 1e-12f)
                    {
                        dup = true;
                        break;
                    }
                if (!dup)
                {
                    pts.push_back(p);
                    centroid += p;
                }
            }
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
    shape->setUserPointer(&aRec);
    // Read by the contact callback for every new point: kept here so it need not reach the component.
    aRec.surface.friction = c->material.dynamicFriction;
    aRec.surface.bounciness = c->material.bounciness;
    aRec.surface.frictionCombine = c->material.frictionCombine;
    aRec.surface.bounceCombine = c->material.bounceCombine;
    aRec.object.reset();
    aRec.objectInWorld = false;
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
}

// ---------------------------------------------------------------- bodies

BodyRec* World::AddBody(Rigidbody& aBody)
{
    auto rec = std::make_unique<BodyRec>();
    rec->world = this;
    rec->component = &aBody;
    rec->serial = _nextSerial++;
    rec->placeholder = std::make_unique<btSphereShape>(0.01f);
    btRigidBody::btRigidBodyConstructionInfo info(aBody.mass(), nullptr, rec->placeholder.get(), btVector3(1, 1, 1));
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserIndex(int(ObjectKind::Body));
    rec->body->setUserPointer(rec.get());
    return AdoptRecord(std::move(rec), _bodies, _ownedBodies);
}

void World::MarkSubtree(Transform& aRoot)
{
    std::vector<Collider*> found;
    aRoot.gameObject().GetComponentsInChildren<Collider>(found, true);
    for (Collider* c : found)
        if (c->_rec)
            ColliderHierarchyChanged(*c->_rec);
}

void World::BodyActive(BodyRec& aRec, bool aActive)
{
    if (aRec.active == aActive)
        return;
    aRec.active = aActive;
    _orderDirty = true;
    if (!aActive)
    {
        RemoveBodyFromWorld(aRec);
        for (ColliderRec* c : aRec.members)
        {
            c->needsOwner = true;
            _dirtyColliders.push_back(c);
        }
        for (JointRec* j : aRec.joints)
        {
            DropConstraint(*j);
            j->dirty = true;
            _dirtyJoints.push_back(j);
        }
    }
    else
    {
        aRec.dirty = true;
        _dirtyBodies.push_back(&aRec);
        if (aRec.component)
            MarkSubtree(aRec.component->transform());
    }
}

void World::BodyChanged(BodyRec& aRec)
{
    aRec.dirty = true;
    _dirtyBodies.push_back(&aRec);
}

void World::BodyHierarchyChanged(BodyRec& aRec)
{
    _orderDirty = true;
    if (aRec.component)
        MarkSubtree(aRec.component->transform());
}

void World::RemoveBody(BodyRec& aRec)
{
    BodyActive(aRec, false);
    for (JointRec* j : aRec.joints)
    {
        DropConstraint(*j);
        if (j->a == &aRec)
            j->a = nullptr;
        if (j->b == &aRec)
            j->b = nullptr;
        j->dirty = true;
        _dirtyJoints.push_back(j);
    }
    aRec.joints.clear();
    for (ColliderRec* c : aRec.members)
    {
        c->owner = nullptr;
        c->body = Ref<Rigidbody>();
        c->bodyObjectHandle = {};
        c->needsOwner = true;
        _dirtyColliders.push_back(c);
    }
    aRec.members.clear();
    aRec.solids.clear();
    aRec.triggers.clear();
    aRec.alive = false;
    aRec.component = nullptr;
    RetireRecord(aRec, _bodies, _ownedBodies, _bodyGraveNew);
    _orderDirty = true;
}

void World::RemoveBodyFromWorld(BodyRec& aRec)
{
    if (aRec.inWorld)
        _world->removeRigidBody(aRec.body.get());
    aRec.inWorld = false;
    for (ColliderRec* t : aRec.triggers)
        RemoveColliderObject(*t);
}

void World::AddBodyToWorld(BodyRec& aRec)
{
    if (aRec.inWorld)
        return;
    _world->addRigidBody(aRec.body.get(), aRec.group, aRec.mask);
    aRec.inWorld = true;
}

bool World::ReadPose(const Transform& aTransform, btTransform& aOut)
{
    const Vector3 p = aTransform.position();
    const Quaternion q = aTransform.rotation();
    if (!IsFinite(p) || !std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
        return false;
    aOut = btTransform(ToBt(q), ToBt(p));
    return true;
}

bool World::ReadBodyPose(BodyRec& aRec, btTransform& aOut)
{
    Transform& t = aRec.component->transform();
    if (ReadPose(t, aOut))
        return true;
    // Keep the body where it was and put its object back there, so nothing downstream sees the bad pose.
    aOut = aRec.body->getWorldTransform() * aRec.principal.inverse();
    LogError(Where(aRec.component), "Rigidbody: the object's position or rotation is not finite; the body keeps its "
                                    "last pose");
    t.SetPositionAndRotation(FromBt(aOut.getOrigin()), FromBt(aOut.getRotation()));
    return false;
}

void World::RebuildBody(BodyRec& aRec)
{
    aRec.dirty = false;
    if (!aRec.alive || !aRec.component)
        return;
    ++_rebuilds;
    RemoveBodyFromWorld(aRec);
    if (!aRec.active)
        return;
    Rigidbody& rb = *aRec.component;
    Transform& t = rb.transform();
    btTransform objPose;
    ReadBodyPose(aRec, objPose);
    const btTransform invObj = objPose.inverse();
    aRec.builtScale = AbsScale(t.lossyScale());
    aRec.kinematic = rb.isKinematic();

    aRec.solids.clear();
    aRec.triggers.clear();
    std::sort(aRec.members.begin(), aRec.members.end(),
              [](const ColliderRec* aA, const ColliderRec* aB) { return aA->serial < aB->serial; });
    std::uint32_t group = 0, mask = 0;
    float ccd = BT_LARGE_FLOAT;
    for (ColliderRec* c : aRec.members)
    {
        if (!c->active || !c->component)
            continue;
        const Transform& ct = c->component->transform();
        if (c->needsShape || !c->shape || ScaleDiffers(c->builtScale, AbsScale(ct.lossyScale())))
            BuildShape(*c);
        if (!c->validShape)
            continue;
        c->layer = c->component->gameObject().layer();
        Vector3 center{0.0f};
        if (auto* b = dynamic_cast<BoxCollider*>(c->component))
            center = b->center;
        else if (auto* s = dynamic_cast<SphereCollider*>(c->component))
            center = s->center;
        else if (auto* cp = dynamic_cast<CapsuleCollider*>(c->component))
            center = cp->center;
        btTransform colliderPose;
        if (!ReadPose(ct, colliderPose))
        {
            LogError(Where(c->component), "collider: the object's position or rotation is not finite; the collider is "
                                          "left out of its body");
            continue;
        }
        const btQuaternion q = colliderPose.getRotation();
        const btVector3 p = ToBt(ct.TransformPoint(center)) + quatRotate(q, c->hullOffset);
        c->local = invObj * btTransform(q, p);
        if (c->trigger)
        {
            aRec.triggers.push_back(c);
            continue;
        }
        if (c->concave && !aRec.kinematic)
        {
            if (!c->concaveLogged)
                LogError(Where(c->component), "a concave MeshCollider cannot be part of a dynamic body; make it "
                                              "convex or the body kinematic (left out)");
            c->concaveLogged = true;
            continue;
        }
        aRec.solids.push_back(c);
        group |= 1u << unsigned(c->layer);
        mask |= GlobalSettings().matrix[c->layer];
        if (c->ccdRadius > 0)
            ccd = std::min(ccd, c->ccdRadius);
    }
    aRec.group = int(group);
    aRec.mask = int(mask);
    aRec.ccdRadius = ccd < BT_LARGE_FLOAT ? ccd : 0.0f;

    const float mass = rb.mass();
    btCollisionShape* shape = nullptr;
    aRec.compound.reset();
    if (aRec.solids.empty())
    {
        shape = aRec.placeholder.get();
        aRec.principal = btTransform::getIdentity();
        aRec.inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
    else if (aRec.solids.size() == 1)
    {
        ColliderRec* c = aRec.solids[0];
        shape = c->shape.get();
        aRec.principal = c->local;
        if (c->concave)
            aRec.inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else
            shape->calculateLocalInertia(mass, aRec.inertia);
    }
    else
    {
        const int n = int(aRec.solids.size());
        aRec.compound = std::make_unique<btCompoundShape>(n > 8, n);
        bool anyConcave = false;
        float total = 0;
        for (ColliderRec* c : aRec.solids)
        {
            aRec.compound->addChildShape(c->local, c->shape.get());
            anyConcave = anyConcave || c->concave;
            total += c->volume;
        }
        if (anyConcave)
        {
            aRec.principal = btTransform::getIdentity();
            aRec.inertia = btVector3(1, 1, 1) * (0.1f * mass);
        }
        else
        {
            // Uniform density: each child weighs by its volume.
            btAlignedObjectArray<btScalar> masses;
            masses.resize(n);
            for (int i = 0; i < n; ++i)
                masses[i] = total > 0 ? mass * aRec.solids[i]->volume / total : mass / float(n);
            aRec.compound->calculatePrincipalAxisTransform(&masses[0], aRec.principal, aRec.inertia);
            const btTransform inv = aRec.principal.inverse();
            for (int i = 0; i < n; ++i)
                aRec.compound->updateChildTransform(i, inv * aRec.solids[i]->local, false);
            aRec.compound->recalculateLocalAabb();
        }
        shape = aRec.compound.get();
    }
    if (!(aRec.inertia.x() > 0) || !(aRec.inertia.y() > 0) || !(aRec.inertia.z() > 0) || !IsFinite(FromBt(aRec.inertia)))
        aRec.inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));

    btRigidBody& body = *aRec.body;
    body.setCollisionShape(shape);
    const btTransform world = objPose * aRec.principal;
    body.setWorldTransform(world);
    body.setInterpolationWorldTransform(world);
    body.setCenterOfMassTransform(world);
    ApplyBodySettings(aRec);
    AddBodyToWorld(aRec);
    aRec.poseVersion = t.poseVersion();
    for (ColliderRec* c : aRec.triggers)
        UpdateColliderObject(*c);
    for (JointRec* j : aRec.joints)
    {
        j->dirty = true;
        _dirtyJoints.push_back(j);
    }
}

void World::ApplyBodySettings(BodyRec& aRec)
{
    if (!aRec.component)
        return;
    Rigidbody& rb = *aRec.component;
    btRigidBody& body = *aRec.body;
    aRec.kinematic = rb.isKinematic();
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (aRec.kinematic)
    {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // Kinematic bodies get their velocity from the move each step, so they never sleep.
        body.forceActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        body.setCollisionFlags(flags);
        body.setMassProps(rb.mass(), aRec.inertia);
        if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity() ? GlobalSettings().gravity : btVector3(0, 0, 0));
    const auto cons = rb.constraints();
    body.setLinearFactor(btVector3(HasFlag(cons, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                   HasFlag(cons, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                   HasFlag(cons, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    body.setAngularFactor(btVector3(HasFlag(cons, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                    HasFlag(cons, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                    HasFlag(cons, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    body.setDamping(0, 0);
    body.setSleepingThresholds(kLinearSleep, kAngularSleep);
    if (rb.collisionDetectionMode() != CollisionDetectionMode::Discrete && !aRec.kinematic && aRec.ccdRadius > 0)
    {
        body.setCcdMotionThreshold(aRec.ccdRadius);
        body.setCcdSweptSphereRadius(aRec.ccdRadius * 0.8f);
    }
    else
    {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    body.updateInertiaTensor();
}

void World::Teleport(BodyRec& aRec, bool aJump)
{
    if (!aRec.component || !aRec.inWorld)
        return;
    const Transform& t = aRec.component->transform();
    btTransform objPose;
    ReadBodyPose(aRec, objPose);
    const btTransform pose = objPose * aRec.principal;
    btRigidBody& body = *aRec.body;
    body.setWorldTransform(pose);
    if (!aRec.kinematic || aJump)
        body.setInterpolationWorldTransform(pose);
    if (!aRec.kinematic)
        body.activate(true);
    _world->updateSingleAabb(&body);
    aRec.poseVersion = t.poseVersion();
    PlaceTriggers(aRec);
}

void World::PlaceTriggers(BodyRec& aRec)
{
    if (aRec.triggers.empty())
        return;
    const btTransform objPose = aRec.body->getWorldTransform() * aRec.principal.inverse();
    for (ColliderRec* c : aRec.triggers)
        if (c->objectInWorld)
        {
            c->object->setWorldTransform(objPose * c->local);
            _world->updateSingleAabb(c->object.get());
        }
}

// ---------------------------------------------------------------- joints (building lives in Joints.cpp)

void World::MatrixChanged()
{
    _matrixDirty = true;
}

void World::SortBodies()
{
    _orderDirty = false;
    _bodyOrder.clear();
    for (BodyRec* b : _bodies)
    {
        if (!b->active || !b->component)
            continue;
        int depth = 0;
        for (Transform* t = b->component->transform().parent(); t; t = t->parent())
            ++depth;
        b->depth = depth;
        _bodyOrder.push_back(b);
    }
    std::sort(_bodyOrder.begin(), _bodyOrder.end(), [](const BodyRec* aA, const BodyRec* aB) {
        return aA->depth != aB->depth ? aA->depth < aB->depth : aA->serial < aB->serial;
    });
    for (BodyRec* b : _bodyOrder)
    {
        b->parentBody = nullptr;
        for (Transform* t = b->component->transform().parent(); t && !b->parentBody; t = t->parent())
        {
            const GameObject& go = t->gameObject();
            for (std::size_t i = 0; i < go.componentCount(); ++i)
            {
                auto* rb = dynamic_cast<Rigidbody*>(go.GetComponentAt(i));
                if (rb && rb->IsAlive() && rb->_rec && rb->_rec->active)
                {
                    b->parentBody = rb->_rec;
                    break;
                }
            }
        }
    }
}

void World::DropMarkedBodies()
{
    // A body destroyed with Destroy stays until the end of the frame, but it must stop simulating and
    // writing its pose at once: its colliders may already belong to a body above it (a gear that caught it).
    for (std::size_t i = 0; i < _bodies.size(); ++i)
    {
        BodyRec* b = _bodies[i];
        if (!b->active || !b->component || b->component->IsAlive())
            continue;
        for (ColliderRec* c : b->members)
            if (c->active && (!c->component || !c->component->IsAlive()))
            {
                // Going with it: out of the world now; the next diff reports its exits.
                c->active = false;
                RemoveColliderObject(*c);
            }
        BodyActive(*b, false);
    }
}

void World::AddCarry(BodyRec& aRec)
{
    aRec.carried = false;
    const BodyRec* carrier = aRec.parentBody;
    if (!carrier || !carrier->kinematic || !carrier->inWorld || aRec.kinematic || !aRec.body->isActive())
        return;
    if (carrier->preLinear.isZero() && carrier->preAngular.isZero())
        return;
    // The move of the carrier already reached this body through the hierarchy (a teleport); solving it in
    // the carrier's frame keeps the carrier's push from moving it a second time.
    btRigidBody& body = *aRec.body;
    const btVector3 r = body.getCenterOfMassPosition() - carrier->body->getCenterOfMassPosition();
    aRec.carryLinear = carrier->preLinear + carrier->preAngular.cross(r);
    aRec.carryAngular = carrier->preAngular;
    body.setLinearVelocity(body.getLinearVelocity() + aRec.carryLinear);
    body.setAngularVelocity(body.getAngularVelocity() + aRec.carryAngular);
    aRec.preLinear = body.getLinearVelocity();
    aRec.preAngular = body.getAngularVelocity();
    aRec.carried = true;
}

void World::RemoveCarry(BodyRec& aRec, float aDt)
{
    if (!aRec.carried)
        return;
    aRec.carried = false;
    btRigidBody& body = *aRec.body;
    body.setLinearVelocity(body.getLinearVelocity() - aRec.carryLinear);
    body.setAngularVelocity(body.getAngularVelocity() - aRec.carryAngular);
    btTransform pose = body.getWorldTransform();
    pose.setOrigin(pose.getOrigin() - aRec.carryLinear * aDt);
    const float angle = aRec.carryAngular.length() * aDt;
    if (angle > 0)
        pose.setRotation(btQuaternion(aRec.carryAngular.normalized(), -angle) * pose.getRotation());
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    _world->updateSingleAabb(&body);
}

void World::GravityChanged()
{
    _world->setGravity(GlobalSettings().gravity);
    for (BodyRec* b : _bodies)
        if (b->inWorld)
            ApplyBodySettings(*b);
}

void World::Sync()
{
    if (_inStep)
        return;
    SyncStructure();
    PushTransforms();
}

void World::SyncStructure()
{
    if (_inStep)
        return;
    DropMarkedBodies();
    if (_matrixDirty)
    {
        _matrixDirty = false;
        for (BodyRec* b : _bodies)
            if (b->active)
                BodyChanged(*b);
        for (ColliderRec* c : _colliders)
            if (c->active && !c->owner)
            {
                c->needsOwner = true;
                _dirtyColliders.push_back(c);
            }
    }
    // Colliders first: they decide which bodies are dirty. Entries may repeat; the flags make repeats cheap.
    for (std::size_t i = 0; i < _dirtyColliders.size(); ++i)
    {
        ColliderRec* c = _dirtyColliders[i];
        if (!c->alive)
            continue;
        if (c->needsOwner)
            ResolveOwner(*c);
        if (!c->owner)
        {
            if (c->needsShape || (c->active && !c->shape))
                BuildShape(*c);
            if (c->active)
                UpdateColliderObject(*c);
        }
        else
        {
            c->owner->dirty = true;
            _dirtyBodies.push_back(c->owner);
        }
    }
    _dirtyColliders.clear();
    for (std::size_t i = 0; i < _dirtyBodies.size(); ++i)
    {
        BodyRec* b = _dirtyBodies[i];
        if (b->alive && b->dirty)
            RebuildBody(*b);
    }
    _dirtyBodies.clear();
    if (_orderDirty)
        SortBodies();
    for (std::size_t i = 0; i < _dirtyJoints.size(); ++i)
    {
        JointRec* j = _dirtyJoints[i];
        if (j->alive && j->dirty)
            RebuildJoint(*j);
    }
    _dirtyJoints.clear();
}

void World::PushTransforms()
{
    for (BodyRec* b : _bodyOrder)
    {
        if (!b->inWorld || !b->component)
            continue;
        const Transform& t = b->component->transform();
        const std::uint64_t v = t.poseVersion();
        if (v == b->poseVersion)
            continue;
        if (ScaleDiffers(b->builtScale, AbsScale(t.lossyScale())))
        {
            for (ColliderRec* c : b->members)
                c->needsShape = true;
            RebuildBody(*b);
            continue;
        }
        Teleport(*b);
    }
    _scratchLoose.clear();
    for (ColliderRec* c : _loose)
        if (!c->owner && c->component && c->component->transform().poseVersion() != c->poseVersion)
            _scratchLoose.push_back(c);
    for (ColliderRec* c : _scratchLoose)
    {
        if (ScaleDiffers(c->builtScale, AbsScale(c->component->transform().lossyScale())))
            BuildShape(*c);
        UpdateColliderObject(*c);
    }
    // Run-time layer changes: cheap to check, and they must reach the broadphase before the next step.
    for (ColliderRec* c : _colliders)
    {
        if (!c->active || !c->component || !c->validShape)
            continue;
        const int layer = c->component->gameObject().layer();
        if (layer == c->layer)
            continue;
        c->layer = layer;
        if (c->owner)
            RebuildBody(*c->owner);
        else
            UpdateColliderObject(*c);
    }
}

// ---------------------------------------------------------------- the step

void World::ApplySpringsAndDrag(float aDt)
{
    for (BodyRec* b : _bodyOrder)
    {
        if (!b->inWorld || b->kinematic || !b->component)
            continue;
        btRigidBody& body = *b->body;
        if (body.isActive())
        {
            const float drag = b->component->drag();
            const float angularDrag = b->component->angularDrag();
            if (drag > 0)
                body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + drag * aDt)));
            if (angularDrag > 0)
                body.setAngularVelocity(body.getAngularVelocity() * (1.0f / (1.0f + angularDrag * aDt)));
        }
    }
}

void World::Step(float aDt)
{
    if (busy())
    {
        LogError("physics", "PhysicsWorld::Step called during a step or its event dispatch; ignored");
        return;
    }
    _rebuilds = 0;
    _lastDt = aDt;
    Sync();
    // Nothing refers to removed joints once the sync has run.
    _jointGrave.clear();
    ApplyJointForces(aDt);
    ApplySpringsAndDrag(aDt);
    for (BodyRec* b : _bodyOrder)
    {
        b->carried = false;
        b->preLinear = b->body->getLinearVelocity();
        b->preAngular = b->body->getAngularVelocity();
        if (b->kinematic && b->inWorld)
        {
            // The move since the last step becomes this step's velocity (what the solver pushes with).
            btVector3 lin, ang;
            btTransformUtil::calculateVelocity(b->body->getInterpolationWorldTransform(), b->body->getWorldTransform(),
                                               aDt, lin, ang);
            b->preLinear = lin;
            b->preAngular = ang;
        }
        else if (b->parentBody && b->inWorld)
            AddCarry(*b); // parents come first in this order, so their velocity is known
    }
    _inStep = true;
    _world->stepSimulation(aDt, 0, aDt);
    _inStep = false;
    ++_steps;
    for (BodyRec* b : _bodyOrder)
    {
        if (!b->inWorld || b->kinematic || !b->component)
            continue;
        RemoveCarry(*b, aDt);
        btRigidBody& body = *b->body;
        const float maxW = b->component->maxAngularVelocity();
        const btVector3 w = body.getAngularVelocity();
        if (w.length2() > maxW * maxW)
            body.setAngularVelocity(w * (maxW / w.length()));
    }
    WriteBack();
    CollectBrokenJoints();
    CollectPairs();
    _inDispatch = true;
    DispatchJointBreaks();
    DiffAndDispatch();
    _inDispatch = false;
    Purge();
}

void World::WriteBack()
{
    for (BodyRec* b : _bodyOrder)
    {
        if (!b->inWorld || !b->component)
            continue;
        if (b->kinematic)
        {
            PlaceTriggers(*b);
            continue;
        }
        btRigidBody& body = *b->body;
        if (!body.isActive())
            continue;
        const btTransform pose = body.getWorldTransform() * b->principal.inverse();
        Transform& t = b->component->transform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b->poseVersion = t.poseVersion();
        PlaceTriggers(*b);
    }
}

ColliderRec* World::ColliderOfShape(const btCollisionShape* aShape)
{
    return aShape ? static_cast<ColliderRec*>(aShape->getUserPointer()) : nullptr;
}

ColliderRec* World::ColliderOf(const btCollisionObject* aObject, int aIndex)
{
    if (!aObject)
        return nullptr;
    if (aObject->getUserIndex() == int(ObjectKind::Collider))
        return static_cast<ColliderRec*>(aObject->getUserPointer());
    if (aObject->getUserIndex() != int(ObjectKind::Body))
        return nullptr;
    // The body's solid list is in compound child order: no need to touch the child shapes.
    const auto* body = static_cast<const BodyRec*>(aObject->getUserPointer());
    const std::size_t n = body->solids.size();
    if (n == 1)
        return body->solids[0];
    if (aIndex < 0 || std::size_t(aIndex) >= n)
        return nullptr;
    return body->solids[std::size_t(aIndex)];
}

void World::CollectPairs()
{
    _current.clear();
    _points.clear();
    const int n = _dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i)
    {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0)
            continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderRec* c0 = ColliderOf(o0, first.m_index0);
        ColliderRec* c1 = ColliderOf(o1, first.m_index1);
        if (!c0 || !c1 || c0 == c1 || !c0->alive || !c1->alive)
            continue;
        const bool swap = c0->serial > c1->serial;
        PairEntry e;
        e.a = swap ? c1 : c0;
        e.b = swap ? c0 : c1;
        e.key = (std::uint64_t(e.a->serial) << 32) | e.b->serial;
        e.trigger = c0->trigger || c1->trigger;
        e.sleeping = !o0->isActive() && !o1->isActive();
        e.firstPoint = std::uint32_t(_points.size());
        e.pointCount = std::uint32_t(count);
        btVector3 impulse0(0, 0, 0);
        for (int p = 0; p < count; ++p)
        {
            const btManifoldPoint& pt = m->getContactPoint(p);
            impulse0 += pt.m_normalWorldOnB * pt.m_appliedImpulse;
            RawPoint rp;
            rp.positionA = swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA();
            rp.positionB = swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
            rp.normalOnB = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            rp.distance = pt.getDistance();
            _points.push_back(rp);
        }
        e.impulseOnA = swap ? -impulse0 : impulse0;
        _current.push_back(e);
    }
    std::sort(_current.begin(), _current.end(),
              [](const PairEntry& aA, const PairEntry& aB) { return aA.key < aB.key; });
}

void World::DiffAndDispatch()
{
    // Exits, then enters, then stays; _current may hold several manifolds per pair (runs of one key).
    for (int pass = 0; pass < 3; ++pass)
    {
        std::size_t i = 0, j = 0;
        while (i < _previous.size() || j < _current.size())
        {
            const std::uint64_t pk = i < _previous.size() ? _previous[i].key : ~std::uint64_t(0);
            const std::uint64_t ck = j < _current.size() ? _current[j].key : ~std::uint64_t(0);
            std::size_t run = 0;
            if (j < _current.size())
                while (j + run < _current.size() && _current[j + run].key == ck)
                    ++run;
            if (pk < ck)
            {
                if (pass == 0 && !_previous[i].exited)
                    DeliverPair(0, &_previous[i], 1);
                ++i;
            }
            else if (ck < pk)
            {
                if (pass == 1)
                    DeliverPair(1, &_current[j], run);
                j += run;
            }
            else
            {
                if (pass == 2 && !_previous[i].exited)
                {
                    bool sleeping = true;
                    for (std::size_t r = 0; r < run; ++r)
                        sleeping = sleeping && _current[j + r].sleeping && !_current[j + r].trigger;
                    if (!sleeping)
                        DeliverPair(2, &_current[j], run);
                }
                else if (pass == 2 && _previous[i].exited)
                    DeliverPair(1, &_current[j], run); // gone and back within one step
                ++i;
                j += run;
            }
        }
    }
    // Keep one entry per touching pair for the next diff.
    for (const PairEntry& p : _previous)
    {
        --p.a->touching;
        --p.b->touching;
    }
    _previous.clear();
    for (std::size_t j = 0; j < _current.size(); ++j)
        if (j == 0 || _current[j].key != _current[j - 1].key)
        {
            _previous.push_back(_current[j]);
            _previous.back().exited = false;
            ++_current[j].a->touching;
            ++_current[j].b->touching;
        }
}

void World::DeliverPair(int aKind, const PairEntry* aRun, std::size_t aRunLength)
{
    DeliverSide(aKind, aRun[0], aRun, aRunLength, true);
    DeliverSide(aKind, aRun[0], aRun, aRunLength, false);
}

void World::DeliverSide(int aKind, const PairEntry& aPair, const PairEntry* aRun, std::size_t aRunLength, bool aSideA)
{
    ColliderRec* self = aSideA ? aPair.a : aPair.b;
    ColliderRec* other = aSideA ? aPair.b : aPair.a;
    const bool trigger = aPair.trigger;
    if (!trigger)
    {
        // Contact events need a dynamic body on one side.
        const bool dynA = self->owner && !self->owner->kinematic;
        const bool dynB = other->owner && !other->owner->kinematic;
        if (!dynA && !dynB && aKind != 0)
            return;
    }
    const ComponentHook hook = trigger ? (aKind == 0 ? HookOnTriggerExit : aKind == 1 ? HookOnTriggerEnter : HookOnTriggerStay)
                                       : (aKind == 0 ? HookOnCollisionExit
                                                     : aKind == 1 ? HookOnCollisionEnter : HookOnCollisionStay);
    // Receivers: live components of the collider's object, then of its body's object when different.
    _receivers.clear();
    const ObjectHandle objects[2] = {self->objectHandle, self->bodyObjectHandle};
    for (int k = 0; k < 2; ++k)
    {
        if (!objects[k] || (k == 1 && objects[1] == objects[0]))
            continue;
        // The handles were taken from game objects: a live one still names that object.
        auto* go = static_cast<GameObject*>(Object::Resolve(objects[k]));
        if (!go || !go->activeInHierarchy())
            continue;
        for (std::size_t i = 0; i < go->componentCount(); ++i)
        {
            Component* comp = go->GetComponentAt(i);
            if (comp && comp->HasHook(hook) && comp->IsAlive())
                _receivers.push_back(comp->handle());
        }
    }
    if (_receivers.empty())
        return;
    // A collider going away mid-contact is still readable during its own OnDisable / OnDestroy.
    Collider* selfCollider = self == _dying ? self->component : self->self.Get();
    Collider* otherCollider = other == _dying ? other->component : other->self.Get();
    // Trigger hooks take the other collider by reference: nothing to pass once it is gone.
    if (trigger && !otherCollider)
        return;

    Collision record;
    if (!trigger)
    {
        Rigidbody* otherBody = other->body.Get();
        record.collider = otherCollider;
        record.rigidbody = otherBody;
        GameObject* otherObject = nullptr;
        if (otherBody)
            otherObject = &otherBody->gameObject();
        else if (otherCollider)
            otherObject = &otherCollider->gameObject();
        record.gameObject = otherObject;
        record.transform = otherObject ? &otherObject->transform() : nullptr;
        record.thisCollider = selfCollider;
        record.thisRigidbody = self->body.Get();
        const btVector3 vSelf = (self->owner && self->owner->alive) ? self->owner->preLinear : btVector3(0, 0, 0);
        const btVector3 vOther = (other->owner && other->owner->alive) ? other->owner->preLinear : btVector3(0, 0, 0);
        record.relativeVelocity = FromBt(vOther - vSelf);
        if (aKind != 0)
        {
            _contactScratch.clear();
            btVector3 impulse(0, 0, 0);
            for (std::size_t r = 0; r < aRunLength; ++r)
            {
                const PairEntry& e = aRun[r];
                impulse += aSideA ? e.impulseOnA : -e.impulseOnA;
                for (std::uint32_t p = 0; p < e.pointCount; ++p)
                {
                    const RawPoint& rp = _points[e.firstPoint + p];
                    ContactPoint cp;
                    cp.point = FromBt((rp.positionA + rp.positionB) * 0.5f);
                    cp.normal = FromBt(aSideA ? rp.normalOnB : -rp.normalOnB);
                    cp.separation = rp.distance;
                    cp.thisCollider = selfCollider;
                    cp.otherCollider = otherCollider;
                    _contactScratch.push_back(cp);
                }
            }
            record.impulse = FromBt(impulse);
            record.contacts = std::span<const ContactPoint>(_contactScratch.data(), _contactScratch.size());
        }
    }
    for (const ObjectHandle h : _receivers)
    {
        auto* comp = static_cast<Component*>(Object::Resolve(h));
        if (!comp || !comp->isActiveAndEnabled())
            continue;
        if (trigger)
        {
            Collider* o = other == _dying ? other->component : other->self.Get();
            if (!o)
                return;
            if (aKind == 0)
                comp->OnTriggerExit(*o);
            else if (aKind == 1)
                comp->OnTriggerEnter(*o);
            else
                comp->OnTriggerStay(*o);
        }
        else
        {
            record.collider = other == _dying ? other->component : other->self.Get();
            if (aKind == 0)
                comp->OnCollisionExit(record);
            else if (aKind == 1)
                comp->OnCollisionEnter(record);
            else
                comp->OnCollisionStay(record);
        }
    }
}

void World::Purge()
{
    _graveOld.clear();
    std::swap(_graveOld, _graveNew);
    _bodyGraveOld.clear();
    std::swap(_bodyGraveOld, _bodyGraveNew);
}

} // namespace platform::phys
