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

// The world's life: Bullet's objects, the contact callbacks and the purge of dropped records. Colliders,
// bodies, the step's sync and the contact diff have files of their own (WorldColliders, WorldBodies,
// WorldSync, WorldContacts).

namespace platform::phys
{

namespace
{
World* gCurrent = nullptr;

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
    _filter = std::make_unique<FilterCallback>();
    MakeBulletWorld();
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

void World::MakeBulletWorld()
{
    _world.reset();
    _solver.reset();
    _broadphase.reset();
    _dispatcher.reset();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    // A ball against a box is the bulk of a ball pile's contacts. Bullet's default sends the pair through
    // the general convex test (GJK, and EPA once the ball's centre sinks into the box's core); the
    // closest-point test on the box is exact for this pair and far cheaper.
    _boxSphere.m_swapped = true;
    _dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &_sphereBox);
    _dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &_boxSphere);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<StepWorld>(*this, _dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    _world->setGravity(GlobalSettings().gravity);
    _world->setForceUpdateAllAabbs(false);
}

void World::RenewIfEmptied()
{
    // Bullet's pair order, contact manifolds and broadphase tree carry the history of bodies long gone,
    // and that order can decide a pile's outcome. A world emptied (a level unloaded) starts again as new,
    // so a level plays the same whatever was played before it.
    if (_broadphase->m_gid == 0 || _world->getNumCollisionObjects() != 0 || _world->getNumConstraints() != 0)
        return;
    MakeBulletWorld();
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

void World::Purge()
{
    _graveOld.clear();
    std::swap(_graveOld, _graveNew);
    _bodyGraveOld.clear();
    std::swap(_bodyGraveOld, _bodyGraveNew);
}

} // namespace platform::phys
