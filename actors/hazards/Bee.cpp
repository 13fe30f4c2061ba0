/*
 * Drives one bee as a physics body. Activate caches the body and animator, and FixedUpdate then
 * turns and pushes the bee, using the rebound counter and direction that OnCollisionStay
 * refreshes. SetTarget and the two recall modes need that cached body, so they must come after
 * Activate. HotDie stops the steering and leaves the body to gravity.
 */
#include "actors/hazards/Bee.h"

#include <platform/anim/Animator.h>
#include <platform/core/GameObject.h>
#include <platform/core/Random.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Collision.h>
#include <platform/physics/Physics.h>
#include <platform/physics/Rigidbody.h>

using namespace platform;

void Bee::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Impuls", Impuls);
    aVisitor.Field("ImpulsCollision", ImpulsCollision);
    aVisitor.Field("DelayAfterCollision", DelayAfterCollision);
    aVisitor.Field("HomeDrag", HomeDrag);
    aVisitor.Field("MyCollider", MyCollider);
}

void Bee::Awake()
{
    RegisterMessage("HotDie", [this] { HotDie(); });
}

float Bee::DrawReboundPeriod() const
{
    return Random::Range(DelayAfterCollision.x, DelayAfterCollision.y);
}

void Bee::Activate()
{
    _isActive = true;
    // On a first activation the away direction is still zero, so this opening period only halves
    // the thrust and pushes nowhere.
    _timerDelayCollision = DrawReboundPeriod();
    _animator.Reset(GetComponent<Animator>());
    _body.Reset(GetComponent<Rigidbody>());
}

void Bee::Deactivate()
{
    _isActive = false;
}

void Bee::SetTarget(Transform* aTarget, float aReboundKoef, float aImpulsKoef, float aDragKoef)
{
    Rigidbody* body = _body.Get();
    if (!_isActive || !body)
        return;
    _target.Reset(aTarget);
    _reboundKoef = aReboundKoef;
    _impulsKoef = aImpulsKoef;
    // Scales the current drag, so calls compound: drag 2 with a factor of 1.5 becomes 3, then 4.5.
    // A factor of 1 leaves it alone.
    body->SetDrag(body->drag() * aDragKoef);
}

void Bee::FixedUpdate()
{
    if (!_isActive)
        return;
    if (Transform* target = _target.Get())
        transform().LookAt(*target);
    Rigidbody* body = _body.Get();
    // Counts steps, not seconds, and before the test below: a drawn period of 3 gives two rebound
    // steps (2, 1) and full thrust on the third.
    _timerDelayCollision -= 1.0f;
    float thrust = 1.0f;
    if (_timerDelayCollision > 0.0f)
    {
        if (body)
            body->AddForce(_dirAwayCollision * (ImpulsCollision * _reboundKoef), ForceMode::Force);
        thrust = 0.5f;
    }
    if (body)
        body->AddForce(transform().forward() * (Impuls * thrust * _impulsKoef), ForceMode::Force);
}

void Bee::OnCollisionStay(const Collision& aCollision)
{
    if (!_isActive)
        return;
    // Drawn before the contact list is checked, so a collision without points still renews the
    // period and keeps the previous direction.
    _timerDelayCollision = DrawReboundPeriod();
    if (aCollision.contacts.empty())
        return;
    const Vector3 away = transform().position() - aCollision.contacts[0].point;
    const float length = glm::length(away);
    // A contact point almost at the bee's centre gives no usable direction; zero avoids dividing
    // by a tiny length.
    _dirAwayCollision = length < 0.00001f ? Vector3(0.0f) : away / length;
}

void Bee::SetPreHomeMode()
{
    Rigidbody* body = _body.Get();
    if (!_isActive || !body || _flyMode == FlyMode::Prehome)
        return;
    _flyMode = FlyMode::Prehome;
    body->SetDrag(kPrehomeDrag);
}

void Bee::SetHomeMode()
{
    Rigidbody* body = _body.Get();
    // Stops a repeated call in Home mode from shrinking ImpulsCollision again: 1 becomes 0.3, not
    // 0.09.
    if (!_isActive || !body || _flyMode == FlyMode::Home)
        return;
    _flyMode = FlyMode::Home;
    body->SetDrag(HomeDrag);
    ImpulsCollision *= kHomeReboundFactor;
    gameObject().SetTag("Untagged");
    if (Collider* collider = MyCollider.Get())
        collider->gameObject().SetTag("Untagged");
}

void Bee::HotDie()
{
    _isActive = false;
    // HotDie may arrive before Activate has cached the body, so the component is then looked up
    // directly.
    if (Rigidbody* body = _body ? _body.Get() : GetComponent<Rigidbody>())
    {
        body->SetUseGravity(true);
        body->SetDrag(0.0f);
        body->SetAngularDrag(kDeadAngularDrag);
    }
    // The build names its layers; without a content library (tools) physics' own table is asked.
    const ContentLibrary* library = ContentLibrary::Current();
    const int shell = library ? library->LayerByName("shell") : LayerMask::NameToLayer("shell");
    gameObject().SetTag("Untagged");
    // A negative index means the layer was not found; the object then keeps its current layer.
    if (shell >= 0)
        gameObject().SetLayer(shell);
    if (Collider* collider = MyCollider.Get())
    {
        if (shell >= 0)
            collider->gameObject().SetLayer(shell);
        collider->gameObject().SetTag("Untagged");
        collider->material = PhysicMaterial{};
        collider->MarkShapeDirty();
    }
    if (Animator* animator = _animator ? _animator.Get() : GetComponent<Animator>())
        animator->Play("HotDie");
    // Raised last, so listeners see a bee that is already inactive and falling.
    EventDie.Raise(this);
}
