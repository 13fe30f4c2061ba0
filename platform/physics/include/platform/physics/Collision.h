// The records contact hooks receive.
//
// A Collision describes one pair of colliders in contact during one physics step, seen from one side:
// "this" is the collider whose object (or whose body's object) receives the hook, "other" the one it
// touches. The record and its contact list live only for the duration of the hook call: copy what you
// need, never keep the reference. Pointers in it read null when that side was destroyed before the
// event was delivered (an exit caused by destroying the partner has collider == nullptr).
#pragma once

#include <platform/core/Math.h>

#include <cstddef>
#include <span>

namespace platform
{

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint
{
    Vector3 point{0.0f};  // world position, midway between the two surfaces
    Vector3 normal{0.0f}; // unit, world space, pointing from the other collider towards this one
    float separation = 0; // metres; negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

class Collision
{
public:
    // The other side.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body; null for a static collider
    GameObject* gameObject = nullptr; // the other body's object, else the other collider's object
    Transform* transform = nullptr;   // gameObject's transform

    // This side.
    Collider* thisCollider = nullptr;
    Rigidbody* thisRigidbody = nullptr;

    // Total normal impulse (N*s) the solver applied to this side during the step, summed over the
    // contact points; zero for an exit. Divide by the step length for the mean contact force.
    Vector3 impulse{0.0f};
    // Other body's velocity minus this body's velocity (m/s), both taken before the step's solver ran;
    // a static side counts as at rest.
    Vector3 relativeVelocity{0.0f};

    std::span<const ContactPoint> contacts; // empty for an exit

    std::size_t contactCount() const { return contacts.size(); }
    const ContactPoint& GetContact(std::size_t aIndex) const { return contacts[aIndex]; }
};

} // namespace platform
