// The pooled ball of the ball levels, shared by the emitters and the tubes.
//
// BaseBallItem remembers its body's constraints and drags when it is made, and gets them back at every
// release, so a ball caught in a basket (constraints cleared) flies as it did before when released again.
// BubbleItem adds the contacts: a ball touching the car rides along, one landing on a basket surface (or on
// a ball already caught) is caught once and raises EventBasketCollision, one touching a Ground marker goes
// back to the scene root; a ball leaving the view upwards is put away.
// Releasing, catching and popping only switch the object on and off and move it: nothing is made or freed
// while the balls flow.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/physics/Physics.h>

namespace platform
{
class Collider;
class MeshRenderer;
class Rigidbody;
} // namespace platform

enum class BubbleType : int
{
    Friend = 0,
    Enemy = 1,
};

// A surface that catches balls. A caught ball catches too (IsBasketSurface), so the pile catches the next
// ones; it needs no marker of its own for that, so a catch adds no component while the balls flow.
class BasketMarker : public platform::Component
{
};

class BaseBallItem : public platform::Behaviour
{
public:
    const platform::Color& MyMaterial() const { return _myMaterial; }
    // The emitter (or tube) that released the ball last; null before the first release.
    platform::Transform* MyTube() const { return _myTube.Get(); }
    platform::Rigidbody* Body() const { return _rb.Get(); }

    virtual void Initialize();
    // Restores the recorded constraints and drags, takes the colour and shows the ball.
    virtual void Activate(platform::Transform* aTube, const platform::Color& aMaterial);

protected:
    platform::Ref<platform::Rigidbody> _rb;
    platform::RigidbodyConstraints _constraints = platform::RigidbodyConstraints::None;
    float _startDrag = 0.0f;
    float _startAngularDrag = 0.05f;

private:
    platform::Color _myMaterial = platform::Color::white();
    platform::Ref<platform::Transform> _myTube;
};

class BubbleItem : public BaseBallItem
{
public:
    // A ball landed on a basket surface. Process-wide: the counters subscribe with themselves as owner and
    // leave it when they go.
    static platform::Event<> EventBasketCollision;

    BubbleType Type = BubbleType::Friend;

    bool InBasket() const { return _inBasket; }

    void Initialize() override;
    void Activate(platform::Transform* aTube, const platform::Color& aMaterial) override;
    // Stops the ball's routines and hides it (back to its emitter's pool).
    void Deactivate();
    // Once only: the body moves freely, catches the balls that land on it and rides under aParent.
    void SetInBasket(platform::Transform* aParent);
    // A collider that catches a ball: a BasketMarker, or a ball already caught.
    static bool IsBasketSurface(const platform::Collider& aCollider);

    void Start() override;
    void OnCollisionEnter(const platform::Collision& aCollision) override;
    void OnBecameInvisible() override;

private:
    platform::Ref<platform::MeshRenderer> _renderer;
    bool _inBasket = false;
    bool _hasStaticCollision = false;
};
