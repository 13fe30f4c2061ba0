/*
 * Keeps one Bullet rigid body per Rigidbody component, covering its creation, activation, shape,
 * settings, pose and removal. Hooks such as BodyActive and BodyChanged mostly set flags and queue
 * records; RebuildBody later turns the member colliders into one shape, and ResizeInPlace is a
 * shortcut past it for a lone sphere. Two frames run through the code: the object's pose and the
 * centre-of-mass pose Bullet holds, linked by body = object * principal, so both directions must
 * use the same principal. A body has to be out of the world while its shape is replaced, and its
 * settings go on before it is added back.
 */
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
// Far below Bullet's defaults of 0.8 and 1.0, so slowly drifting bodies go on being simulated
// instead of falling asleep early.
constexpr float kLinearSleep = 0.01f;
constexpr float kAngularSleep = 0.02f;
} // namespace

// ---------------------------------------------------------------- bodies

BodyRec* World::AddBody(Rigidbody& aBody)
{
    // The new body is not put in the world here; RebuildBody does that once the body is active.
    // Mass and inertia given to the constructor are provisional and are replaced by
    // ApplyBodySettings.
    auto rec = std::make_unique<BodyRec>();
    rec->world = this;
    rec->component = &aBody;
    rec->serial = _nextSerial++;
    rec->placeholder = std::make_unique<btSphereShape>(0.01f);
    btRigidBody::btRigidBodyConstructionInfo info(aBody.mass(), nullptr, rec->placeholder.get(), btVector3(1, 1, 1));
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserIndex(int(ObjectKind::Body));
    // The way back from a Bullet object to its record. The record lives on the heap, so the
    // pointer stays good while ownership moves between the owned list and the grave.
    rec->body->setUserPointer(rec.get());
    return AdoptRecord(std::move(rec), _bodies, _ownedBodies);
}

// Sends the colliders below aRoot through ColliderHierarchyChanged, because a body that appears,
// moves or is switched on can change which body owns them.
void World::MarkSubtree(Transform& aRoot)
{
    _subtreeColliders.clear();
    aRoot.gameObject().GetComponentsInChildren<Collider>(_subtreeColliders, true);
    for (Collider* c : _subtreeColliders)
        if (c->_rec)
            ColliderHierarchyChanged(*c->_rec);
}

// A repeated call with the same state returns at once, so nothing is queued again. Switching off
// acts on the world immediately but leaves the search for new owners to the queued colliders,
// which stay in members until then.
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
            // Dropped now rather than at the next sync: a constraint must not go on referring to a
            // body that has just left the world.
            DropConstraint(*j);
            j->dirty = true;
            _dirtyJoints.push_back(j);
        }
    }
    else
    {
        // The subtree is marked as well as the body, since colliders that belonged to a body
        // higher up, or to none, may now belong to this one.
        aRec.dirty = true;
        _dirtyBodies.push_back(&aRec);
        if (aRec.component)
            MarkSubtree(aRec.component->transform());
    }
}

// The flag is not tested before queuing, so a record can be in the list more than once.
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

// Detaches everything that points at the record before retiring it. BodyActive returns early for a
// body that was already inactive, so the loops below cannot rely on it having dropped constraints
// or queued colliders.
void World::RemoveBody(BodyRec& aRec)
{
    BodyActive(aRec, false);
    for (JointRec* j : aRec.joints)
    {
        DropConstraint(*j);
        // The joint stays alive with an empty side. Both sides are tested because the list holds
        // joints that use this body on either one.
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
    // Dirty lists may still name this record; the cleared component and alive flag make
    // RebuildBody return early for it.
    aRec.component = nullptr;
    RetireRecord(aRec, _bodies, _ownedBodies, _bodyGraveNew);
    _orderDirty = true;
}

// Triggers have Bullet objects of their own, so removing the rigid body does not take them along.
// They are removed even when the body itself was not in the world.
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
    // Bullet takes group and mask when the body is added, so a later change to either needs a
    // removal and a new add.
    _world->addRigidBody(aRec.body.get(), aRec.group, aRec.mask);
    aRec.inWorld = true;
}

