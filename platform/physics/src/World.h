// Internal: the Bullet world and the records behind the physics components.
#pragma once

#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/physics/Collision.h>
#include <platform/physics/PhysicMaterial.h>
#include <platform/physics/Physics.h>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace platform
{
class Collider;
class Rigidbody;
class Joint;
class GameObject;
class Transform;
class Engine;
} // namespace platform

namespace platform::phys
{

struct BodyRec;

enum class ObjectKind : int
{
    Body = 1,
    Collider = 2, // a static collider or a trigger volume
};

class World;

// A collider's material as contacts read it (copied when the shape is built).
struct SurfaceValues
{
    float friction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

struct ColliderRec
{
    World* world = nullptr;
    Collider* component = nullptr; // null once the component is gone
    std::uint32_t serial = 0;      // creation order; pair keys and event order
    bool alive = true;
    bool active = false;     // enabled and its object active in the hierarchy
    bool trigger = false;
    bool needsShape = true;  // fields or scale changed
    bool needsOwner = true;  // hierarchy changed
    bool validShape = false; // the last build gave a usable shape
    bool concave = false;
    int layer = 0;
    int index = -1; // in World::_colliders

    std::unique_ptr<btCollisionShape> shape; // leaf shape with the scale baked in
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btBvhTriangleMeshShape> meshBvh;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    btVector3 builtScale{1, 1, 1};
    SurfaceValues surface;
    float volume = 0;
    float ccdRadius = 0;

