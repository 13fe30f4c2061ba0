// PhysicsWorld: the engine module that owns the Bullet world, the bodies' compounds and the contact state.
//
// One per Engine. It is added on demand (PhysicsWorld::Of) the first time a physics component wakes in an
// engine, or explicitly with InstallPhysics. It registers one FixedStep stage hook (StageOrder::Physics);
// each game fixed step runs, in this order:
//   1. Sync: bodies marked destroyed taken out; compounds marked dirty are rebuilt (colliders enabled,
//      disabled, added, removed, re-parented, resized; bodies added or destroyed), joints rebuilt, layer
//      changes applied, then transforms pushed in (teleports of dynamic bodies, moves of kinematic bodies
//      and static colliders, scale changes; a non-finite pose is refused and logged);
//   2. drag, joint springs and spring joints applied; bodies below a moving kinematic body given its
//      velocity for the step (taken off again after it); velocities recorded for the contact records;
//   3. exactly one Bullet step of fixedDeltaTime (never Bullet's own sub-stepping or interpolation);
//   4. poses of moving bodies written back to their transforms (parents before children);
//   5. joint-break events (IJointBreakListener) for joints whose force or torque went over its limit,
//      then the broken joints destroyed;
//   6. contact and trigger events from diffing this step's manifolds against the last step's: every exit,
//      then every enter, then every stay, each in a stable order (by creation order of the colliders).
//      Each goes to the live components of the collider's object and, when different, of its body's
//      object. Stays are not sent for a pair whose bodies are both asleep (triggers keep reporting).
// Handlers may destroy, disable, add or move anything: the Bullet world is not touched by the dispatch
// itself, so changes are applied at the next sync (a query syncs first and sees them at once).
//
//
// Press and release on colliders: once a frame, at FrameStart after the UI's pointer dispatch (so at time
// scale 0 too), the pointer source set with SetPointerSource reports the primary pointer as a ray through
// its screen position (the game wires it to the main camera and the input module; fixtures call
// DispatchPointer). A press casts that ray (Physics::Raycast rules: nearest hit, the mask given, triggers as
// Physics::queriesHitTriggers says) and the collider hit becomes the pressed one: OnMouseDown goes to the
// components of its object and, when different, of its body's object; OnMouseDrag to the same every later
// frame while held; OnMouseUp to the same at the release, wherever the pointer is then. Receivers that are
// destroyed or disabled in between are skipped; a press that hits nothing sends nothing.
//
// Steady state: a step allocates nothing; lists keep their capacity and grow only when more bodies,
// colliders or contacts appear than ever before. Main thread only.
#pragma once

#include <platform/core/Component.h>
#include <platform/core/Engine.h>
#include <platform/core/Math.h>
#include <platform/core/Object.h>
#include <platform/physics/Physics.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform
{

class Collider;

namespace phys
{
class World;
}

// The primary pointer of one frame, as the pointer source reports it.
struct PointerRay
{
    bool pressed = false;  // went down this frame
    bool held = false;     // is down (also in the frame of the press)
    bool released = false; // went up this frame
    Ray ray;               // from the camera through the pointer's screen position
    float maxDistance = Physics::Infinity;
    std::uint32_t layerMask = Physics::DefaultRaycastLayers;
};

class PhysicsWorld final : public IEngineModule
{
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of aEngine, added when missing.
    static PhysicsWorld& Of(Engine& aEngine);
    // The world of the current engine, or null when there is no engine or it has no world yet.
    static PhysicsWorld* Current();

    void Attach(Engine& aEngine) override;

    // One full physics step of aDeltaTime (what the FixedStep hook runs with fixedDeltaTime). Refused
    // (logged) for a delta that is not finite and above 0, and while a step or dispatch is running.
    void Step(float aDeltaTime);
    // Applies pending changes (rebuilds, transform pushes) without stepping; queries call it themselves.
    void SyncNow();

    struct Stats
    {
        std::size_t bodies = 0;
        std::size_t colliders = 0;
        std::size_t contactPairs = 0; // touching collider pairs after the last step
        std::size_t rebuildsLastStep = 0;
        std::int64_t steps = 0;
    };
    Stats stats() const;

    // Fills the frame's pointer; returns false when there is none to report (no camera, no input).
    using PointerSource = std::function<bool(PointerRay&)>;
    void SetPointerSource(PointerSource aSource) { _pointerSource = std::move(aSource); }
    // One frame of press and release on colliders (what the FrameStart hook runs with the source's ray).
    void DispatchPointer(const PointerRay& aPointer);
    // The collider pressed and not yet released, or null.
    Collider* pressedCollider() const;

    phys::World& impl() { return *_world; }

private:
    void SendPointer(ComponentHook aHook);

    std::unique_ptr<phys::World> _world;
    Engine* _engine = nullptr;
    std::uint64_t _hook = 0;
    std::uint64_t _pointerHook = 0;
    PointerSource _pointerSource;
    ObjectHandle _pressed;                 // the collider
    ObjectHandle _pressedTargets[2];       // its object and its body's object at the press
    std::vector<ObjectHandle> _pointerReceivers;
};

class ComponentRegistry;
// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, HingeJoint, FixedJoint,
// SpringJoint and the PhysicMaterial preset.
void RegisterPhysicsComponents(ComponentRegistry& aRegistry);
// Adds the physics module to aEngine (once; later calls return the same world).
PhysicsWorld& InstallPhysics(Engine& aEngine);

} // namespace platform
