/*
 * Handles one pooled ball through release, catch and return. Initialize records the body's
 * settings and must come before the first Activate, which writes them back and shows the ball.
 * OnCollisionEnter then moves the ball between parents: under the car, under a basket, or back to
 * the root on ground. Catching also frees the body and raises the shared basket event. Deactivate,
 * or leaving the view upwards, hides the object so that it can be released again.
 */
#include "actors/balls/BallItems.h"

#include "actors/balls/BallCar.h"
#include "actors/base/Ground.h"

#include <platform/core/GameObject.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Collision.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/Camera.h>
#include <platform/render/MeshRenderer.h>

using namespace platform;

platform::Event<> BubbleItem::EventBasketCollision;

// ---------------------------------------------------------------- BaseBallItem

void BaseBallItem::Initialize()
{
    _rb = GetComponent<Rigidbody>();
    if (Rigidbody* body = _rb.Get())
    {
        _constraints = body->constraints();
        _startDrag = body->drag();
        _startAngularDrag = body->angularDrag();
    }
}

void BaseBallItem::Activate(Transform* aTube, const Color& aMaterial)
{
    _myTube = aTube;
    if (Rigidbody* body = _rb.Get())
    {
        // Undoes the None constraints that a catch or a contact with the car left on the body.
        body->SetConstraints(_constraints);
        body->SetDrag(_startDrag);
        body->SetAngularDrag(_startAngularDrag);
    }
    _myMaterial = aMaterial;
    gameObject().SetActive(true);
}

// ---------------------------------------------------------------- BubbleItem

void BubbleItem::Initialize()
{
    BaseBallItem::Initialize();
    _renderer = GetComponent<MeshRenderer>();
}

void BubbleItem::Start()
{
    // Only finds the body. The constraints and drags that Activate restores are recorded in
    // Initialize alone.
    if (!_rb)
        _rb = GetComponent<Rigidbody>();
}

void BubbleItem::Activate(Transform* aTube, const Color& aMaterial)
{
    BaseBallItem::Activate(aTube, aMaterial);
    _hasStaticCollision = false;
    StopAllRoutines();
    if (MeshRenderer* renderer = _renderer.Get())
        renderer->color = aMaterial;
}

void BubbleItem::Deactivate()
{
    StopAllRoutines();
    gameObject().SetActive(false);
}

void BubbleItem::SetInBasket(Transform* aParent)
{
    if (_inBasket)
        return;
    if (Rigidbody* body = _rb.Get())
        body->SetConstraints(RigidbodyConstraints::None);
    _inBasket = true;
    if (transform().parent() != aParent)
        transform().SetParent(aParent, true);
}

bool BubbleItem::IsBasketSurface(const Collider& aCollider)
{
    if (aCollider.GetComponent<BasketMarker>() != nullptr)
        return true;
    const BubbleItem* ball = aCollider.GetComponent<BubbleItem>();
    return ball != nullptr && ball->_inBasket;
}

void BubbleItem::OnCollisionEnter(const Collision& aCollision)
{
    GameObject* other = aCollision.gameObject;
    if (other == nullptr)
        return;
    if (other->GetComponent<BallCar>() != nullptr)
    {
        // Riding the car frees the body but is not a catch: this branch neither sets _inBasket nor
        // raises the event.
        if (Rigidbody* body = _rb.Get())
            body->SetConstraints(RigidbodyConstraints::None);
        if (transform().parent() != &other->transform())
            transform().SetParent(&other->transform(), true);
    }
    const Collider* otherCollider = aCollision.collider;
    if (!_inBasket && otherCollider != nullptr && IsBasketSurface(*otherCollider))
    {
        // Uses the parent of the surface, not the surface itself. If a marked collider sits under
        // C, the first ball goes under C, and a second ball landing on the first finds the same
        // parent, so the pile stays under one object.
        SetInBasket(otherCollider->transform().parent());
        EventBasketCollision.Raise();
    }
    // Runs last, so a contact that also matched the car or a basket above still ends with the ball
    // at the root.
    if (otherCollider != nullptr && otherCollider->GetComponent<Ground>() != nullptr && transform().parent() != nullptr)
        transform().SetParent(nullptr, true);
}

void BubbleItem::OnBecameInvisible()
{
    const Camera* camera = Camera::main();
    if (camera == nullptr || !gameObject().activeInHierarchy())
        return;
    // Only a ball that left above the bottom of the view goes; one that fell out below stays.
    const Vector3 bottomLeft = camera->ScreenToWorldPoint(Vector3(0.0f, 0.0f, 0.0f));
    if (transform().position().y > bottomLeft.y)
        gameObject().SetActive(false);
}
