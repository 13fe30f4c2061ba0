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
    _lineRenderer = GetComponent<LineRenderer>();
    _rigidbody = GetComponent<Rigidbody>();
    _collider = GetComponent<Collider>();
    int colliders = 0;
    for (std::size_t i = 0; i < gameObject().componentCount(); ++i)
        if (dynamic_cast<Collider*>(gameObject().GetComponentAt(i)))
            ++colliders;
    _onlyCollider = colliders == 1;
}

void DrawPoint::EnableColliders()
{
    if (Collider* c = _collider.Get(); c && _onlyCollider)
    {
        c->SetEnabled(true);
        return;
    }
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
    Rigidbody* body = _rigidbody.Get();
    if (!body || !gameObject().activeInHierarchy())
        return 0.0f;
    return glm::length(body->velocity());
}

Rigidbody* DrawPoint::rigidbody() const
{
    return _rigidbody.Get();
}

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
    _lineRenderer.Reset();
}