    BodyRec* owner = nullptr;                   // the body whose compound holds it; null: static
    std::unique_ptr<btCollisionObject> object;  // own Bullet object (static collider or trigger)
    bool objectInWorld = false;
    btTransform local = btTransform::getIdentity(); // relative to the owner object's unscaled frame
    std::uint64_t poseVersion = 0;                  // static colliders: last pushed transform version
    btVector3 hullOffset{0, 0, 0}; // convex hulls are centred on their centroid; this puts them back
    int looseIndex = -1;           // in World::_loose while it has its own object in the world
    int touching = 0;              // pairs it is part of in the last step's contact list
    bool concaveLogged = false;
    bool parkedRoom = false; // room for it was made in its body's lists while it was parked (see ParkCollider)
    Ref<Collider> self;
    Ref<Rigidbody> body; // the owner's component, for contact records
    ObjectHandle objectHandle;
    ObjectHandle bodyObjectHandle;
};

struct JointRec;

struct BodyRec
{
    World* world = nullptr;
    Rigidbody* component = nullptr;
    std::uint32_t serial = 0;
    bool alive = true;
    bool active = false;
    bool dirty = true;     // compound or mass properties must be rebuilt
    bool refilter = false; // layers or kinematic state changed: re-add to refresh pairs
    bool inWorld = false;
    bool kinematic = false;
    int index = -1;
    int depth = 0;
    btVector3 inertia{1, 1, 1};
    float ccdRadius = 0;

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder; // a body without colliders collides with nothing
    std::vector<ColliderRec*> members;          // every collider whose owner this is
    std::vector<ColliderRec*> solids;           // in compound child order (or the single shape)
    std::vector<ColliderRec*> triggers;
    std::vector<JointRec*> joints; // joints that use this body on either side
    std::size_t parkedColliders = 0; // inactive colliders under it that lists were sized for
    btTransform principal = btTransform::getIdentity(); // body (centre of mass) frame in the object frame
    btVector3 builtScale{1, 1, 1};
    std::uint64_t poseVersion = 0;
    int group = 0;
    int mask = 0;
    btVector3 preLinear{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
    BodyRec* parentBody = nullptr; // the nearest active body above this one in the hierarchy
    // A dynamic body under a moving kinematic body is solved in that body's frame for one step (see Step).
    bool carried = false;
    btVector3 carryLinear{0, 0, 0};
    btVector3 carryAngular{0, 0, 0};
};

struct JointRec
{
    World* world = nullptr;
    Joint* component = nullptr;
    bool alive = true;
    bool active = false;
    bool dirty = true;
    bool broken = false;
    bool missingBodyLogged = false;
    bool ignoring = false; // collisions between a and b switched off for a spring joint
    int index = -1;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    btTransform frameA = btTransform::getIdentity(); // anchor frames in each body's centre-of-mass frame
    btTransform frameB = btTransform::getIdentity(); // (in world space when b is null)
    btJointFeedback feedback; // forces and torques the solver applied in the last step
    btQuaternion restRelative = btQuaternion::getIdentity();
    float referenceAngle = 0;
};

// One touching collider pair of a step; a < b by serial.
struct PairEntry
{
    ColliderRec* a = nullptr;
    ColliderRec* b = nullptr;
    std::uint64_t key = 0;
    bool trigger = false;
    bool sleeping = false;
    bool exited = false; // its exit was already delivered when a side went away
    btVector3 impulseOnA{0, 0, 0};
    std::uint32_t firstPoint = 0;
    std::uint32_t pointCount = 0;
};

struct RawPoint
{
    btVector3 positionA;
    btVector3 positionB;
    btVector3 normalOnB; // from b towards a
    float distance;
};

// Appends a new record to a live list and to the owning list kept in the same order.
template <class Rec>
Rec* AdoptRecord(std::unique_ptr<Rec> aRec, std::vector<Rec*>& aLive,
                 std::vector<std::unique_ptr<Rec>>& aOwned)
{
    aRec->index = int(aLive.size());
    Rec* raw = aRec.get();
    aLive.push_back(raw);
    aOwned.push_back(std::move(aRec));
    return raw;
}

// Swap-removes aRec from a live list and from the owning list kept in the same order, and hands its
// ownership to aGrave: dirty lists may still name the record until the next sync frees it.
template <class Rec>
void RetireRecord(Rec& aRec, std::vector<Rec*>& aLive, std::vector<std::unique_ptr<Rec>>& aOwned,
                  std::vector<std::unique_ptr<Rec>>& aGrave)
{
    const int i = aRec.index;
    if (i >= 0 && i < int(aLive.size()) && aLive[i] == &aRec)
    {
        aGrave.push_back(std::move(aOwned[i]));
        aOwned[i] = std::move(aOwned.back());
        aOwned.pop_back();
        aLive[i] = aLive.back();
        aLive[i]->index = i;
        aLive.pop_back();
    }
    aRec.index = -1;
}

// Bullet's world with the step's own additions just before the bodies move (see World::BeforeIntegrate).
class StepWorld final : public btDiscreteDynamicsWorld
{
public:
    StepWorld(World& aOwner, btDispatcher* aDispatcher, btBroadphaseInterface* aBroadphase,
              btConstraintSolver* aSolver, btCollisionConfiguration* aConfig)
        : btDiscreteDynamicsWorld(aDispatcher, aBroadphase, aSolver, aConfig), _owner(aOwner)
    {
    }

protected:
    void predictUnconstraintMotion(btScalar aDt) override;
    void integrateTransforms(btScalar aDt) override;

private:
    World& _owner;
};

class World
{
public:
    explicit World(Engine* aEngine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    Engine* engine() const { return _engine; }

    // ---- component registration (called from the components' hooks) ----
    ColliderRec* AddCollider(Collider& aCollider);
    void ColliderActive(ColliderRec& aRec, bool aActive);
    void ColliderShapeChanged(ColliderRec& aRec);
    void ColliderHierarchyChanged(ColliderRec& aRec);
    void ColliderTriggerChanged(ColliderRec& aRec);
    void RemoveCollider(ColliderRec& aRec);

    BodyRec* AddBody(Rigidbody& aBody);
    void BodyActive(BodyRec& aRec, bool aActive);
    void BodyChanged(BodyRec& aRec);   // mass, kinematic, constraints, gravity, detection mode
    void BodyHierarchyChanged(BodyRec& aRec);
    void RemoveBody(BodyRec& aRec);
    // Applies mass, gravity, factors, flags of the component to the Bullet body (no rebuild).
    void ApplyBodySettings(BodyRec& aRec);
    // Pushes the object's current transform into the body now (teleport); wakes it. A kinematic body takes
    // the move as its velocity for the next step (so it pushes) unless aJump.
    void Teleport(BodyRec& aRec, bool aJump = false);

    JointRec* AddJoint(Joint& aJoint);
    void JointActive(JointRec& aRec, bool aActive);
    void JointChanged(JointRec& aRec);
    void RemoveJoint(JointRec& aRec);

    void MatrixChanged();
    void GravityChanged();

    // ---- the step ----
    // Structure (dirty colliders, bodies, joints) and then transforms.
    void Sync();
    void SyncStructure();
    void Step(float aDeltaTime);
    bool busy() const { return _inStep || _inDispatch; }

    // ---- queries ----
    bool Raycast(const btVector3& aFrom, const btVector3& aDir, float aMaxDistance, std::uint32_t aMask, bool aTriggers,
                 RaycastHit& aHit);
    void RaycastAll(const btVector3& aFrom, const btVector3& aDir, float aMaxDistance, std::uint32_t aMask,
                    bool aTriggers, std::vector<RaycastHit>& aHits);
    bool SphereCast(const btVector3& aFrom, float aRadius, const btVector3& aDir, float aMaxDistance,
                    std::uint32_t aMask, bool aTriggers, RaycastHit& aHit);
    void OverlapSphere(const btVector3& aCenter, float aRadius, std::uint32_t aMask, bool aTriggers,
                       std::vector<Collider*>& aOut);

    // ---- state read by components ----
    btDiscreteDynamicsWorld& bt() { return *_world; }
    float lastStepLength() const { return _lastDt; }
    std::int64_t steps() const { return _steps; }
    std::size_t bodyCount() const { return _bodies.size(); }
    std::size_t colliderCount() const { return _colliders.size(); }
    std::size_t pairCount() const { return _previous.size(); }
    std::size_t rebuildsLastStep() const { return _rebuilds; }

    // Resolves the collider behind a Bullet object and a child index (or triangle index).
    static ColliderRec* ColliderOf(const btCollisionObject* aObject, int aIndex);
    static ColliderRec* ColliderOfShape(const btCollisionShape* aShape);


private:
    friend struct FilterCallback;
    friend class StepWorld;

    void MakeBulletWorld();
    void RenewIfEmptied();

    // Before the contacts are solved: a body that caps its spin in the step gets the spin this step's
    // torque would give it, held to its cap, so the solver works with the spin it will really have.
    void BeforeSolve(float aDt);
    // Between the solver and the move, on the velocities the bodies are about to move with: a body that
    // caps its spin in the step is held to its cap again (a contact may have spun it), and a fast
    // compound body that would carry a part through a thin static collider moves only up to the touch
    // (Bullet's own continuous collision covers convex bodies only).
    void BeforeIntegrate(float aDt);
    void AfterIntegrate();
    // The fraction of this step's motion a compound body may move, 1 when nothing thin is in the way.
    float CompoundSweep(BodyRec& aRec, const btTransform& aTo);

    void ResolveOwner(ColliderRec& aRec);
    BodyRec* ActiveBodyOn(const GameObject& aObject);
    void SetOwner(ColliderRec& aRec, BodyRec* aOwner);
    void ParkCollider(ColliderRec& aRec);
    bool BuildShape(ColliderRec& aRec);
    void RebuildBody(BodyRec& aRec);
    bool ResizeInPlace(BodyRec& aRec);
    void RemoveBodyFromWorld(BodyRec& aRec);
    void AddBodyToWorld(BodyRec& aRec);
    void UpdateStaticObject(ColliderRec& aRec);
    void RemoveColliderObject(ColliderRec& aRec);
    void UpdateColliderObject(ColliderRec& aRec);
    void ExitPairsOf(ColliderRec& aRec);
    // Queues the collider for the next sync and, when it has an owner body, that body's rebuild.
    void MarkColliderDirty(ColliderRec& aRec);
    void DeliverPair(int aKind, const PairEntry* aRun, std::size_t aRunLength);
    void DeliverSide(int aKind, const PairEntry& aPair, const PairEntry* aRun, std::size_t aRunLength, bool aSideA);
    void RebuildJoint(JointRec& aRec);
    void DropConstraint(JointRec& aRec);
    void PushTransforms();
    void PlaceTriggers(BodyRec& aRec);
    void WriteBack();
    void CollectPairs();
    void DiffAndDispatch();
    void DispatchJointBreaks();
    void CollectBrokenJoints();
    void ApplyJointForces(float aDt);
    void ApplySpringsAndDrag(float aDt);
    void MarkSubtree(Transform& aRoot);
    void SortBodies();
    void DropMarkedBodies();
    void AddCarry(BodyRec& aRec);
    void RemoveCarry(BodyRec& aRec, float aDt);
    void Purge();
    static bool ReadPose(const Transform& aTransform, btTransform& aOut);
    bool ReadBodyPose(BodyRec& aRec, btTransform& aOut);

    Engine* _engine;
    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    btSphereBoxCollisionAlgorithm::CreateFunc _sphereBox, _boxSphere;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<StepWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;

    std::vector<ColliderRec*> _colliders; // alive
    std::vector<BodyRec*> _bodies;        // alive
    std::vector<BodyRec*> _bodyOrder;     // active bodies by hierarchy depth
    std::vector<JointRec*> _joints;       // alive
    std::vector<ColliderRec*> _dirtyColliders;
    std::vector<BodyRec*> _dirtyBodies;
    std::vector<JointRec*> _dirtyJoints;
    // MarkSubtree's list, kept so that a body switched on again (a pooled ball) allocates nothing.
    std::vector<Collider*> _subtreeColliders;
    bool _orderDirty = true;
    bool _matrixDirty = false;
    // Active bodies by object, sorted, for owner lookups within one sync (built on the first lookup;
    // kept allocated between syncs). A null body marks an object with more than one active body.
    std::vector<std::pair<const GameObject*, BodyRec*>> _bodyByObject;
    bool _bodyByObjectValid = false;

    // Records whose components are gone; freed once no pair list can refer to them.
    std::vector<std::unique_ptr<ColliderRec>> _graveNew, _graveOld;
    std::vector<std::unique_ptr<BodyRec>> _bodyGraveNew, _bodyGraveOld;
    std::vector<std::unique_ptr<JointRec>> _jointGrave;
    std::vector<std::unique_ptr<ColliderRec>> _ownedColliders; // alive records, owned
    std::vector<std::unique_ptr<BodyRec>> _ownedBodies;
    std::vector<std::unique_ptr<JointRec>> _ownedJoints;

    std::vector<PairEntry> _current, _previous;
    std::vector<RawPoint> _points;
    std::vector<ContactPoint> _contactScratch;
    std::vector<JointRec*> _brokenJoints;
    std::vector<JointRec*> _breakScratch;
    std::vector<ObjectHandle> _receivers;
    std::vector<ColliderRec*> _loose; // colliders with their own Bullet object in the world
    std::vector<ColliderRec*> _scratchLoose;
    // Query scratch: a query in the drawing loop allocates only to grow these.
    std::vector<std::pair<ColliderRec*, float>> _queryFound;
    std::vector<btVector3> _queryNormals;
    std::vector<std::size_t> _queryOrder;
    // Bodies held back by the compound sweep in this step, with the velocities to give back after the move.
    struct HeldBody
    {
        btRigidBody* body;
        btVector3 linear;
        btVector3 angular;
    };
    std::vector<HeldBody> _held;
    std::vector<btCollisionObject*> _sweepCandidates;
    btManifoldArray _sweepManifolds;
    ColliderRec* _dying = nullptr; // the collider whose exits are being delivered as it goes away

    std::uint64_t _seenLayerChanges = ~std::uint64_t(0);
    std::uint32_t _nextSerial = 1;
    float _lastDt = 0.02f;
    std::int64_t _steps = 0;
    std::size_t _rebuilds = 0;
    bool _inStep = false;
    bool _inDispatch = false;
    bool _synced = false;
};

inline btVector3 ToBt(const Vector3& aV)
{
    return btVector3(aV.x, aV.y, aV.z);
}
inline Vector3 FromBt(const btVector3& aV)
{
    return Vector3(aV.x(), aV.y(), aV.z());
}
inline btQuaternion ToBt(const Quaternion& aQ)
{
    return btQuaternion(aQ.x, aQ.y, aQ.z, aQ.w);
}
inline Quaternion FromBt(const btQuaternion& aQ)
{
    return Quaternion(aQ.w(), aQ.x(), aQ.y(), aQ.z());
}
bool IsFinite(const Vector3& aV);

// Process-wide settings behind the Physics facade.
struct Settings
{
    std::array<std::uint32_t, 32> matrix;
    btVector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    bool allCollide = true; // no pair of layers is ignored (lets the per-child test bail out early)
    Settings() { matrix.fill(0xFFFFFFFFu); }
};
Settings& GlobalSettings();
inline bool LayersCollide(int aLayerA, int aLayerB)
{
    return (GlobalSettings().matrix[aLayerA & 31] & (1u << (aLayerB & 31))) != 0;
}

} // namespace platform::phys
