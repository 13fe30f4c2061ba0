// Zombies and the hostage of the zombie levels.
//
// A Zombie stands still until it is knocked: moved more than CriticDist from where it stood (it dies
// without blood), or touched at a speed above CollisionVelocity (with blood, when AllowBlood). It then turns
// into its ragdoll, screams (the shared pain list, in turn across zombies for the whole run) and, once
// AllowTestDownPosition was called, is removed when its head drops below the level's down line. Its rest
// position is taken again 1 s after activation, when it has settled. RagdollController counts the zombies
// and, when the last has died, lets the player shoot and the hostage wave. Zombie2 dies when a ragdoll part
// or a dynamic body touches any of its colliders (a PartZombie relay on each). The Hostage fails the level
// at the first fast contact.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>

#include <string>
#include <vector>

namespace platform
{
class Animator;
class Collider;
class ParticleSystem;
class Rigidbody;
class Transform;
} // namespace platform

class IDownScreenLine;

namespace zombie_detail
{
const std::vector<std::string>& PainSounds();
// The larger of this body's speed and the other body's (0 without one).
float ContactSpeed(const platform::Rigidbody* aOwn, const platform::Collision& aCollision);
} // namespace zombie_detail

class Zombie : public ActiveObject
{
public:
    static inline platform::Event<Zombie*> EventDied;

    platform::Ref<platform::Transform> RagdollContainer;
    float CollisionVelocity = 1.0f;
    float colliderDelay = 0.0f;
    std::vector<platform::Ref<platform::ParticleSystem>> Blood;
    platform::Ref<platform::Rigidbody> Head;
    platform::Vector3 HeadImpuls{0.0f};
    platform::Ref<platform::Collider> Collider;
    float CriticDist = 0.25f;
    std::string SpecificSound;
    bool AllowBlood = false;
    float RaglollKoeffBreakGlass = 0.0f;

    platform::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
    bool IsDied() const { return _isDied; }
    // The pain sound the next zombie plays (shared by all zombies for the whole run).
    static int SoundIndex() { return _SoundInd; }
    static void SetSoundIndex(int aIndex) { _SoundInd = aIndex; }

    void Activate() override;
    void Die(bool aWithBlood);
    void AllowTestDownPosition() { _isAllowTestDown = true; }
    void EndAnimationIdle1() { sfgsdg(); }
    void sfgsdg();
    void CreateRagdoll();
    void PlaySoundDie();

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const platform::Collision& aCollision) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    static inline int _SoundInd = 0;
    platform::Vector3 _starPos{0.0f};
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::Rigidbody> _rigidbody;
    IDownScreenLine* _downLine = nullptr;
    bool _isAllowTestDown = false;
    bool _isDied = false;
};

class Zombie2;

class PartZombie : public platform::Behaviour
{
public:
    platform::Ref<Zombie2> Zombie;
    void OnCollisionEnter(const platform::Collision& aCollision) override;
};

class Zombie2 : public ActiveObject
{
public:
    static constexpr int kDieSteps = 5;
    static constexpr int kDeadLayer = 13;

    std::vector<platform::Ref<platform::ParticleSystem>> Blood;
    platform::Ref<platform::Rigidbody> Head;
    platform::Vector3 HeadImpuls{0.0f};
    std::string SpecificSound;
    bool AllowBlood = false;

    bool IsDied() const { return _isDied; }
    static int SoundIndex() { return _SoundInd; }

    void Activate() override;
    void Die();
    void PlaySoundDie();

    void Start() override { Activate(); }
    void FixedUpdate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    static inline int _SoundInd = 0;
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::Rigidbody> _rigidbody;
    IDownScreenLine* _downLine = nullptr;
    bool _isDied = false;
    int _dieSteps = -1;
};

class Hostage : public ActiveObject
{
public:
    static inline platform::Event<Hostage*> EventDied;
    static constexpr float kRemoveY = -10.0f;

    platform::Ref<platform::Transform> RagdollContainer;
    float CollisionVelocity = 1.0f;
    float colliderDelay = 0.0f;
    platform::Ref<platform::ParticleSystem> BloodExplosionEffect;
    platform::Ref<platform::ParticleSystem> BloodFlowingEffect;
    platform::Ref<platform::Rigidbody> Head;
    platform::Vector3 HeadImpuls{0.0f};
    float HappyDelay = 1.0f;

    bool IsDied() const { return _isDied; }

    void Activate() override;
    void Happy();
    void CreateRagdoll();

    void Start() override { Activate(); }
    void FixedUpdate() override;
    void OnCollisionEnter(const platform::Collision& aCollision) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<platform::Rigidbody> _rigidbody;
    platform::Ref<platform::Animator> _animator;
    bool _isDied = false;
};

class RagdollController : public ActiveObject
{
public:
    platform::Ref<::Hostage> Hostage;

    int CountOnLevel() const { return _countOnLevel; }

    void Initialize() override;
    void Activate() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnZombieDied(Zombie* aZombie);

    int _countOnLevel = 0;
    std::vector<platform::Ref<Zombie>> _zombiesList;
    platform::EventSubscription _subscription = 0;
};