// Returns false and leaves aOut untouched if any component is NaN or infinite, so callers must
// supply their own fallback.
bool World::ReadPose(const Transform& aTransform, btTransform& aOut)
{
    const Vector3 p = aTransform.position();
    const Quaternion q = aTransform.rotation();
    if (!IsFinite(p) || !std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
        return false;
    aOut = btTransform(ToBt(q), ToBt(p));
    return true;
}

// The fallback undoes body = object * principal. Without rotation, a body at (0, 5, 0) with
// principal origin (0, 1, 0) puts the object at (0, 4, 0). The principal must therefore still be
// the one the body's current pose was made with.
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

// Rebuilds shape, mass frame and filter bits from the members, then puts the body back in the
// world. An inactive body is only taken out.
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
    // Must run before principal is changed below, because the fallback for a bad pose reads the
    // old one.
    ReadBodyPose(aRec, objPose);
    const btTransform invObj = objPose.inverse();
    aRec.builtScale = AbsScale(t.lossyScale());
    aRec.kinematic = rb.isKinematic();

    aRec.solids.clear();
    aRec.triggers.clear();
    // Sorting by creation order makes the child order independent of the order in which colliders
    // joined the body.
    std::sort(aRec.members.begin(), aRec.members.end(),
              [](const ColliderRec* aA, const ColliderRec* aB) { return aA->serial < aB->serial; });
    std::uint32_t group = 0, mask = 0;
    float ccd = BT_LARGE_FLOAT;
    for (ColliderRec* c : aRec.members)
    {
        if (!c->active || !c->component)
            continue;
        const Transform& ct = c->component->transform();
        // The scale is baked into the leaf shape, so a changed scale needs a new shape even when
        // no collider field changed.
        if (c->needsShape || !c->shape || ScaleDiffers(c->builtScale, AbsScale(ct.lossyScale())))
            BuildShape(*c);
        if (!c->validShape)
            continue;
        c->layer = c->component->gameObject().layer();
        Vector3 center{0.0f};
        switch (c->component->shapeKind())
        {
        case ColliderShape::Box:
            center = static_cast<BoxCollider*>(c->component)->center;
            break;
        case ColliderShape::Sphere:
            center = static_cast<SphereCollider*>(c->component)->center;
            break;
        case ColliderShape::Capsule:
            center = static_cast<CapsuleCollider*>(c->component)->center;
            break;
        default:
            break;
        }
        btTransform colliderPose;
        if (!ReadPose(ct, colliderPose))
        {
            LogError(Where(c->component), "collider: the object's position or rotation is not finite; the collider is "
                                          "left out of its body");
            continue;
        }
        const btQuaternion q = colliderPose.getRotation();
        // Most parts (a line's points) sit on their object's origin: no point to transform, no offset.
        btVector3 p = center == Vector3(0.0f) ? colliderPose.getOrigin() : ToBt(ct.TransformPoint(center));
        // The offset is in the collider's own axes and is turned into world axes before it is
        // added.
        if (!c->hullOffset.isZero())
            p += quatRotate(q, c->hullOffset);
        // Relative to the object's pose without its scale. With no rotation, an object at (10, 0,
        // 0) and a collider at (12, 0, 0) give a local origin of (2, 0, 0).
        c->local = invObj * btTransform(q, p);
        // Triggers leave the loop here, so they add nothing to the body's shape, mass, filter bits
        // or continuous collision radius.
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
        // Group and mask are unions over the solids: layers 0 and 3 give group 1 | 8 = 9. A pair
        // let through for one child can thus include children whose layers ignore each other, so
        // this is only a coarse filter.
        group |= 1u << unsigned(c->layer);
        mask |= GlobalSettings().matrix[c->layer];
        if (c->ccdRadius > 0)
            ccd = std::min(ccd, c->ccdRadius);
    }
    aRec.group = int(group);
    aRec.mask = int(mask);
    // The smallest positive radius among the solids wins; with none it becomes 0, which switches
    // continuous collision off in ApplyBodySettings.
    aRec.ccdRadius = ccd < BT_LARGE_FLOAT ? ccd : 0.0f;

    const float mass = rb.mass();
    btCollisionShape* shape = nullptr;
    // The Bullet body keeps pointing at the old compound until setCollisionShape below, which is
    // one reason it had to leave the world first.
    aRec.compound.reset();
    if (aRec.solids.empty())
    {
        // With no solids, group and mask are both still 0, so the tiny sphere meets nothing while
        // the body can still move.
        shape = aRec.placeholder.get();
        aRec.principal = btTransform::getIdentity();
        aRec.inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
    else if (aRec.solids.size() == 1)
    {
        ColliderRec* c = aRec.solids[0];
        shape = c->shape.get();
        // A single collider needs no compound: its own frame becomes the body frame, which puts
        // the centre of mass at the collider's centre.
        aRec.principal = c->local;
        if (c->concave)
            aRec.inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else
            shape->calculateLocalInertia(mass, aRec.inertia);
    }
    else
    {
        const int n = int(aRec.solids.size());
        // The children's tree is built once they sit at their final places: building it while adding and
        // then moving every child to the principal frame costs a tree update per child.
        aRec.compound = std::make_unique<btCompoundShape>(false, n);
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
            // Concave solids get this far only on a kinematic body, whose mass and inertia are set
            // to zero in ApplyBodySettings, so the rough inertia does not affect its motion.
            aRec.principal = btTransform::getIdentity();
            aRec.inertia = btVector3(1, 1, 1) * (0.1f * mass);
        }
        else
        {
            // Uniform density: each child weighs by its volume.
            btAlignedObjectArray<btScalar> masses;
            masses.resize(n);
            // For mass 6 and volumes 1 and 2 the shares are 2 and 4. When the volumes sum to zero,
            // the children share the mass equally.
            for (int i = 0; i < n; ++i)
                masses[i] = total > 0 ? mass * aRec.solids[i]->volume / total : mass / float(n);
            aRec.compound->calculatePrincipalAxisTransform(&masses[0], aRec.principal, aRec.inertia);
            const btTransform inv = aRec.principal.inverse();
            // Moving the children by the inverse cancels the principal in the body's pose, so they
            // stay where they were in the world. The false skips the bounds update for each child;
            // one recalculation follows the loop.
            for (int i = 0; i < n; ++i)
                aRec.compound->updateChildTransform(i, inv * aRec.solids[i]->local, false);
            aRec.compound->recalculateLocalAabb();
        }
        if (n > 8)
            aRec.compound->createAabbTreeFromChildren();
        shape = aRec.compound.get();
    }
    // Bullet reads a zero inertia component as no rotation about that axis, so small or flat
    // shapes get a floor: (0, 2, 2) becomes (1e-6, 2, 2).
    if (!(aRec.inertia.x() > 0) || !(aRec.inertia.y() > 0) || !(aRec.inertia.z() > 0) || !IsFinite(FromBt(aRec.inertia)))
        aRec.inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));

    btRigidBody& body = *aRec.body;
    body.setCollisionShape(shape);
    const btTransform world = objPose * aRec.principal;
    body.setWorldTransform(world);
    // Bullet derives a kinematic body's velocity from the gap between this pose and the world
    // pose; keeping them equal stops a rebuild from counting as movement.
    body.setInterpolationWorldTransform(world);
    body.setCenterOfMassTransform(world);
    // Has to come before the add: it sets the flag that keeps addRigidBody from giving the body
    // the world's gravity.
    ApplyBodySettings(aRec);
    AddBodyToWorld(aRec);
    aRec.poseVersion = t.poseVersion();
    // RemoveBodyFromWorld took the trigger objects out as well, and they are placed again only now
    // that the body has its new pose.
    for (ColliderRec* c : aRec.triggers)
        UpdateColliderObject(*c);
    for (JointRec* j : aRec.joints)
    {
        // Joint frames are stored relative to the centre of mass, which may just have moved.
        j->dirty = true;
        _dirtyJoints.push_back(j);
    }
}

