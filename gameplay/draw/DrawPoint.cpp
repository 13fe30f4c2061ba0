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
