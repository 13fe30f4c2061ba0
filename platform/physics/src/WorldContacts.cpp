/*
 * Turns Bullet's contact manifolds into the enter, stay and exit hooks of components. CollectPairs
 * reads the manifolds into _current and _points, and DiffAndDispatch then compares that sorted
 * list with _previous, so it relies on a collected list. DeliverPair passes a change to both
 * colliders, and DeliverSide finds the receiving components and calls them. Afterwards _previous
 * is rebuilt from _current, and the touching counts on the records are kept equal to their entries
 * there.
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

// BuildShape stores the record in the shape's user pointer, so the cast holds only for shapes
// prepared there.
ColliderRec* World::ColliderOfShape(const btCollisionShape* aShape)
{
    return aShape ? static_cast<ColliderRec*>(aShape->getUserPointer()) : nullptr;
}

// The index matters only for a body with several solids; a collider's own object names its record
// directly.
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
    // With one solid there is nothing to choose, so the index is not checked.
    if (n == 1)
        return body->solids[0];
    // An index out of range, or a body with no solids, gives null, and CollectPairs then skips the
    // manifold.
    if (aIndex < 0 || std::size_t(aIndex) >= n)
        return nullptr;
    return body->solids[std::size_t(aIndex)];
}

void World::CollectPairs()
{
    // Entries refer to their points by index into _points, so both lists must be emptied together.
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
        // The indices of the first point decide the collider pair for the whole manifold.
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderRec* c0 = ColliderOf(o0, first.m_index0);
        ColliderRec* c1 = ColliderOf(o1, first.m_index1);
        if (!c0 || !c1 || c0 == c1 || !c0->alive || !c1->alive)
            continue;
        // The lower serial becomes a, so a pair keeps one key whichever way round Bullet lists its
        // objects. Serials 7 and 3 give a = 3, b = 7 and the key 3 * 2^32 + 7.
        const bool swap = c0->serial > c1->serial;
        PairEntry e;
        e.a = swap ? c1 : c0;
        e.b = swap ? c0 : c1;
        e.key = (std::uint64_t(e.a->serial) << 32) | e.b->serial;
        e.trigger = c0->trigger || c1->trigger;
        // Static colliders are set to ISLAND_SLEEPING, so a sleeping body resting on one counts as
        // a sleeping pair.
        e.sleeping = !o0->isActive() && !o1->isActive();
        // Taken before the points are added: with 4 points stored, a manifold of 3 gets firstPoint
        // 4 and owns points 4 to 6.
        e.firstPoint = std::uint32_t(_points.size());
        e.pointCount = std::uint32_t(count);
        btVector3 impulse0(0, 0, 0);
        for (int p = 0; p < count; ++p)
        {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet's normal points from body 1 towards body 0, so the sum is the push on body 0.
            // Friction impulses are not included.
            impulse0 += pt.m_normalWorldOnB * pt.m_appliedImpulse;
            RawPoint rp;
            // When the sides are swapped the positions trade places and the normal flips, so it
            // still points from b towards a.
            rp.positionA = swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA();
            rp.positionB = swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
            rp.normalOnB = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            rp.distance = pt.getDistance();
            _points.push_back(rp);
        }
        e.impulseOnA = swap ? -impulse0 : impulse0;
        _current.push_back(e);
    }
    // Sorting puts manifolds of one pair next to each other and gives the key order that the merge
    // in DiffAndDispatch depends on.
    std::sort(_current.begin(), _current.end(),
              [](const PairEntry& aA, const PairEntry& aB) { return aA.key < aB.key; });
}

// Each pass merges the two sorted lists again. With previous keys 5, 9 and current keys 9, 9, 12,
// pass 0 exits 5, pass 1 enters 12, and pass 2 reports a stay for 9 with a run of two.
void World::DiffAndDispatch()
{
    // Exits, then enters, then stays; _current may hold several manifolds per pair (runs of one key).
    for (int pass = 0; pass < 3; ++pass)
    {
        std::size_t i = 0, j = 0;
        while (i < _previous.size() || j < _current.size())
        {
            // A list that has run out yields the largest key, so the other list is drained to its
            // end.
            const std::uint64_t pk = i < _previous.size() ? _previous[i].key : ~std::uint64_t(0);
            const std::uint64_t ck = j < _current.size() ? _current[j].key : ~std::uint64_t(0);
            std::size_t run = 0;
            if (j < _current.size())
                while (j + run < _current.size() && _current[j + run].key == ck)
                    ++run;
            if (pk < ck)
            {
                // An entry marked exited had its exit delivered by ExitPairsOf and must not get a
                // second one.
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
                // A pair that is still touching but was marked exited gets a new enter, so that
                // its later exit has a partner.
                if (pass == 2 && !_previous[i].exited)
                {
                    // The stay is held back only if every manifold of the run sleeps and none
                    // involves a trigger.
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
        // The counts drop before the list is cleared, which keeps them exact for the early stop in
        // ExitPairsOf. Records named here are dereferenced even if retired, so they must outlive
        // their entries.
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

// Kind 0 is exit, 1 is enter and 2 is stay. The run must hold at least one entry, since the first
// stands for the pair.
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
        // Exits go through regardless, so a pair still gets its exit when neither side has a
        // dynamic body any more.
        if (!dynA && !dynB && aKind != 0)
            return;
    }
    const ComponentHook hook = trigger ? (aKind == 0 ? HookOnTriggerExit : aKind == 1 ? HookOnTriggerEnter : HookOnTriggerStay)
                                       : (aKind == 0 ? HookOnCollisionExit
                                                     : aKind == 1 ? HookOnCollisionEnter : HookOnCollisionStay);
    // Receivers: live components of the collider's object, then of its body's object when different.
    _receivers.clear();
    // _receivers and _contactScratch are shared by all deliveries, so a nested one would overwrite
    // the list being walked. ExitPairsOf returns early while _inStep or _inDispatch is set.
    const ObjectHandle objects[2] = {self->objectHandle, self->bodyObjectHandle};
    for (int k = 0; k < 2; ++k)
    {
        // A body on the collider's own object would otherwise have its hooks called twice.
        if (!objects[k] || (k == 1 && objects[1] == objects[0]))
            continue;
        // The handles were taken from game objects: a live one still names that object.
        auto* go = static_cast<GameObject*>(Object::Resolve(objects[k]));
        if (!go || (go->componentHooks() & hook) == 0 || !go->activeInHierarchy())
            continue;
        // A dead component's handle resolves to nothing when it is called below.
        for (std::size_t i = 0; i < go->componentCount(); ++i)
        {
            Component* comp = go->GetComponentAt(i);
            // Handles are kept instead of pointers because a hook may destroy a later receiver.
            if (comp && comp->HasHook(hook))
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
        // The reported object is that of the body if there is one, otherwise that of the collider
        // itself.
        if (otherBody)
            otherObject = &otherBody->gameObject();
        else if (otherCollider)
            otherObject = &otherCollider->gameObject();
        record.gameObject = otherObject;
        record.transform = otherObject ? &otherObject->transform() : nullptr;
        record.thisCollider = selfCollider;
        record.thisRigidbody = self->body.Get();
        // A side without a live owner counts as standing still. If self moves at (2, 0, 0) into
        // scenery, the relative velocity is (-2, 0, 0).
        const btVector3 vSelf = (self->owner && self->owner->alive) ? self->owner->preLinear : btVector3(0, 0, 0);
        const btVector3 vOther = (other->owner && other->owner->alive) ? other->owner->preLinear : btVector3(0, 0, 0);
        record.relativeVelocity = FromBt(vOther - vSelf);
        // An exit from the diff carries an entry of _previous, whose point range refers to an
        // older _points list, so no contacts are read.
        if (aKind != 0)
        {
            _contactScratch.clear();
            btVector3 impulse(0, 0, 0);
            for (std::size_t r = 0; r < aRunLength; ++r)
            {
                const PairEntry& e = aRun[r];
                // Impulses of all manifolds add up: (0, 5, 0) and (0, 3, 0) on a give (0, 8, 0)
                // for side a and (0, -8, 0) for side b.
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
            // The span only views the scratch list, so the contacts are valid during the hook and
            // are overwritten by later deliveries.
            record.contacts = std::span<const ContactPoint>(_contactScratch.data(), _contactScratch.size());
        }
    }
    // The other collider is looked up again only after a hook ran: that hook may have destroyed it.
    bool hookRan = false;
    for (const ObjectHandle h : _receivers)
    {
        // An earlier hook in this loop may have destroyed or disabled this component.
        auto* comp = static_cast<Component*>(Object::Resolve(h));
        if (!comp || !comp->isActiveAndEnabled())
            continue;
        if (hookRan)
            otherCollider = other == _dying ? other->component : other->self.Get();
        hookRan = true;
        if (trigger)
        {
            Collider* o = otherCollider;
            // Once the other collider is gone, the remaining receivers have nothing to be passed
            // either, so the loop ends.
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
            // Unlike a trigger hook, a collision hook still runs when the other collider is gone,
            // and then sees null here.
            record.collider = otherCollider;
            if (aKind == 0)
                comp->OnCollisionExit(record);
            else if (aKind == 1)
                comp->OnCollisionEnter(record);
            else
                comp->OnCollisionStay(record);
        }
    }
}

} // namespace platform::phys