// A lone sphere given another size (a pooled ball sized as it is released) keeps its place in the world:
// taking a body out and back walks every touching pair of the world, each time a ball is reused.
bool World::ResizeInPlace(BodyRec& aRec)
{
    // Returns false when the body needs the full rebuild. With one solid and no triggers or
    // joints, nothing else depends on the shape or the mass frame.
    if (!aRec.inWorld || !aRec.component || aRec.kinematic || aRec.compound || aRec.members.size() != 1 ||
        aRec.solids.size() != 1 || !aRec.triggers.empty() || !aRec.joints.empty())
        return false;
    ColliderRec& c = *aRec.solids[0];
    Transform& t = aRec.component->transform();
    // A sphere centred on the body's own object has an identity local frame, so the principal
    // stays valid at any size.
    if (!c.active || !c.component || !c.validShape || !c.shape || c.shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE ||
        c.component->shapeKind() != ColliderShape::Sphere || &c.component->transform() != &t ||
        static_cast<SphereCollider*>(c.component)->center != Vector3(0.0f))
        return false;
    // A size that cannot be built takes the full rebuild, which leaves the collider out and says why.
    const btVector3 scale = AbsScale(t.lossyScale());
    const float radius = static_cast<SphereCollider*>(c.component)->radius;
    // BuildShape is last in the chain, so it runs only for a usable size. The largest axis is
    // tested: radius 0.5 at scale (1, 2, 1) gives 1.0.
    if (!IsFinite(FromBt(scale)) || !Finite(radius) || !(radius * scale[scale.maxAxis()] > 0) || !BuildShape(c))
        return false;
    aRec.builtScale = AbsScale(t.lossyScale());
    aRec.ccdRadius = c.ccdRadius;
    c.shape->calculateLocalInertia(aRec.component->mass(), aRec.inertia);
    if (!(aRec.inertia.x() > 0) || !(aRec.inertia.y() > 0) || !(aRec.inertia.z() > 0) || !IsFinite(FromBt(aRec.inertia)))
        aRec.inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
    ApplyBodySettings(aRec);
    // Contact points kept from the old size would hold the ball where its old surface was.
    btRigidBody* body = aRec.body.get();
    for (int i = 0, n = _dispatcher->getNumManifolds(); i < n; ++i)
    {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        // Clearing empties the contact points but leaves the manifold with its pair, so the pair
        // itself survives the resize.
        if (m->getBody0() == body || m->getBody1() == body)
            m->clearManifold();
    }
    // Also refreshes the broadphase bounds, which still have the old size.
    Teleport(aRec, true);
    return true;
}

