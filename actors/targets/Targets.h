// The pick-ups of the ragdoll levels: targets the ragdoll must touch (TargetCoin, TargetUp, Traget) and
// the golden key it takes (GoldKey), and the coin a bubble knocks towards the camera (LevelCoin). A target knocked off by anything else and fallen below the level
// camera's below-screen line before the ragdoll touched it fails the level; TargetMarker carries the
// static signal that a target was taken. The ragdoll is recognised by a PartRagdoll on the touching object.
// Without a level camera the line is kDefaultDownY. The fall watches are timed calls named "TestDown".
// Main thread only.
#pragma once

#include "actors/ragdolls/Ragdolls.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <string>

namespace platform
{
class Animator;
class AudioSource;
class Collider;
class ParticleSystem;
class Rigidbody;
class Transform;
} // namespace platform

class TargetMarker : public platform::Component
{
public:
    // Raised with the taken target's transform.
    static platform::Event<platform::Transform*>& EventGeted();
};

// The below-screen line of the level (the level camera's, or kDefaultDownY without one).
float TargetDownLineY(const platform::Component& aAsker);
inline constexpr float kDefaultDownY = -10.0f;

class TargetCoin : public platform::Behaviour, public IRagdollTouchable
{
public:
    platform::Ref<platform::ParticleSystem> TakeEffect;
    std::string NameTakeSound = "TakeTarget_1";

    void SetTouch() override;
    bool HasRagdollTouched() const { return _hasRagdollTouched; }
    bool HasNoRagdollTouched() const { return _hasNoRagdollTouched; }

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const platform::Collision& aCollision) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void StartFallWatch();
    void TestDown();

    bool _hasRagdollTouched = false;
    bool _hasNoRagdollTouched = false;
    platform::Vector3 _startPos{0.0f};
    platform::Ref<platform::Rigidbody> _rigidbody;
    bool _allowTestCollision = false;
};

// TargetUp and Traget share their fields and fall watch; they differ in what the ragdoll's touch does.
class FallingTarget : public platform::Behaviour
{
public:
    float CriticYDist = 1.0f;
    platform::Vector3 FallForce{0.0f};

    bool HasTouched() const { return _hasTouched; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const platform::Collision& aCollision) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

protected:
    virtual void OnTouched() = 0;
    platform::Rigidbody* Body() const { return _rigidbody.Get(); }
    bool _hasTouched = false;

private:
    void TestDown();

    bool _allowTestDown = false;
    platform::Vector3 _startPos{0.0f};
    platform::Ref<platform::Rigidbody> _rigidbody;
    bool _allowTestCollision = true;
};

class TargetUp : public FallingTarget
{
protected:
    void OnTouched() override;
};

// A target the fail objects leave alone (they ignore bodies carrying it).
class Traget : public FallingTarget
{
public:
    static constexpr int kTakenLayer = 13;

protected:
    void OnTouched() override;
};

class GoldKey : public platform::Behaviour
{
public:
    platform::Event<GoldKey*> EventGetKey;
    platform::Ref<platform::Collider> Trigger;
    platform::Ref<platform::ParticleSystem> TakeEffect;
    platform::Ref<platform::AudioSource> audioSourceTake;

    bool HasTaked() const { return _hasTaked; }
    void Activate();
    void Deactivate();

    void Start() override;
    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void FlyAway();

    bool _hasTaked = false;
    platform::Ref<platform::Animator> _animator;
};

// A coin of the bubble levels: hidden at start unless Hide is off; the first bubble that reaches its trigger
// knocks it towards the camera with a little spin, and it is gone 2 s later.
class LevelCoin : public platform::Behaviour
{
public:
    float Impuls = 100.0f;
    float ForceTorque = 0.0f;
    platform::Vector3 up{0.0f};
    bool Hide = true;

    bool IsKnocked() const { return _isActive; }

    void Start() override;
    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool _isActive = false;
};
