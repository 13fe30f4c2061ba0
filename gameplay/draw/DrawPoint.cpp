/*
 * Component side of one pen point: Awake caches the line renderer, body and collider, and the
 * other methods work from these references instead of searching again. Awake must therefore run
 * before they are of use.
 */
#include "gameplay/draw/DrawPoint.h"

#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Object.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/LineRenderer.h>

#include <glm/geometric.hpp>

using namespace platform;

void DrawPoint::Awake()
{
    // One pass over the object's components: a level's pen pool wakes some two hundred points at once.
    LineRenderer* line = nullptr;
    Rigidbody* body = nullptr;
    Collider* collider = nullptr;
    int colliders = 0;
    const GameObject& object = gameObject();
    for (std::size_t i = 0; i < object.componentCount(); ++i)
    {
        Component* c = object.GetComponentAt(i);
        if (!c)
            continue;
        // The first live component of each type wins; later ones do not replace it.
        const bool alive = c->IsAlive();
        if (!line && alive)
            line = detail::ComponentCast<LineRenderer>(c);
        if (!body && alive)
            body = detail::ComponentCast<Rigidbody>(c);
        if (Collider* found = detail::ComponentCast<Collider>(c))
        {
            if (!collider && alive)
                collider = found;
            // Dead colliders count too. One dead and one live collider give 2, so EnableColliders
            // takes its full search rather than the shortcut.
            ++colliders;
        }
    }
    _lineRenderer = line;
    _rigidbody = body;
    _collider = collider;
    _onlyCollider = colliders == 1;
}

void DrawPoint::EnableColliders()
{
    if (Collider* c = _collider.Get(); c && _onlyCollider)
    {
        c->SetEnabled(true);
        return;
    }
    // Reached when there are several colliders or the cached one is gone.
    for (Collider* c : GetComponents<Collider>())
        c->SetEnabled(true);
}

void DrawPoint::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Face", Face);
    aVisitor.Field("Ass", Ass);
    aVisitor.Field("Body", Body);
    aVisitor.Field("IgnorTestSpeed", IgnorTestSpeed);
}

float DrawPoint::GetVelocity() const
{
    // A missing body or an inactive object reads as speed 0; otherwise a velocity of (3, 4, 0)
    // gives 5.
    Rigidbody* body = _rigidbody.Get();
    if (!body || !gameObject().activeInHierarchy())
        return 0.0f;
    return glm::length(body->velocity());
}

Rigidbody* DrawPoint::rigidbody() const
{
    return _rigidbody.Get();
}

// Each call adds another sphere, on this object when Face is not set.
void DrawPoint::CrerateFaceCollider()
{
    Transform* face = Face.Get();
    if (!face)
        face = &transform();
    auto* sphere = face->gameObject().AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
}

void DrawPoint::RemoveLineRender()
{
    if (LineRenderer* line = _lineRenderer.Get())
        Object::Destroy(line);
    // Destroy takes effect later, so the reference is dropped now and a second call does nothing.
    _lineRenderer.Reset();
}