void World::ApplyBodySettings(BodyRec& aRec)
{
    if (!aRec.component)
        return;
    Rigidbody& rb = *aRec.component;
    btRigidBody& body = *aRec.body;
    aRec.kinematic = rb.isKinematic();
    // Both bits are cleared because setMassProps with zero mass sets the static flag itself; a
    // body turning from kinematic to dynamic must not keep either.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    // Bullet calls the contact-added callback only for contacts in which an object carries this
    // flag.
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
        // activate cannot leave DISABLE_DEACTIVATION, so without the forced change a body that was
        // once kinematic would never sleep again.
        if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Comes after setMassProps, because Bullet turns the acceleration into a force using the
    // current mass.
    body.setGravity(rb.useGravity() ? GlobalSettings().gravity : btVector3(0, 0, 0));
    const auto cons = rb.constraints();
    // A factor of 0 cancels motion along that world axis and 1 leaves it free.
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
        // With a radius of 0.5, continuous collision starts once a step moves the body more than
        // 0.5, and it sweeps a sphere of 0.4. A threshold of 0 turns it off.
        body.setCcdMotionThreshold(aRec.ccdRadius);
        body.setCcdSweptSphereRadius(aRec.ccdRadius * 0.8f);
    }
    else
    {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    // Recomputes the world-space inverse inertia from the new inertia and the current orientation,
    // so RebuildBody sets the pose before calling here.
    body.updateInertiaTensor();
}

// Does nothing for a body outside the world; RebuildBody reads the pose when it adds one.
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
    // A kinematic body keeps its old interpolation pose so that Bullet sees the gap as velocity:
    // 0.1 units over a 0.02 s step is 5 units per second. With aJump the gap is closed and the
    // move pushes nothing.
    if (!aRec.kinematic || aJump)
        body.setInterpolationWorldTransform(pose);
    if (!aRec.kinematic)
        body.activate(true);
    _world->updateSingleAabb(&body);
    // Read after ReadBodyPose, which may itself have written the transform.
    aRec.poseVersion = t.poseVersion();
    PlaceTriggers(aRec);
}

// Works from the Bullet body's pose, not the Transform, so the body must be moved first. Triggers
// without an object in the world are skipped.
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

} // namespace platform::phys
