// Physics: shared enums, layer masks, the collision matrix and the scene queries.
//
// Queries run against the current PhysicsWorld (PhysicsWorld::Current()) and see every change made
// earlier in the frame: colliders enabled, disabled, added or moved, bodies teleported, layers changed.
// They may be called from any hook on the main thread, contact hooks included. Each collider is
// reported at most once per query. Distances in metres, directions need not be normalised (a zero
// direction finds nothing). Layers are 0-31; a mask has bit i set for layer i.
#pragma once

#include <platform/core/Math.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <vector>

namespace platform
{

class Collider;
class Rigidbody;
class Transform;

enum class ForceMode
{
    Force,          // N, spread over the next step: dv = F / m * dt
    Acceleration,   // m/s^2, mass ignored: dv = a * dt
    Impulse,        // N*s, at once: dv = J / m
    VelocityChange, // m/s, at once, mass ignored
};

enum class CollisionDetectionMode
{
    Discrete,
    Continuous,
    ContinuousDynamic,
    ContinuousSpeculative,
};

// Per-axis freezing, world axes; flags combine with |.
enum class RigidbodyConstraints : std::uint32_t
{
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = ((1u << 1) | (1u << 2) | (1u << 3)) | ((1u << 4) | (1u << 5) | (1u << 6)),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints aA, RigidbodyConstraints aB)
{
    return RigidbodyConstraints(std::uint32_t(aA) | std::uint32_t(aB));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints aA, RigidbodyConstraints aB)
{
    return RigidbodyConstraints(std::uint32_t(aA) & std::uint32_t(aB));
}
constexpr bool HasFlag(RigidbodyConstraints aSet, RigidbodyConstraints aFlag)
{
    return (std::uint32_t(aSet) & std::uint32_t(aFlag)) != 0;
}

enum class QueryTriggerInteraction
{
    UseGlobal, // Physics::queriesHitTriggers decides (true by default)
    Ignore,
    Collide,
};

// A set of layers. The layer-name table lives here: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI" at start; the game names the others with SetLayerName.
struct LayerMask
{
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t aValue) : value(aValue) {}
    constexpr operator std::uint32_t() const { return value; }
    constexpr bool Contains(int aLayer) const
    {
        return aLayer >= 0 && aLayer < 32 && (value & (1u << unsigned(aLayer))) != 0;
    }

    // The mask of the named layers; unknown names are skipped with a logged warning.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> aNames);
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view aName);
    static std::string_view LayerToName(int aLayer);
    // Refused (logged) for a layer outside 0-31.
    static void SetLayerName(int aLayer, std::string_view aName);
};

struct RaycastHit
{
    Vector3 point{0.0f};
    Vector3 normal{0.0f}; // surface normal at the hit, unit
    float distance = 0;   // from the ray origin (from the cast start for SphereCast)
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // null for a static collider
    Transform* transform = nullptr; // the body's transform, else the collider's
};

class Physics
{
public:
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr std::uint32_t IgnoreRaycastLayer = 1u << 2;
    static constexpr std::uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // m/s^2; default (0, -9.81, 0). Non-finite values are refused with a logged error.
    static Vector3 gravity();
    static void SetGravity(const Vector3& aGravity);

    // What QueryTriggerInteraction::UseGlobal means; default true.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool aHit);

    // The symmetric collision matrix: by default every layer collides with every layer.
    // A change takes effect from the next step (and at once for queries, which ignore the matrix).
    static void IgnoreLayerCollision(int aLayer1, int aLayer2, bool aIgnore = true);
    static bool GetIgnoreLayerCollision(int aLayer1, int aLayer2);

    // Nearest hit along the ray within aMaxDistance; false when nothing is hit.
    static bool Raycast(const Ray& aRay, RaycastHit& aHit, float aMaxDistance = Infinity,
                        std::uint32_t aLayerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction aTriggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& aOrigin, const Vector3& aDirection, RaycastHit& aHit,
                        float aMaxDistance = Infinity, std::uint32_t aLayerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction aTriggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& aOrigin, const Vector3& aDirection, float aMaxDistance = Infinity,
                        std::uint32_t aLayerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction aTriggers = QueryTriggerInteraction::UseGlobal);

    // Every collider the ray crosses, nearest first (one hit per collider).
    static std::vector<RaycastHit> RaycastAll(const Ray& aRay, float aMaxDistance = Infinity,
                                              std::uint32_t aLayerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction aTriggers = QueryTriggerInteraction::UseGlobal);
    // Same into a caller-owned list (cleared first); returns the count. Allocates only to grow aHits.
    static int RaycastAll(const Ray& aRay, std::vector<RaycastHit>& aHits, float aMaxDistance = Infinity,
                          std::uint32_t aLayerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction aTriggers = QueryTriggerInteraction::UseGlobal);

    // A sphere of aRadius swept from aOrigin along aDirection; the first collider it touches. Colliders
    // already overlapping the sphere at the start are not reported.
    static bool SphereCast(const Vector3& aOrigin, float aRadius, const Vector3& aDirection, RaycastHit& aHit,
                           float aMaxDistance = Infinity, std::uint32_t aLayerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction aTriggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& aRay, float aRadius, RaycastHit& aHit, float aMaxDistance = Infinity,
                           std::uint32_t aLayerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction aTriggers = QueryTriggerInteraction::UseGlobal);

    // Every enabled collider whose volume touches the sphere, nearest first (by the distance from aCenter
    // to the collider's surface, 0 or less when aCenter is inside it), ties broken by creation order.
    static std::vector<Collider*> OverlapSphere(const Vector3& aCenter, float aRadius,
                                                std::uint32_t aLayerMask = AllLayers,
                                                QueryTriggerInteraction aTriggers = QueryTriggerInteraction::UseGlobal);
    // Same into a caller-owned list (cleared first); returns the count.
    static int OverlapSphere(const Vector3& aCenter, float aRadius, std::vector<Collider*>& aResults,
                             std::uint32_t aLayerMask = AllLayers,
                             QueryTriggerInteraction aTriggers = QueryTriggerInteraction::UseGlobal);
};

} // namespace platform
