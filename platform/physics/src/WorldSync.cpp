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

// ---------------------------------------------------------------- joints (building lives in WorldJoints.cpp)

void World::MatrixChanged()
{
    _matrixDirty = true;
}

void World::SortBodies()
{
    _orderDirty = false;
    _bodyOrder.clear();
    // Room for every body, active or not: a pooled object switched on in play allocates nothing here.
    _bodyOrder.reserve(_bodies.size());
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
    // The table of active bodies by object answers the walks up without a cast per component (a pool of
    // balls under one holder is walked for each ball); bodies may have come and gone since it was made.
    _bodyByObjectValid = false;
    for (BodyRec* b : _bodyOrder)
    {
        b->parentBody = nullptr;
        for (Transform* t = b->component->transform().parent(); t && !b->parentBody; t = t->parent())
            b->parentBody = ActiveBodyOn(t->gameObject());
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
    _bodyByObjectValid = false;
    for (std::size_t i = 0; i < _dirtyColliders.size(); ++i)
    {
        ColliderRec* c = _dirtyColliders[i];
        if (!c->alive)
            continue;
        if (c->needsOwner)
            ResolveOwner(*c);
        if (!c->owner)
        {
            if (!c->active)
                ParkCollider(*c);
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
            if (ResizeInPlace(*b))
                continue;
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
    // Run-time layer changes must reach the broadphase before the next step and the next query; only
    // looked for when some object's layer changed, since a query can come for every drawn sample.
    if (GameObject::LayerChanges() == _seenLayerChanges)
        return;
    _seenLayerChanges = GameObject::LayerChanges();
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

void StepWorld::predictUnconstraintMotion(btScalar aDt)
{
    _owner.BeforeSolve(float(aDt));
    btDiscreteDynamicsWorld::predictUnconstraintMotion(aDt);
}

void StepWorld::integrateTransforms(btScalar aDt)
{
    _owner.BeforeIntegrate(float(aDt));
    btDiscreteDynamicsWorld::integrateTransforms(aDt);
    _owner.AfterIntegrate();
}

namespace
{
// Static, responding colliders whose box overlaps the swept box and whose filter lets the body hit them.
struct StaticCandidates final : btBroadphaseAabbCallback
{
    std::vector<btCollisionObject*>& out;
    int group;
    int mask;
    StaticCandidates(std::vector<btCollisionObject*>& aOut, int aGroup, int aMask) : out(aOut), group(aGroup), mask(aMask) {}
    bool process(const btBroadphaseProxy* aProxy) override
    {
        auto* o = static_cast<btCollisionObject*>(aProxy->m_clientObject);
        if (o->getUserIndex() == int(ObjectKind::Collider) && o->isStaticObject() && o->hasContactResponse() &&
            (aProxy->m_collisionFilterGroup & mask) != 0 && (group & aProxy->m_collisionFilterMask) != 0)
            out.push_back(o);
        return true;
    }
};

// How deep a static collider is along a world direction: 0 for a surface (a triangle mesh).
float DepthAlong(const btCollisionObject& aObject, const btVector3& aNormal)
{
    const btCollisionShape* shape = aObject.getCollisionShape();
    if (!shape->isConvex())
        return 0.0f;
    const auto* convex = static_cast<const btConvexShape*>(shape);
    const btVector3 n = aNormal * aObject.getWorldTransform().getBasis(); // into the object's frame
    return (convex->localGetSupportingVertex(n) - convex->localGetSupportingVertex(-n)).dot(n);
}
} // namespace

namespace
{
void HoldSpin(btRigidBody& aBody, float aMax)
{
    const btVector3 w = aBody.getAngularVelocity();
    if (w.length2() > aMax * aMax)
        aBody.setAngularVelocity(w * (aMax / w.length()));
}
} // namespace

void World::BeforeSolve(float aDt)
{
    for (BodyRec* b : _bodyOrder)
    {
        if (!b->inWorld || b->kinematic || !b->component || b->carried || !b->component->capSpinInStep())
            continue;
        btRigidBody& body = *b->body;
        if (!body.isActive() || body.getInvMass() <= 0)
            continue;
        // The solver adds the torque's spin itself, unbounded; folded into the velocity here, it is bounded
        // before any contact sees it. The force stays for the solver.
        const btVector3 torque = body.getTotalTorque();
        if (!torque.fuzzyZero())
        {
            const btVector3 force = body.getTotalForce();
            body.setAngularVelocity(body.getAngularVelocity() +
                                    (body.getInvInertiaTensorWorld() * torque) * aDt * body.getAngularFactor());
            body.clearForces();
            body.applyCentralForce(force);
        }
        HoldSpin(body, b->component->maxAngularVelocity());
    }
}

void World::BeforeIntegrate(float aDt)
{
    _held.clear();
    for (BodyRec* b : _bodyOrder)
    {
        // A carried body's velocity holds its carrier's too; it moves with it.
        if (!b->inWorld || b->kinematic || !b->component || b->carried)
            continue;
        btRigidBody& body = *b->body;
        if (!body.isActive() || body.getInvMass() <= 0)
            continue;
        if (b->component->capSpinInStep())
            HoldSpin(body, b->component->maxAngularVelocity());
        if (!b->compound || b->ccdRadius <= 0 ||
            b->component->collisionDetectionMode() == CollisionDetectionMode::Discrete)
            continue;
        btTransform to;
        body.predictIntegratedTransform(aDt, to);
        const float fraction = CompoundSweep(*b, to);
        if (fraction >= 1.0f)
            continue;
        // Moved only up to the touch, it meets the collider's near face in the next step's contacts; the
        // velocity it keeps is the solver's, so the landing bounces and slides as any other.
        _held.push_back({&body, body.getLinearVelocity(), body.getAngularVelocity()});
        body.setLinearVelocity(body.getLinearVelocity() * fraction);
        body.setAngularVelocity(body.getAngularVelocity() * fraction);
    }
}

void World::AfterIntegrate()
{
    for (const HeldBody& h : _held)
    {
        h.body->setLinearVelocity(h.linear);
        h.body->setAngularVelocity(h.angular);
    }
    _held.clear();
}

float World::CompoundSweep(BodyRec& aRec, const btTransform& aTo)
{
    btRigidBody& body = *aRec.body;
    const btCompoundShape& shape = *aRec.compound;
    const btTransform& from = body.getWorldTransform();
    // No part can move as far as the thinnest part's radius: the contacts hold it.
    btVector3 centre;
    btScalar radius = 0;
    shape.getBoundingSphere(centre, radius);
    const btScalar turn = (aTo.getRotation() * from.getRotation().inverse()).getAngle();
    const btScalar reach = (aTo.getOrigin() - from.getOrigin()).length() +
                           std::min(turn, SIMD_2_PI - turn) * (centre.length() + radius);
    if (reach < aRec.ccdRadius)
        return 1.0f;
    btVector3 lo, hi, lo2, hi2;
    shape.getAabb(from, lo, hi);
    shape.getAabb(aTo, lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
    _sweepCandidates.clear();
    StaticCandidates collect(_sweepCandidates, aRec.group, aRec.mask);
    _world->getBroadphase()->aabbTest(lo, hi, collect);
    // A collider the body already touches is left to the contacts, as Bullet leaves it for convex bodies.
    btOverlappingPairCache* pairs = _world->getPairCache();
    std::erase_if(_sweepCandidates, [&](btCollisionObject* aOther) {
        btBroadphasePair* pair = pairs->findPair(body.getBroadphaseHandle(), aOther->getBroadphaseHandle());
        if (!pair || !pair->m_algorithm)
            return false;
        _sweepManifolds.resize(0);
        pair->m_algorithm->getAllContactManifolds(_sweepManifolds);
        for (int i = 0; i < _sweepManifolds.size(); ++i)
            if (_sweepManifolds[i]->getNumContacts() > 0)
                return true;
        return false;
    });
    if (_sweepCandidates.empty())
        return 1.0f;
    float best = 1.0f;
    for (int i = 0; i < shape.getNumChildShapes(); ++i)
    {
        const ColliderRec* part = ColliderOfShape(shape.getChildShape(i));
        if (!part || part->ccdRadius <= 0)
            continue;
        const btTransform a = from * shape.getChildTransform(i);
        const btTransform z = aTo * shape.getChildTransform(i);
        const btVector3 d = z.getOrigin() - a.getOrigin();
        if (d.length2() < part->ccdRadius * part->ccdRadius)
            continue;
        // A sphere a little smaller than the part, as Bullet sweeps convex bodies: the part stops just
        // inside the face, where a contact forms and pushes it back out on the side it came from.
        btSphereShape probe(0.8f * part->ccdRadius);
        btVector3 plo = a.getOrigin(), phi = a.getOrigin();
        plo.setMin(z.getOrigin());
        phi.setMax(z.getOrigin());
        plo -= btVector3(part->ccdRadius, part->ccdRadius, part->ccdRadius);
        phi += btVector3(part->ccdRadius, part->ccdRadius, part->ccdRadius);
        for (btCollisionObject* other : _sweepCandidates)
        {
            const btBroadphaseProxy* proxy = other->getBroadphaseHandle();
            if (!TestAabbAgainstAabb2(plo, phi, proxy->m_aabbMin, proxy->m_aabbMax))
                continue;
            const auto* rec = static_cast<const ColliderRec*>(other->getUserPointer());
            if (rec && !LayersCollide(part->layer, rec->layer))
                continue;
            btCollisionWorld::ClosestConvexResultCallback hit(a.getOrigin(), z.getOrigin());
            btCollisionWorld::objectQuerySingle(&probe, a, z, other, other->getCollisionShape(),
                                                other->getWorldTransform(), hit, 0);
            if (!hit.hasHit() || hit.m_closestHitFraction >= best)
                continue;
            const btVector3 n = hit.m_hitNormalWorld;
            const btScalar into = -d.dot(n);
            if (into <= 0)
                continue;
            // Only a move that would end past the collider's middle needs holding back: short of it, the
            // contact pushes the part out the way it came, as it does for any landing.
            const btScalar past = (1.0f - hit.m_closestHitFraction) * into;
            if (past <= 0.5f * (DepthAlong(*other, n) + probe.getRadius()))
                continue;
            best = hit.m_closestHitFraction;
        }
    }
    return best;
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
    RenewIfEmptied();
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

} // namespace platform::phys
