/*
 * Answers ray, sphere sweep and sphere overlap queries against the Bullet world. Each query first
 * syncs the world, then runs a Bullet test with a callback that filters twice: a coarse check per
 * collision object, then an exact check per collider. The callbacks keep the nearest hit or
 * collect hits, and the query turns them into RaycastHit values or a sorted collider list.
 * RaycastAll and OverlapSphere share scratch vectors held by the world, so neither may run inside
 * the other.
 */
#include "World.h"

#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Rigidbody.h>

#include <algorithm>
#include <cmath>

namespace platform::phys
{

namespace
{
constexpr float kFarthest = 1.0e5f;

// Walks from the innermost wrapper outwards and takes the first shape that carries a record. Inner
// shapes without a user pointer are passed over, and the result is null if no wrapper in the chain
// has one.
ColliderRec* LeafRec(const btCollisionObjectWrapper* aWrap)
{
    for (const btCollisionObjectWrapper* w = aWrap; w; w = w->m_parent)
        if (void* p = w->getCollisionShape()->getUserPointer())
            return static_cast<ColliderRec*>(p);
    return nullptr;
}

// Broadphase-level test: could anything in this object match the mask?
bool ObjectMatches(const btBroadphaseProxy* aProxy, std::uint32_t aMask, bool aTriggers)
{
    const auto* o = static_cast<const btCollisionObject*>(aProxy->m_clientObject);
    // A body has one group for the layers of all its children, so passing here is not yet a match.
    // With mask 8 (layer 3), a body of group 10 (layers 1 and 3) passes, and ColliderMatches then
    // rejects its child on layer 1, since 2 & 8 is 0.
    if (o->getUserIndex() == int(ObjectKind::Body))
        return (std::uint32_t(static_cast<const BodyRec*>(o->getUserPointer())->group) & aMask) != 0;
    if (o->getUserIndex() == int(ObjectKind::Collider))
    {
        const auto* c = static_cast<const ColliderRec*>(o->getUserPointer());
        return (aTriggers || !c->trigger) && (aMask & (1u << unsigned(c->layer))) != 0;
    }
    return false;
}

// The deciding test for a single collider. It also guarantees a non-null component, which FillHit
// and the result loops dereference or hand out without checking.
bool ColliderMatches(const ColliderRec* aRec, std::uint32_t aMask, bool aTriggers)
{
    return aRec && aRec->alive && aRec->active && aRec->component && (aTriggers || !aRec->trigger) &&
           (aMask & (1u << unsigned(aRec->layer))) != 0;
}

void FillHit(const ColliderRec& aRec, const btVector3& aPoint, const btVector3& aNormal, float aDistance,
             RaycastHit& aHit)
{
    aHit.point = FromBt(aPoint);
    btVector3 n = aNormal;
    // A zero normal is left as it is, because normalizing it would divide by zero.
    if (n.length2() > 0)
        n.normalize();
    aHit.normal = FromBt(n);
    aHit.distance = aDistance;
    aHit.collider = aRec.component;
    aHit.rigidbody = aRec.body.Get();
    // A collider that belongs to a body reports the body's transform, not its own.
    aHit.transform = aHit.rigidbody ? &aHit.rigidbody->transform() : &aRec.component->transform();
}

int IndexOf(const btCollisionWorld::LocalShapeInfo* aInfo)
{
    return aInfo ? aInfo->m_triangleIndex : -1;
}

// Serves both ray queries: with all unset it keeps the nearest hit in best, with all set it
// appends each accepted hit to the two vectors.
struct RayCallback final : btCollisionWorld::RayResultCallback
{
    std::uint32_t mask;
    bool triggers;
    bool all;
    // Parallel to normals: entry i of both describes the same hit. The caller owns both vectors
    // and must set them before the test when all is true.
    std::vector<std::pair<ColliderRec*, float>>* collected = nullptr;
    std::vector<btVector3>* normals = nullptr;
    ColliderRec* best = nullptr;
    btVector3 bestNormal{0, 0, 0};

    RayCallback(std::uint32_t aMask, bool aTriggers, bool aAll) : mask(aMask), triggers(aTriggers), all(aAll) {}

