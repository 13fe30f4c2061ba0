/*
 * Runs the physics module of an engine and the static calls that game code uses for gravity,
 * layers and queries. Attach creates the world and hooks it into the engine's fixed step and frame
 * start. Physics settings and layer names are global, outside any one world, so they can be set
 * before a world exists. Queries go to the current engine's world: they check their input, convert
 * it to Bullet types and pass it on, and they report no hit when there is no world.
 */
#include "World.h"

#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Joint.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/physics/Rigidbody.h>

#include <array>
#include <cmath>
#include <string>

namespace platform
{

// ---------------------------------------------------------------- the module

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Attach(Engine& aEngine)
{
    // The engine pointer and the world are set before the hooks are added, since the step callback
    // uses both. The callbacks capture this, so they must not run once the module is gone.
    _engine = &aEngine;
    _world = std::make_unique<phys::World>(&aEngine);
    _hook = aEngine.AddStageHook(EngineStage::FixedStep, StageOrder::Physics,
                                 [this]() { Step(_engine->fixedDeltaTime()); });
    // After the UI's dispatch, so that the source can leave out a press the UI took.
    _pointerHook = aEngine.AddStageHook(EngineStage::FrameStart, StageOrder::PhysicsPointer, [this]() {
        // The source is optional, and it can also decline a frame by returning false; in both
        // cases nothing is dispatched.
        if (!_pointerSource)
            return;
        PointerRay pointer;
        if (_pointerSource(pointer))
            DispatchPointer(pointer);
    });
}

PhysicsWorld& PhysicsWorld::Of(Engine& aEngine)
{
    // Looks for an existing module before adding one, so repeated calls for an engine share the
    // same world. Current, in contrast, creates nothing and may return null.
    if (PhysicsWorld* w = aEngine.GetModule<PhysicsWorld>())
        return *w;
    return *aEngine.AddModule(std::make_unique<PhysicsWorld>());
}

PhysicsWorld* PhysicsWorld::Current()
{
    Engine* e = Engine::Current();
    return e ? e->GetModule<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::Step(float aDeltaTime)
{
    if (!_world)
        return;
    // Written as !(x > 0) so that NaN is caught along with zero and negative lengths; isfinite
    // then stops infinity. A step of 0.02 passes.
    if (!(aDeltaTime > 0) || !std::isfinite(aDeltaTime))
    {
        LogError("physics", "PhysicsWorld::Step: the step length must be finite and above 0; ignored");
        return;
    }
    _world->Step(aDeltaTime);
}

void PhysicsWorld::SyncNow()
{
    if (_world)
        _world->Sync();
}

PhysicsWorld::Stats PhysicsWorld::stats() const
{
    Stats s;
    if (!_world)
        return s;
    s.bodies = _world->bodyCount();
    s.colliders = _world->colliderCount();
    s.contactPairs = _world->pairCount();
    s.rebuildsLastStep = _world->rebuildsLastStep();
    s.steps = _world->steps();
    return s;
}

PhysicsWorld& InstallPhysics(Engine& aEngine)
{
    return PhysicsWorld::Of(aEngine);
}

// The strings are the names under which the registry knows the types. PhysicMaterial is registered
// as a preset, as it is not a component.
void RegisterPhysicsComponents(ComponentRegistry& aRegistry)
{
    aRegistry.Register<Rigidbody>("Rigidbody");
    aRegistry.Register<BoxCollider>("BoxCollider");
    aRegistry.Register<SphereCollider>("SphereCollider");
    aRegistry.Register<CapsuleCollider>("CapsuleCollider");
    aRegistry.Register<MeshCollider>("MeshCollider");
    aRegistry.Register<HingeJoint>("HingeJoint");
    aRegistry.Register<FixedJoint>("FixedJoint");
    aRegistry.Register<SpringJoint>("SpringJoint");
    aRegistry.Register<CharacterJoint>("CharacterJoint");
    aRegistry.RegisterPreset<PhysicMaterial>("PhysicMaterial");
}

// ---------------------------------------------------------------- layers

namespace
{
// Built on first use and then shared by the whole process. Layer 3 and layers 6 to 31 start
// without a name.
std::array<std::string, 32>& LayerNames()
{
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

phys::World* QueryWorld()
{
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? &w->impl() : nullptr;
}

// UseGlobal is resolved at the time of each query, so a change to queriesHitTriggers applies from
// the next one.
bool Triggers(QueryTriggerInteraction aMode)
{
    if (aMode == QueryTriggerInteraction::UseGlobal)
        return phys::GlobalSettings().queriesHitTriggers;
    return aMode == QueryTriggerInteraction::Collide;
}

bool ValidLayer(int aLayer, const char* aWhat)
{
    if (aLayer >= 0 && aLayer < 32)
        return true;
    LogError("physics", std::string(aWhat) + ": layer " + std::to_string(aLayer) + " is outside 0-31; ignored");
    return false;
}
} // namespace

// Each known name sets the bit of its layer: "Default" (0) and "Water" (4) give 1 | 16 = 17. An
// unknown name is warned about and skipped, so a list with no known name gives 0, which selects no
// layer.
std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> aNames)
{
    std::uint32_t mask = 0;
    for (std::string_view name : aNames)
    {
        const int layer = NameToLayer(name);
        if (layer < 0)
            LogWarning("physics", "LayerMask.GetMask: no layer is named \"" + std::string(name) + "\"");
        else
            mask |= 1u << unsigned(layer);
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view aName)
{
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // of them. If two layers share a name, the lower number wins.
    if (aName.empty())
        return -1;
    const auto& names = LayerNames();
    for (int i = 0; i < 32; ++i)
        if (names[i] == aName)
            return i;
    return -1;
}

// The returned view points into the name table. Copy it if the layer may be renamed while it is in
// use. A layer outside 0-31 gives an empty view without a log entry.
std::string_view LayerMask::LayerToName(int aLayer)
{
    if (aLayer < 0 || aLayer >= 32)
        return {};
    return LayerNames()[aLayer];
}

void LayerMask::SetLayerName(int aLayer, std::string_view aName)
{
    if (ValidLayer(aLayer, "LayerMask.SetLayerName"))
        LayerNames()[aLayer] = std::string(aName);
}

// ---------------------------------------------------------------- the facade

Vector3 Physics::gravity()
{
    return phys::FromBt(phys::GlobalSettings().gravity);
}

void Physics::SetGravity(const Vector3& aGravity)
{
    if (!phys::IsFinite(aGravity))
    {
        LogError("physics", "Physics.gravity must be finite; refused");
        return;
    }
    phys::GlobalSettings().gravity = phys::ToBt(aGravity);
    // The setting is stored even without a world; a world that exists must be told, so that it can
    // react to the new value.
    if (phys::World* w = QueryWorld())
        w->GravityChanged();
}

bool Physics::queriesHitTriggers()
{
    return phys::GlobalSettings().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool aHit)
{
    phys::GlobalSettings().queriesHitTriggers = aHit;
}

void Physics::IgnoreLayerCollision(int aLayer1, int aLayer2, bool aIgnore)
{
    if (!ValidLayer(aLayer1, "Physics.IgnoreLayerCollision") || !ValidLayer(aLayer2, "Physics.IgnoreLayerCollision"))
        return;
    auto& m = phys::GlobalSettings().matrix;
    // The matrix has a row per layer with a bit per partner, and both rows are changed to keep it
    // symmetric. Ignoring 4 and 5 clears bit 5 (0x20) in row 4 and bit 4 (0x10) in row 5. The
    // unsigned shift also keeps layer 31 well defined.
    const std::uint32_t b1 = 1u << unsigned(aLayer1), b2 = 1u << unsigned(aLayer2);
    if (aIgnore)
    {
        m[aLayer1] &= ~b2;
        m[aLayer2] &= ~b1;
    }
    else
    {
        m[aLayer1] |= b2;
        m[aLayer2] |= b1;
    }
    // allCollide is a summary of the matrix and has to be recomputed after each change: one
    // cleared bit makes it false, and restoring the last one makes it true again.
    bool all = true;
    for (std::uint32_t row : m)
        all = all && row == 0xFFFFFFFFu;
    phys::GlobalSettings().allCollide = all;
    if (phys::World* w = QueryWorld())
        w->MatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int aLayer1, int aLayer2)
{
    // An invalid layer is logged and answered with false, the same answer as for a pair that does
    // collide.
    if (!ValidLayer(aLayer1, "Physics.GetIgnoreLayerCollision") ||
        !ValidLayer(aLayer2, "Physics.GetIgnoreLayerCollision"))
        return false;
    return !phys::LayersCollide(aLayer1, aLayer2);
}

bool Physics::Raycast(const Ray& aRay, RaycastHit& aHit, float aMaxDistance, std::uint32_t aLayerMask,
                      QueryTriggerInteraction aTriggers)
{
    return Raycast(aRay.origin, aRay.direction, aHit, aMaxDistance, aLayerMask, aTriggers);
}

bool Physics::Raycast(const Vector3& aOrigin, const Vector3& aDirection, RaycastHit& aHit, float aMaxDistance,
                      std::uint32_t aLayerMask, QueryTriggerInteraction aTriggers)
{
    phys::World* w = QueryWorld();
    // Only NaN is refused as a distance, so infinity is passed on as an unlimited ray. On this
    // early return aHit is left as the caller had it.
    if (!w || !phys::IsFinite(aOrigin) || !phys::IsFinite(aDirection) || std::isnan(aMaxDistance))
        return false;
    return w->Raycast(phys::ToBt(aOrigin), phys::ToBt(aDirection), aMaxDistance, aLayerMask, Triggers(aTriggers), aHit);
}

bool Physics::Raycast(const Vector3& aOrigin, const Vector3& aDirection, float aMaxDistance, std::uint32_t aLayerMask,
                      QueryTriggerInteraction aTriggers)
{
    RaycastHit hit;
    return Raycast(aOrigin, aDirection, hit, aMaxDistance, aLayerMask, aTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& aRay, float aMaxDistance, std::uint32_t aLayerMask,
                                            QueryTriggerInteraction aTriggers)
{
    std::vector<RaycastHit> hits;
    RaycastAll(aRay, hits, aMaxDistance, aLayerMask, aTriggers);
    return hits;
}

int Physics::RaycastAll(const Ray& aRay, std::vector<RaycastHit>& aHits, float aMaxDistance, std::uint32_t aLayerMask,
                        QueryTriggerInteraction aTriggers)
{
    // Cleared before the checks, so a refused query leaves an empty list and not the hits of an
    // earlier one. Passing the same vector again lets it reuse its storage.
    aHits.clear();
    phys::World* w = QueryWorld();
    if (!w || !phys::IsFinite(aRay.origin) || !phys::IsFinite(aRay.direction) || std::isnan(aMaxDistance))
        return 0;
    w->RaycastAll(phys::ToBt(aRay.origin), phys::ToBt(aRay.direction), aMaxDistance, aLayerMask, Triggers(aTriggers),
                  aHits);
    return int(aHits.size());
}

bool Physics::SphereCast(const Vector3& aOrigin, float aRadius, const Vector3& aDirection, RaycastHit& aHit,
                         float aMaxDistance, std::uint32_t aLayerMask, QueryTriggerInteraction aTriggers)
{
    phys::World* w = QueryWorld();
    // The radius must be finite, unlike the distance, which may be infinite.
    if (!w || !phys::IsFinite(aOrigin) || !phys::IsFinite(aDirection) || !std::isfinite(aRadius) ||
        std::isnan(aMaxDistance))
        return false;
    return w->SphereCast(phys::ToBt(aOrigin), aRadius, phys::ToBt(aDirection), aMaxDistance, aLayerMask,
                         Triggers(aTriggers), aHit);
}

bool Physics::SphereCast(const Ray& aRay, float aRadius, RaycastHit& aHit, float aMaxDistance, std::uint32_t aLayerMask,
                         QueryTriggerInteraction aTriggers)
{
    return SphereCast(aRay.origin, aRadius, aRay.direction, aHit, aMaxDistance, aLayerMask, aTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& aCenter, float aRadius, std::uint32_t aLayerMask,
                                              QueryTriggerInteraction aTriggers)
{
    std::vector<Collider*> out;
    OverlapSphere(aCenter, aRadius, out, aLayerMask, aTriggers);
    return out;
}

int Physics::OverlapSphere(const Vector3& aCenter, float aRadius, std::vector<Collider*>& aResults,
                           std::uint32_t aLayerMask, QueryTriggerInteraction aTriggers)
{
    // Results replace the old contents and are not appended, so the returned count always equals
    // the size of the list.
    aResults.clear();
    phys::World* w = QueryWorld();
    if (!w || !phys::IsFinite(aCenter) || !std::isfinite(aRadius))
        return 0;
    w->OverlapSphere(phys::ToBt(aCenter), aRadius, aLayerMask, Triggers(aTriggers), aResults);
    return int(aResults.size());
}

} // namespace platform
