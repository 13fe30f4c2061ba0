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

} // namespace platform::phys
