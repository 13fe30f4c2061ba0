/*
 * Pushes a body with a steady force, lets trigger zones swap that force, and shakes an object's
 * scale. Initialize must find the body before StartMove and StopMove can affect it; FixedUpdate
 * then applies impuls while _isActive is set. CoursChanger and Recurser write impuls straight into
 * the performer that enters them, so the new force counts from its next push. Shaker works apart
 * from these.
 */
#include "actors/movers/MoveUpPerformer.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Rigidbody.h>
#include <platform/tween/TweenShortcuts.h>

using namespace platform;

void MoveUpPerformer::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("impuls", impuls);
}

void MoveUpPerformer::Initialize()
{
    _rigidbody.Reset(GetComponent<Rigidbody>());
    _collider.Reset(GetComponent<Collider>());
}

void MoveUpPerformer::ResetBody()
{
    if (Rigidbody* body = _rigidbody.Get())
    {
        body->ResetInertiaTensor();
        body->SetVelocity(Vector3(0.0f));
        body->SetAngularVelocity(Vector3(0.0f));
        // Quaternion takes w first, so this is the identity rotation.
        body->SetRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

void MoveUpPerformer::StartMove()
{
    // Leftover speed and tilt are dropped before the body turns dynamic, so each start begins from
    // rest.
    ResetBody();
    if (Rigidbody* body = _rigidbody.Get())
        body->SetIsKinematic(false);
    _isActive = true;
}

void MoveUpPerformer::StopMove()
{
    _isActive = false;
    ResetBody();
    if (Rigidbody* body = _rigidbody.Get())
        body->SetIsKinematic(true);
}

void MoveUpPerformer::FixedUpdate()
{
    if (!_isActive)
        return;
    if (Rigidbody* body = _rigidbody.Get())
        body->AddForce(impuls, ForceMode::Force);
}

void CoursChanger::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("BubbleImpuls", BubbleImpuls);
    aVisitor.Field("Arrow", Arrow);
}

void CoursChanger::OnTriggerEnter(Collider& aOther)
{
    MoveUpPerformer* performer = aOther.gameObject().GetComponent<MoveUpPerformer>();
    if (!performer)
        return;
    performer->impuls = BubbleImpuls;
    if (GameObject* arrow = Arrow.Get())
        arrow->SetActive(false);
}

void Recurser::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("BubbleImpuls", BubbleImpuls);
    aVisitor.Field("HideOnEnter", HideOnEnter);
    aVisitor.Field("CountEnterHide", CountEnterHide);
}

void Recurser::OnTriggerEnter(Collider& aOther)
{
    MoveUpPerformer* performer = aOther.gameObject().GetComponent<MoveUpPerformer>();
    if (!performer)
        return;
    // The force is replaced on every entry, even after the objects have been hidden.
    performer->impuls = BubbleImpuls;
    if (_isHided)
        return;
    // The field itself is the countdown: at 3, two entries only lower it and the third hides the
    // objects.
    if (--CountEnterHide > 0)
        return;
    for (const Ref<GameObject>& object : HideOnEnter)
        if (GameObject* o = object.Get())
            o->SetActive(false);
    _isHided = true;
}

void Shaker::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Duration", Duration);
    aVisitor.Field("Strange", Strange);
    aVisitor.Field("Vibrato", Vibrato);
    aVisitor.Field("Randomness", Randomness);
    aVisitor.Field("FadeOut", FadeOut);
}

Shaker& Shaker::OnComplete(std::function<void()> aCallback)
{
    _callbackOnComplete = std::move(aCallback);
    return *this;
}

Shaker& Shaker::ShakeScale()
{
    DoShakeScale(transform(), Duration, Strange, Vibrato, Randomness, FadeOut)
        .OnComplete([self = Ref<Shaker>(this)] {
            Shaker* shaker = self.Get();
            if (!shaker || !shaker->_callbackOnComplete)
                return;
            // Moved out and cleared before the call, so it runs once and may itself register a new
            // callback without that being wiped afterwards.
            auto callback = std::move(shaker->_callbackOnComplete);
            shaker->_callbackOnComplete = nullptr;
            callback();
        });
    return *this;
}