    bool needsCollision(btBroadphaseProxy* aProxy) const override { return ObjectMatches(aProxy, mask, triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& aResult, bool aNormalInWorld) override
    {
        ColliderRec* c = World::ColliderOf(aResult.m_collisionObject, IndexOf(aResult.m_localShapeInfo));
        // Returning the unchanged fraction rejects the hit without shortening the ray, so a
        // matching collider behind this one can still be found.
        if (!ColliderMatches(c, mask, triggers))
            return m_closestHitFraction;
        const btVector3 n = aNormalInWorld ? aResult.m_hitNormalLocal
                                           : aResult.m_collisionObject->getWorldTransform().getBasis() *
                                                 aResult.m_hitNormalLocal;
        if (all)
        {
            collected->push_back({c, aResult.m_hitFraction});
            normals->push_back(n);
            // The fraction stays at its starting value, so Bullet goes on reporting hits farther
            // along the ray.
            return m_closestHitFraction;
        }
        // Bullet does not report hits in order of distance. For fractions 0.6, 0.3 and 0.5, the
        // first two are taken in turn and the third is dropped.
        if (aResult.m_hitFraction < m_closestHitFraction)
        {
            m_closestHitFraction = aResult.m_hitFraction;
            m_collisionObject = aResult.m_collisionObject;
            best = c;
            bestNormal = n;
        }
        return m_closestHitFraction;
    }
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback
{
    std::uint32_t mask;
    bool triggers;
    ColliderRec* best = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};

    SweepCallback(std::uint32_t aMask, bool aTriggers) : mask(aMask), triggers(aTriggers) {}

    bool needsCollision(btBroadphaseProxy* aProxy) const override { return ObjectMatches(aProxy, mask, triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& aResult, bool aNormalInWorld) override
    {
        ColliderRec* c = World::ColliderOf(aResult.m_hitCollisionObject, IndexOf(aResult.m_localShapeInfo));
        // A fraction this close to 0 means the sphere already touches the collider at its start,
        // so the sweep ignores that collider and can go on to one farther ahead. The limit is a
        // fraction, so in world units it grows with the cast length.
        if (!ColliderMatches(c, mask, triggers) || aResult.m_hitFraction <= 1e-6f)
            return m_closestHitFraction;
        if (aResult.m_hitFraction < m_closestHitFraction)
        {
            m_closestHitFraction = aResult.m_hitFraction;
            best = c;
            // Despite its name, Bullet gives this point in world space, so unlike the normal it
            // needs no conversion.
            point = aResult.m_hitPointLocal;
            normal = aNormalInWorld ? aResult.m_hitNormalLocal
                                    : aResult.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          aResult.m_hitNormalLocal;
        }
        return m_closestHitFraction;
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback
{
    const btCollisionObject* probe;
    std::uint32_t mask;
    bool triggers;
    float radius;
    std::vector<std::pair<ColliderRec*, float>>& found;

    OverlapCallback(const btCollisionObject* aProbe, std::uint32_t aMask, bool aTriggers, float aRadius,
                    std::vector<std::pair<ColliderRec*, float>>& aFound)
        : probe(aProbe), mask(aMask), triggers(aTriggers), radius(aRadius), found(aFound)
    {
    }

    bool needsCollision(btBroadphaseProxy* aProxy) const override { return ObjectMatches(aProxy, mask, triggers); }

    btScalar addSingleResult(btManifoldPoint& aPoint, const btCollisionObjectWrapper* aWrap0, int, int,
                             const btCollisionObjectWrapper* aWrap1, int, int) override
    {
        // Bullet may pass the pair in either order, so the probe has to be recognised by address.
        const btCollisionObjectWrapper* other = aWrap0->getCollisionObject() == probe ? aWrap1 : aWrap0;
        ColliderRec* c = LeafRec(other);
        const float distance = aPoint.getDistance();
        // Negative distances are penetration; the small positive tolerance lets a collider that
        // just touches the sphere count.
        if (!ColliderMatches(c, mask, triggers) || distance > 1e-4f)
            return 0;
        // Distance from the centre to the collider's surface.
        const float key = radius + distance;
        // A collider can report several contact points but gets one entry with its smallest key.
        // For radius 2, points at distances -0.5 and -0.8 give keys 1.5 and 1.2, and 1.2 is kept.
        for (auto& f : found)
            if (f.first == c)
            {
                f.second = std::min(f.second, key);
                return 0;
            }
        found.push_back({c, key});
        return 0;
    }
};
} // namespace

bool World::Raycast(const btVector3& aFrom, const btVector3& aDir, float aMaxDistance, std::uint32_t aMask,
                    bool aTriggers, RaycastHit& aHit)
{
    Sync();
    const float len = aDir.length();
    // The negated comparisons also refuse NaN, which a plain <= 0 would let through.
    if (!(len > 0) || !(aMaxDistance > 0))
        return false;
    // The cap keeps the end point finite when the caller passes infinity as the distance.
    const float dist = std::min(aMaxDistance, kFarthest);
    const btVector3 dir = aDir / len;
    const btVector3 to = aFrom + dir * dist;
    RayCallback cb(aMask, aTriggers, false);
    _world->rayTest(aFrom, to, cb);
    if (!cb.best)
        return false;
    const btVector3 point = aFrom.lerp(to, cb.m_closestHitFraction);
    // The direction was normalized, so the fraction scales straight to world units: direction (0,
    // 0, 2) with maximum 10 casts 10 units, and a hit at fraction 0.25 is 2.5 away.
    FillHit(*cb.best, point, cb.bestNormal, dist * cb.m_closestHitFraction, aHit);
    return true;
}

void World::RaycastAll(const btVector3& aFrom, const btVector3& aDir, float aMaxDistance, std::uint32_t aMask,
                       bool aTriggers, std::vector<RaycastHit>& aHits)
{
    // Cleared before the early return, so a refused ray leaves an empty list and not old hits.
    aHits.clear();
    Sync();
    const float len = aDir.length();
    if (!(len > 0) || !(aMaxDistance > 0))
        return;
    const float dist = std::min(aMaxDistance, kFarthest);
    const btVector3 dir = aDir / len;
    const btVector3 to = aFrom + dir * dist;
    std::vector<std::pair<ColliderRec*, float>>& collected = _queryFound;
    std::vector<btVector3>& normals = _queryNormals;
    collected.clear();
    normals.clear();
    RayCallback cb(aMask, aTriggers, true);
    cb.collected = &collected;
    cb.normals = &normals;
    _world->rayTest(aFrom, to, cb);
    // Indices are sorted instead of the hits, because collected and normals must stay in step.
    std::vector<std::size_t>& order = _queryOrder;
    order.resize(collected.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t aA, std::size_t aB) {
        if (collected[aA].second != collected[aB].second)
            return collected[aA].second < collected[aB].second;
        // Equal distances fall back to the serial, so the order does not depend on how Bullet
        // walked its tree.
        return collected[aA].first->serial < collected[aB].first->serial;
    });
    for (std::size_t i : order)
    {
        // One collider can be hit more than once, for example on several triangles of a mesh. The
        // order is nearest first, so hits A 0.2, B 0.3, A 0.5 give A at 0.2 and B at 0.3.
        bool seen = false;
        for (const RaycastHit& h : aHits)
            seen = seen || h.collider == collected[i].first->component;
        if (seen)
            continue;
        RaycastHit hit;
        FillHit(*collected[i].first, aFrom.lerp(to, collected[i].second), normals[i], dist * collected[i].second, hit);
        aHits.push_back(hit);
    }
}

bool World::SphereCast(const btVector3& aFrom, float aRadius, const btVector3& aDir, float aMaxDistance,
                       std::uint32_t aMask, bool aTriggers, RaycastHit& aHit)
{
    Sync();
    const float len = aDir.length();
    if (!(len > 0) || !(aMaxDistance > 0) || !(aRadius > 0))
        return false;
    const float dist = std::min(aMaxDistance, kFarthest);
    const btVector3 dir = aDir / len;
    btSphereShape sphere(aRadius);
    const btTransform from(btQuaternion::getIdentity(), aFrom);
    const btTransform to(btQuaternion::getIdentity(), aFrom + dir * dist);
    SweepCallback cb(aMask, aTriggers);
    _world->convexSweepTest(&sphere, from, to, cb);
    if (!cb.best)
        return false;
    // The distance is how far the sphere's centre travels, not the distance to the point. A sphere
    // of radius 1 cast 20 units at a wall 10 away stops near fraction 0.45, which gives about 9.
    FillHit(*cb.best, cb.point, cb.normal, dist * cb.m_closestHitFraction, aHit);
    return true;
}

void World::OverlapSphere(const btVector3& aCenter, float aRadius, std::uint32_t aMask, bool aTriggers,
                          std::vector<Collider*>& aOut)
{
    aOut.clear();
    Sync();
    if (!(aRadius >= 0))
        return;
    // Radius 0 is accepted as a point query, but Bullet still gets a sphere of some size to
    // collide with.
    btSphereShape sphere(std::max(aRadius, 1e-5f));
    btCollisionObject probe;
    // The probe is never added to the world; contactTest needs only its shape and transform, so
    // both can live on the stack.
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), aCenter));
    std::vector<std::pair<ColliderRec*, float>>& found = _queryFound;
    found.clear();
    OverlapCallback cb(&probe, aMask, aTriggers, aRadius, found);
    _world->contactTest(&probe, cb);
    std::sort(found.begin(), found.end(), [](const auto& aA, const auto& aB) {
        if (aA.second != aB.second)
            return aA.second < aB.second;
        return aA.first->serial < aB.first->serial;
    });
    for (const auto& f : found)
        aOut.push_back(f.first->component);
}

} // namespace platform::phys
