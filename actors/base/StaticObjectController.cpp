/*
 * Prepares level props: one behaviour tags children at start, the other caches its body in Start
 * and uses it when a blast is reported.
 */
#include "actors/base/StaticObjectController.h"

#include "actors/base/StaticObject.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Rigidbody.h>

using namespace platform;

void StaticObjectController::Start()
{
    const std::vector<Transform*> children = transform().children();
    // A child that already has the tag is skipped, so it does not get a second one.
    for (Transform* child : children)
        if (!child->gameObject().GetComponent<StaticObject>())
            child->gameObject().AddComponent<StaticObject>();
}

void DefaultLevelObject::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("AllowReactOnBlast", AllowReactOnBlast);
    aVisitor.Field("CreateDynamicOnBlast", CreateDynamicOnBlast);
}

void DefaultLevelObject::Start()
{
    _body.Reset(GetComponent<Rigidbody>());
}

void DefaultLevelObject::OutsideBlastReaction()
{
    if (!CreateDynamicOnBlast)
        return;
    // Nothing here makes the body kinematic again afterwards.
    if (Rigidbody* body = _body.Get())
        body->SetIsKinematic(false);
}
