/*
 * Takes objects out of play in answer to contacts, trigger entries or their own height. Three of
 * the classes choose between deactivating, which keeps the object, and destroying it;
 * SetStaticOnCollision only puts bodies to sleep. RemoveOnOutPosition relies on Start having
 * looked for the line before FixedUpdate compares against it.
 */
#include "actors/base/Removers.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Collision.h>
#include <platform/physics/Rigidbody.h>

#include <algorithm>

using namespace platform;

void SetStaticOnCollision::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Rigidbodies", Rigidbodies);
}

bool SetStaticOnCollision::ExistsInList(const Rigidbody* aBody) const
{
    return std::any_of(Rigidbodies.begin(), Rigidbodies.end(),
                       [aBody](const Ref<Rigidbody>& aRef) { return aRef.Get() == aBody; });
}

void SetStaticOnCollision::Touch(const Collision& aCollision)
{
    Rigidbody* body = aCollision.rigidbody;
    // Contacts without a rigid body are ignored, even with an empty list.
    if (body && (Rigidbodies.empty() || ExistsInList(body)))
        body->Sleep();
}

void SetStaticOnCollision::OnCollisionEnter(const Collision& aCollision)
{
    Touch(aCollision);
}

void SetStaticOnCollision::OnCollisionStay(const Collision& aCollision)
{
    // Repeating the work while contact lasts puts a body that woke in the meantime back to sleep.
    Touch(aCollision);
}

void RemoveOnOutPosition::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("MinY", MinY);
    aVisitor.Field("DeactiveOnly", DeactiveOnly);
    aVisitor.Field("UseDownCamPosition", UseDownCamPosition);
}

void RemoveOnOutPosition::Start()
{
    // Looked up once, so a line created later is not noticed. Only its transform is kept; the
    // position is read anew each step, which follows a moving line.
    if (IDownScreenLine* line = gameObject().engine().FindObjectOfType<IDownScreenLine>())
        _downDosCam.Reset(line->DownScreenPosition());
}

void RemoveOnOutPosition::FixedUpdate()
{
    Transform* line = _downDosCam.Get();
    const float limit = UseDownCamPosition && line ? line->position().y : MinY;
    // Being exactly on the limit still counts as inside: with a limit of -15, y -15 stays and y
    // -15.1 goes.
    if (transform().position().y >= limit)
        return;
    if (DeactiveOnly)
        gameObject().SetActive(false);
    else
        Object::Destroy(&gameObject());
}

void DestroyObjectOnTriggerEnter::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("HideOnly", HideOnly);
}

void DestroyObjectOnTriggerEnter::OnTriggerEnter(Collider& aOther)
{
    if (HideOnly)
        aOther.gameObject().SetActive(false);
    else
        Object::Destroy(&aOther.gameObject());
}

void DestroyOnTriggerEnter::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("HideOnly", HideOnly);
}

void DestroyOnTriggerEnter::OnTriggerEnter(Collider&)
{
    if (HideOnly)
        gameObject().SetActive(false);
    else
        Object::Destroy(&gameObject());
}
