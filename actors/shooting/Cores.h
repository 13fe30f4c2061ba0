// Cores: the heavy ball a catapult swings and shoots (BaseCore and its kinds), the generator that makes
// one for each location (CoresGenerator, with the slot images of the core counter), a free-standing core
// on a rope (RopeCore) and the trigger that stores an impulse on a core.
//
// A core swings on a hinge until the shot breaks its joints; from then on it is flying. Once armed with a
// down line it reports EventTargetDownReached once when it drops below that line, and forgets its
// listeners, so a bounce back above and down again says nothing more. A metal core that strikes fixed
// scenery (static or kinematic) while still jointed breaks its joint and fails the level; after the shot
// it only clangs, at most once per 31 physics steps. A core's "material" is its colour: each core gets a
// material of its own in that colour, and the level flashes in the next core's colour.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/data/TemplateRef.h>

#include <optional>
#include <vector>

namespace platform
{
class FixedJoint;
class GameObject;
class HingeJoint;
class Rigidbody;
class SpriteRenderer;
class Transform;
} // namespace platform

enum class CoreId : int
{
    Metal = 0,
    Bomb = 1,
    Fire = 2,
};

class BaseCore : public ActiveObject
{
public:
    platform::Event<> EventTargetDownReached;

    platform::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
    bool IsFlying() const { return _isFlying; }
    bool HasCollision() const { return _hasCollision; }
    bool HasJoint() const;
    const platform::Vector3& TargetImpuls() const { return _targetImpuls; }
    platform::GameObject* ShotTrack() const { return _shotTrack.Get(); }

    void Initialize() override;
    void SetTrack(const platform::TemplateRef& aTemplate);
    void SetShotTrack(const platform::TemplateRef& aTemplate);
    void SetMaterial(const platform::Color& aColor);
    void SetHingeJointWith(platform::Rigidbody* aBody);
    void SetFixedJointWith(platform::Rigidbody* aBody);
    void BreakJoint();
    void ShowShotTrack(bool aShow);
    void SetTargetImpuls(const platform::Vector3& aImpuls) { _targetImpuls = aImpuls; }
    void AllowTestDownTarget(platform::Transform* aTarget);

    // Run by the engine: the contact step on each new contact, the physics step every physics step.
    virtual void ContactStep(const platform::Collision& aCollision);
    virtual void PhysicsStep();

    void OnCollisionEnter(const platform::Collision& aCollision) override { ContactStep(aCollision); }
    void FixedUpdate() override { PhysicsStep(); }

protected:
    void DestroyJoints();

private:
    platform::Ref<platform::Rigidbody> _rigidbody;
    platform::Ref<platform::HingeJoint> _hingeJoint;
    platform::Ref<platform::FixedJoint> _fixedJoint;
    platform::Ref<platform::Transform> _targetDown;
    platform::Ref<platform::GameObject> _shotTrack;
    platform::Ref<platform::GameObject> _swingTrack;
    platform::Vector3 _targetImpuls{0.0f};
    bool _isFlying = false;
    bool _hasCollision = false;
    bool _isAllowTestDown = false;
};

class CoreMetall : public BaseCore
{
public:
    static constexpr int kSoundPause = 30;

    void ContactStep(const platform::Collision& aCollision) override;
    void PhysicsStep() override;

private:
    int _pauseSound = 0;
};

// Kind markers for templates.
class CoreBomb : public BaseCore
{
};
class CoreFire : public BaseCore
{
};

struct CoreItem
{
    platform::TemplateRef corePrefab;
    platform::Color coreMaterial = platform::Color::white();
    platform::TemplateRef coreTrack;
    platform::TemplateRef coreShotTrack;
    void VisitFields(platform::FieldVisitor& aVisitor);
};

// One slot of the core counter: its filled and its empty look.
class CoreSlot : public platform::Behaviour
{
public:
    platform::Ref<platform::SpriteRenderer> Full;
    platform::Ref<platform::SpriteRenderer> Empty;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class CoresGenerator : public ActiveObject
{
public:
    std::vector<CoreItem> ListCores;
    std::vector<platform::Ref<CoreSlot>> CoreSlots;
    bool SingleCore = false;

    // A new core from the next entry, at the scene root, with its trails and colour; null (after a
    // warning) when the list is empty or the entry's template makes no core.
    BaseCore* GetCore();
    // The colour of the next core; none with an empty list.
    std::optional<platform::Color> GetNextCoreMaterial() const;
    int ShowLeft();
    int CoreItemIndex() const { return _coreItemIndex; }

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    int _coreItemIndex = 0;
    int _coresLeft = 0;
};

// Stores an impulse on a core that enters it; nothing applies the stored impulse.
class CoreImpulsTrigger : public platform::Behaviour
{
public:
    platform::Vector3 Impuls{0.0f};
    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class IRope;

// A core hanging from a rope that swings from the start, outside the catapult.
class RopeCore : public ActiveObject
{
public:
    enum class СatapultMode : int
    {
        empty = 0,
        charged = 1,
        swing = 2,
    };

    СatapultMode CatapultMode = СatapultMode::empty;
    CoreItem Item;
    platform::Ref<platform::GameObject> Rope;
    platform::Ref<platform::Transform> Axis;

    void Initialize() override;
    void Deactivate() override;
    void CreateCore();
    void Charge();
    void StartSwing();
    platform::Vector3 GetCorePosition() const;
    void Break();
    BaseCore* Core() const { return _curCore.Get(); }

    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<BaseCore> _curCore;
    IRope* _rope = nullptr;
};
