/*
 * Turns joint components into Bullet constraints, or into forces applied by hand, and breaks them
 * when their load passes a limit. Changes only mark a record dirty; RebuildJoint later tears down
 * the old constraint and builds a new one from the component. In each step ApplyJointForces runs
 * before the solver, CollectBrokenJoints reads the solver's feedback after it, and
 * DispatchJointBreaks then tells listeners and destroys the joints. Spring joints have no
 * constraint, so their break test sits in ApplyJointForces. Both tests feed _brokenJoints, and the
 * broken flag keeps a joint from being rebuilt or driven again.
 */
#include "World.h"

#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Transform.h>
#include <platform/physics/Joint.h>
#include <platform/physics/Rigidbody.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

namespace platform::phys
{

namespace
{
void Unlink(BodyRec* aBody, JointRec* aJoint)
{
    if (!aBody)
        return;
    auto it = std::find(aBody->joints.begin(), aBody->joints.end(), aJoint);
    if (it != aBody->joints.end())
        aBody->joints.erase(it);
}

// A null body stands for the world and is skipped. The search keeps a joint from being listed
// twice, which matters because Unlink erases a single entry.
void Link(BodyRec* aBody, JointRec* aJoint)
{
    if (aBody && std::find(aBody->joints.begin(), aBody->joints.end(), aJoint) == aBody->joints.end())
        aBody->joints.push_back(aJoint);
}

// Both limits infinite means the joint can't break, so CollectBrokenJoints skips its feedback
// maths. One finite limit is enough to be tested.
bool Breakable(const Joint& aJoint)
{
    return std::isfinite(aJoint.breakForce) || std::isfinite(aJoint.breakTorque);
}
} // namespace

JointRec* World::AddJoint(Joint& aJoint)
{
    auto rec = std::make_unique<JointRec>();
    rec->world = this;
    rec->component = &aJoint;
    return AdoptRecord(std::move(rec), _joints, _ownedJoints);
}

// Switching off drops the constraint at once instead of waiting for the next sync, so it stops
// acting immediately. The record is still queued, because RebuildJoint is what unlinks it from its
// bodies.
void World::JointActive(JointRec& aRec, bool aActive)
{
    if (aRec.active == aActive)
        return;
    aRec.active = aActive;
    if (!aActive)
        DropConstraint(aRec);
    JointChanged(aRec);
}

// Queues without checking for duplicates: the first rebuild clears dirty, and SyncStructure then
// passes over repeats of the same record.
void World::JointChanged(JointRec& aRec)
{
    aRec.dirty = true;
    _dirtyJoints.push_back(&aRec);
}

void World::RemoveJoint(JointRec& aRec)
{
    // Must come before a and b are cleared, since DropConstraint needs both bodies to switch their
    // mutual collision back on.
    DropConstraint(aRec);
    Unlink(aRec.a, &aRec);
    Unlink(aRec.b, &aRec);
    aRec.a = aRec.b = nullptr;
    // _dirtyJoints may still hold this record. SyncStructure tests alive before using an entry,
    // and Step empties _jointGrave only after its sync.
    aRec.alive = false;
    aRec.active = false;
    aRec.component = nullptr;
    RetireRecord(aRec, _joints, _ownedJoints, _jointGrave);
    _brokenJoints.erase(std::remove(_brokenJoints.begin(), _brokenJoints.end(), &aRec), _brokenJoints.end());
}

void World::DropConstraint(JointRec& aRec)
{
    if (aRec.constraint)
    {
        // The Bullet world holds a raw pointer, so the constraint has to leave it before reset
        // frees the object.
        _world->removeConstraint(aRec.constraint.get());
        aRec.constraint.reset();
    }
    // Only the spring path sets ignoring. Constraints get the same effect through addConstraint,
    // and removeConstraint undoes that.
    if (aRec.ignoring && aRec.a && aRec.b)
    {
        aRec.a->body->setIgnoreCollisionCheck(aRec.b->body.get(), false);
        aRec.b->body->setIgnoreCollisionCheck(aRec.a->body.get(), false);
    }
    aRec.ignoring = false;
}

void World::RebuildJoint(JointRec& aRec)
{
    // Everything old is undone before any early return below, so a joint that can't be built ends
    // up with no constraint, no links and null bodies.
    aRec.dirty = false;
    DropConstraint(aRec);
    Unlink(aRec.a, &aRec);
    Unlink(aRec.b, &aRec);
    aRec.a = aRec.b = nullptr;
    // A joint marked destroyed goes at the end of the frame; its body may already have left.
    if (!aRec.active || aRec.broken || !aRec.component || !aRec.component->IsAlive())
        return;
    Joint& joint = *aRec.component;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    if (!own || !own->_rec || !own->_rec->active)
    {
        if (!aRec.missingBodyLogged)
            LogError(joint.Path(), "a joint needs a Rigidbody on its object; it does nothing");
        // Logged once per record, since a joint may be rebuilt many times while its body is
        // missing.
        aRec.missingBodyLogged = true;
        return;
    }
    BodyRec* a = own->_rec;
    Rigidbody* connected = joint.connectedBody();
    // A connected body without an active record counts as none, and the joint is then pinned to
    // the world.
    BodyRec* b = (connected && connected->_rec && connected->_rec->active) ? connected->_rec : nullptr;
    if (b == a)
    {
        LogError(joint.Path(), "a joint cannot connect a body to itself; it does nothing");
        return;
    }
    // Body rebuilds come first because the frames below are taken from the bodies' current
    // transforms, and both must be in the world to be constrained.
    if (a->dirty)
        RebuildBody(*a);
    if (b && b->dirty)
        RebuildBody(*b);
    if (!a->inWorld || (b && !b->inWorld))
        return;
    aRec.a = a;
    aRec.b = b;
    Link(a, &aRec);
    Link(b, &aRec);

    const Transform& ta = joint.transform();
    const Vector3 anchorWorld = ta.TransformPoint(joint.anchor);
    Vector3 axisWorld = ta.TransformDirection(joint.axis);
    // Written as a negated comparison so that a NaN length also takes the fallback axis;
    // normalizing a zero vector would give NaN.
    if (!(glm::length(axisWorld) > 1e-6f) || !IsFinite(axisWorld))
        axisWorld = Vector3(1, 0, 0);
    axisWorld = glm::normalize(axisWorld);
    // Written back to the component. With a connected body the anchor is in that body's local
    // space; without one it is a world point.
    if (joint.autoConfigureConnectedAnchor)
        joint.connectedAnchor = b ? b->component->transform().InverseTransformPoint(anchorWorld) : anchorWorld;
    const Vector3 connectedWorld = b ? b->component->transform().TransformPoint(joint.connectedAnchor) : joint.connectedAnchor;

    btRigidBody& ra = *a->body;
    const btTransform wa = ra.getWorldTransform();
    const btTransform wb = b ? b->body->getWorldTransform() : btTransform::getIdentity();
    // Goes through world space because Bullet's body frame need not match the object's transform:
    // WriteBack has to undo the principal offset between them.
    const btVector3 pivotA = wa.inverse() * ToBt(anchorWorld);
    const btVector3 pivotB = b ? wb.inverse() * ToBt(connectedWorld) : ToBt(connectedWorld);
    // The transpose of a rotation is its inverse. For a body turned 90 degrees about z, world axis
    // (0,1,0) becomes (1,0,0) in its own frame.
    const btVector3 axisA = wa.getBasis().transpose() * ToBt(axisWorld);
    const btVector3 axisB = b ? wb.getBasis().transpose() * ToBt(axisWorld) : ToBt(axisWorld);
    // Kept for later steps: the spring's end points and the break test's lever arm come from these
    // origins. Without a second body, frameB's origin is a world point.
    aRec.frameA = btTransform(btQuaternion::getIdentity(), pivotA);
    aRec.frameB = btTransform(btQuaternion::getIdentity(), pivotB);

    std::unique_ptr<btTypedConstraint> c;
    if (auto* hinge = dynamic_cast<HingeJoint*>(&joint))
    {
        std::unique_ptr<btHingeConstraint> h;
        if (b)
            h = std::make_unique<btHingeConstraint>(ra, *b->body, pivotA, pivotB, axisA, axisB);
        else
        {
            // Pinned to the world where the anchor is now (the connected anchor is a world point).
            h = std::make_unique<btHingeConstraint>(ra, pivotA, axisA);
            h->getBFrame().setOrigin(ToBt(connectedWorld));
        }
        // Component angles are degrees and Bullet's are radians. Bullet reads a low limit above
        // the high one as no limit, which is what 1 and -1 give.
        if (hinge->useLimits)
            h->setLimit(hinge->limits.min * Mathf::Deg2Rad, hinge->limits.max * Mathf::Deg2Rad, 0.9f, 0.3f,
                        std::clamp(1.0f - hinge->limits.bounciness, 0.0f, 1.0f));
        else
            h->setLimit(1.0f, -1.0f);
        // Bullet takes the motor's strength as an impulse, hence force times step: 10 over 0.02 s
        // gives 0.2. ApplyJointForces sets it again with the actual step length.
        if (hinge->useMotor)
            h->enableAngularMotor(true, hinge->motor.targetVelocity * Mathf::Deg2Rad, std::max(0.0f, hinge->motor.force) * _lastDt);
        c = std::move(h);
    }
    else if (dynamic_cast<FixedJoint*>(&joint))
    {
        const btTransform frameA(btQuaternion::getIdentity(), pivotA);
        if (b)
        {
            // Takes the connected body's frame from the current relative pose, so the joint holds
            // the bodies as they stand now and connectedAnchor has no effect.
            const btTransform frameB = wb.inverse() * wa * frameA;
            c = std::make_unique<btFixedConstraint>(ra, *b->body, frameA, frameB);
        }
        else
            c = std::make_unique<btFixedConstraint>(ra, btTypedConstraint::getFixedBody(), frameA, wa * frameA);
    }
    else if (auto* limb = dynamic_cast<CharacterJoint*>(&joint))
    {
        // Twist about x, swings about y and z of a frame built from the two axes; the solver's angles are
        // those of this body relative to the connected one. Twist is the middle rotation of the order (the
        // one held inside +-90 degrees), so the swings, a limb's wide motion, stay clear of gimbal lock.
        Vector3 swingWorld = ta.TransformDirection(limb->swingAxis);
        // Removes the part of the swing axis that lies along the twist axis, leaving the two
        // perpendicular as the basis needs.
        swingWorld -= axisWorld * glm::dot(swingWorld, axisWorld);
        if (!(glm::length(swingWorld) > 1e-4f) || !IsFinite(swingWorld))
        {
            // Parallel or unusable axes get a substitute. For twist (1,0,0) the first cross with
            // (0,1,0) gives (0,0,1), and the second gives swing (0,1,0). Near-vertical axes cross
            // with x instead, so the product can't vanish.
            swingWorld = glm::cross(axisWorld, std::fabs(axisWorld.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
            swingWorld = glm::cross(swingWorld, axisWorld);
        }
        swingWorld = glm::normalize(swingWorld);
        const Vector3 third = glm::cross(axisWorld, swingWorld);
        // btMatrix3x3 takes its values row by row, so the twist, swing and third axes end up as
        // columns.
        const btMatrix3x3 basis(axisWorld.x, swingWorld.x, third.x, axisWorld.y, swingWorld.y, third.y, axisWorld.z,
                                swingWorld.z, third.z);
        const btTransform ownFrame = wa.inverse() * btTransform(basis, ToBt(anchorWorld));
        const btTransform otherFrame = b ? wb.inverse() * btTransform(basis, ToBt(connectedWorld))
                                         : btTransform(basis, ToBt(connectedWorld));
        btRigidBody& other = b ? *b->body : btTypedConstraint::getFixedBody();
        auto g = std::make_unique<btGeneric6DofSpring2Constraint>(ra, other, ownFrame, otherFrame, RO_YXZ);
        g->setLinearLowerLimit(btVector3(0, 0, 0));
        g->setLinearUpperLimit(btVector3(0, 0, 0));
        constexpr float kMaxSwing = 175.0f;
        constexpr float kMaxTwist = 85.0f;
        // Sorted because a lower limit above the upper one would free the axis in Bullet. Limits
        // of 40 and -100 become -85 to 40 after the clamp.
        const float low = std::min(limb->lowTwistLimit, limb->highTwistLimit);
        const float high = std::max(limb->lowTwistLimit, limb->highTwistLimit);
        const float s1 = std::clamp(std::fabs(limb->swing1Limit), 0.0f, kMaxSwing) * Mathf::Deg2Rad;
        const float s2 = std::clamp(std::fabs(limb->swing2Limit), 0.0f, kMaxSwing) * Mathf::Deg2Rad;
        g->setAngularLowerLimit(btVector3(std::clamp(low, -kMaxTwist, kMaxTwist) * Mathf::Deg2Rad, -s1, -s2));
        g->setAngularUpperLimit(btVector3(std::clamp(high, -kMaxTwist, kMaxTwist) * Mathf::Deg2Rad, s1, s2));
        c = std::move(g);
    }
    else
    {
        // Spring joints are forces applied by the layer each step (see ApplyJointForces).
        if (b && !joint.enableCollision)
        {
            // With no constraint to carry the setting, collision between the two is switched off
            // on the bodies themselves; ignoring tells DropConstraint to undo it.
            ra.setIgnoreCollisionCheck(b->body.get(), true);
            b->body->setIgnoreCollisionCheck(&ra, true);
            aRec.ignoring = true;
        }
        ra.activate(true);
        return;
    }
    // Bullet's own breaking compares every row's impulse with one threshold, so a torque limit would also
    // stop forces: the layer reads the joint's force and torque back after the step instead.
    c->setBreakingImpulseThreshold(BT_LARGE_FLOAT);
    // Bullet keeps this pointer and writes through it each step, so the record must stay at its
    // address for as long as the constraint lives.
    c->setJointFeedback(&aRec.feedback);
    c->enableFeedback(true);
    _world->addConstraint(c.get(), !joint.enableCollision);
    aRec.constraint = std::move(c);
    // A sleeping body would not respond to the new constraint until something else woke it.
    ra.activate(true);
    if (b)
        b->body->activate(true);
}

void World::ApplyJointForces(float aDt)
{
    for (JointRec* j : _joints)
    {
        if (!j->active || j->broken || !j->component || !j->a || !j->a->inWorld)
            continue;
        Joint& joint = *j->component;
        btRigidBody& ra = *j->a->body;
        btRigidBody* rb = j->b ? j->b->body.get() : nullptr;
        if (auto* hinge = dynamic_cast<HingeJoint*>(&joint))
        {
            // The cast relies on RebuildJoint, which gives a HingeJoint no other kind of
            // constraint. It is null when the build returned early.
            auto* h = static_cast<btHingeConstraint*>(j->constraint.get());
            if (!h)
                continue;
            if (hinge->useMotor)
                h->enableAngularMotor(true, hinge->motor.targetVelocity * Mathf::Deg2Rad, std::max(0.0f, hinge->motor.force) * aDt);
            if (!hinge->useSpring)
                continue;
            // Column 2 of a Bullet hinge frame is the hinge axis, here turned from body space into
            // world space.
            const btVector3 axis = ra.getWorldTransform().getBasis() * h->getAFrame().getBasis().getColumn(2);
            const float angle = h->getHingeAngle();
            const btVector3 wRel = ra.getAngularVelocity() - (rb ? rb->getAngularVelocity() : btVector3(0, 0, 0));
            // Spring 2, half a radian short of the target, gives 1; damper 0.1 at a relative spin
            // of 2 about the axis takes off 0.2, leaving 0.8.
            const float torque = hinge->spring.spring * (hinge->spring.targetPosition * Mathf::Deg2Rad - angle) -
                                 hinge->spring.damper * wRel.dot(axis);
            if (std::isfinite(torque) && torque != 0)
            {
                ra.applyTorque(axis * torque);
                ra.activate(true);
                if (rb)
                {
                    rb->applyTorque(-axis * torque);
                    rb->activate(true);
                }
            }
        }
        else if (auto* spring = dynamic_cast<SpringJoint*>(&joint))
        {
            const btVector3 pa = ra.getWorldTransform() * j->frameA.getOrigin();
            const btVector3 pb = rb ? rb->getWorldTransform() * j->frameB.getOrigin() : j->frameB.getOrigin();
            const btVector3 delta = pb - pa;
            const float d = delta.length();
            // Coincident anchors give no direction to push along, and dividing by d would yield
            // NaN.
            if (!(d > 1e-6f))
                continue;
            const btVector3 dir = delta / d;
            float stretch = 0;
            const float maxD = std::max(spring->maxDistance, spring->minDistance);
            // Tolerance decides when the spring starts, but stretch is measured from the limit
            // itself. With limits 1 and 3 and tolerance 0.1, a distance of 3.05 gives none, 3.5
            // gives 0.5 and 0.5 gives -0.5.
            if (d > maxD + spring->tolerance)
                stretch = d - maxD;
            else if (d < spring->minDistance - spring->tolerance)
                stretch = d - spring->minDistance;
            if (stretch == 0)
                continue;
            const btVector3 va = ra.getVelocityInLocalPoint(pa - ra.getCenterOfMassPosition());
            const btVector3 vb = rb ? rb->getVelocityInLocalPoint(pb - rb->getCenterOfMassPosition()) : btVector3(0, 0, 0);
            // Positive force pulls the anchors together, negative pushes them apart. The damper
            // term grows with the speed of separation, and acts only while the spring is stretched
            // or squeezed.
            const float force = spring->spring * stretch + spring->damper * (vb - va).dot(dir);
            if (!std::isfinite(force))
                continue;
            if (std::fabs(force) > joint.breakForce)
            {
                // The breaking force itself is never applied. The event waits in _brokenJoints
                // until DispatchJointBreaks runs after the step.
                j->broken = true;
                _brokenJoints.push_back(j);
                continue;
            }
            ra.applyForce(dir * force, pa - ra.getCenterOfMassPosition());
            ra.activate(true);
            if (rb)
            {
                rb->applyForce(-dir * force, pb - rb->getCenterOfMassPosition());
                rb->activate(true);
            }
        }
    }
}

void World::CollectBrokenJoints()
{
    for (JointRec* j : _joints)
    {
        if (!j->constraint || j->broken || !j->component || !j->a || !Breakable(*j->component))
            continue;
        // Feedback holds what the solver applied to body a this step, as force and as torque about its
        // centre of mass; the joint's own torque is taken about its anchor.
        const btVector3& force = j->feedback.m_appliedForceBodyA;
        const btRigidBody& ra = *j->a->body;
        // Lever arm from the centre of mass to the anchor. An arm of (1,0,0) with force (0,10,0)
        // accounts for torque (0,0,10), so feedback of exactly that leaves zero for the joint.
        const btVector3 arm = ra.getWorldTransform() * j->frameA.getOrigin() - ra.getCenterOfMassPosition();
        const btVector3 torque = j->feedback.m_appliedTorqueBodyA - arm.cross(force);
        if (force.length() > j->component->breakForce || torque.length() > j->component->breakTorque)
        {
            j->broken = true;
            DropConstraint(*j);
            _brokenJoints.push_back(j);
        }
    }
}

void World::DispatchJointBreaks()
{
    // Handlers may remove joints (which edits _brokenJoints): walk a private copy.
    _breakScratch.clear();
    // Breaks queued while handlers run land in the emptied _brokenJoints and wait for the next
    // dispatch.
    _breakScratch.swap(_brokenJoints);
    for (std::size_t i = 0; i < _breakScratch.size(); ++i)
    {
        JointRec* j = _breakScratch[i];
        // An earlier handler may have removed this joint; RemoveJoint edits _brokenJoints but not
        // this copy, so the record's own flags decide.
        if (!j->alive || !j->component)
            continue;
        Joint* joint = j->component;
        // Read before any handler runs, since one may destroy the joint. Listeners receive the
        // limit, not the load that exceeded it.
        const float force = joint->breakForce;
        const ObjectHandle jointHandle = joint->handle();
        GameObject& go = joint->gameObject();
        // Receivers are gathered as handles first, because a handler may add or destroy components
        // on the object being walked.
        _receivers.clear();
        for (std::size_t k = 0; k < go.componentCount(); ++k)
        {
            Component* comp = go.GetComponentAt(k);
            if (comp && comp->IsAlive() && dynamic_cast<IJointBreakListener*>(comp))
                _receivers.push_back(comp->handle());
        }
        for (const ObjectHandle h : _receivers)
        {
            // Resolved again for each call: a receiver destroyed or disabled by an earlier handler
            // is skipped.
            auto* comp = dynamic_cast<Component*>(Object::Resolve(h));
            if (comp && comp->isActiveAndEnabled())
                if (auto* listener = dynamic_cast<IJointBreakListener*>(comp))
                    listener->OnJointBreak(force);
        }
        if (Object* still = Object::Resolve(jointHandle))
            Object::Destroy(still);
    }
    _breakScratch.clear();
}

} // namespace platform::phys
