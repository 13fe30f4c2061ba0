// Physics helpers for 2D bodies.
//
// The platform simulates in 3D; these work with any body type that offers position() (a Vector2 or
// Vector3, x and y used), velocity(), mass() and AddForce(Vector2), and a collider type whose
// attachedRigidbody() returns such a body or null.
#pragma once

#include "platform/core/Math.h"

#include <cmath>

class ZilPhysic
{
public:
    ZilPhysic() = delete;

    // Pushes the body away from aPosition with aForce * max(0, 1 - distance / aRadius); no push direction
    // when closer than 0.00001.
    template <class Body> static void AddExplosionForce(Body& aBody, platform::Vector2 aPosition, float aForce, float aRadius)
    {
        const auto position = aBody.position();
        platform::Vector2 direction(position.x - aPosition.x, position.y - aPosition.y);
        const float distance = std::sqrt(direction.x * direction.x + direction.y * direction.y);
        const float wearoff = std::fmax(0.0f, 1.0f - distance / aRadius);
        direction = distance < 0.00001f ? platform::Vector2(0.0f, 0.0f) : direction / distance;
        aBody.AddForce(direction * (aForce * wearoff));
    }

    // The impact estimate: the speed of the body relative to the collider's body (or to the world when the
    // collider has none) times the body's mass.
    template <class Body, class Collider> static float GetCollisionForce(const Body& aBody, const Collider& aCollider)
    {
        const auto own = aBody.velocity();
        platform::Vector2 relative(own.x, own.y);
        if (const auto* other = aCollider.attachedRigidbody())
        {
            const auto theirs = other->velocity();
            relative -= platform::Vector2(theirs.x, theirs.y);
        }
        return std::sqrt(relative.x * relative.x + relative.y * relative.y) * aBody.mass();
    }
};
