// Fan: a tap on its button (MouseTrigger) switches it on and off; while on, every body with a collider in
// its wind zone (WindTrigger) is pushed along the fan's -x with Force, every physics step. With
// ActiveOnStart it is on for good and ignores taps. ButtonStart shows the state (MatOn / MatOff).
//
// GearChangeParentIgnor and Gear: a gear's trigger catches the bodies that touch it, either as part of
// itself (reparented, their body removed) or pinned by a fixed joint (FixedJointOnTrigger: one joint per
// entry). Bodies carrying GearChangeParentIgnor are never caught.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

#include <string>

namespace platform
{
class Collider;
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
} // namespace platform

class MouseTrigger;
class Fan;

// Put on the wind zone by the fan: hands its trigger stays to the fan.
class FanWindZone : public platform::Behaviour
{
public:
    platform::Ref<Fan> Owner;
    void OnTriggerStay(platform::Collider& aOther) override;
};

class Fan : public ActiveObject
{
public:
    // ---- editor fields ----
    platform::Ref<platform::GameObject> ButtonStart;
    platform::Color MatOff{0.55f, 0.55f, 0.6f, 1.0f};
    platform::Color MatOn{0.3f, 0.9f, 0.4f, 1.0f};
    platform::Ref<platform::ParticleSystem> Propeller;
    platform::Ref<platform::ParticleSystem> Wind;
    float Force = 100.0f;
    platform::Ref<MouseTrigger> MouseTriggerRef;
    platform::Ref<platform::GameObject> WindTrigger;
    bool ActiveOnStart = false;

    void Activate() override;
    void Deactivate() override;
    void SetMute(const std::string& aComment);
    // The push of one physics step on the body of a collider in the wind zone.
    void Blow(platform::Collider& aOther);

    void Start() override;
    void OnDestroy() override;
    void OnTriggerStay(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void ShowButton(const platform::Color& aColor);
    platform::EventSubscription _press = 0;
};

class GearChangeParentIgnor : public platform::Behaviour
{
};

class Gear : public platform::Behaviour
{
public:
    // ---- editor fields ----
    platform::Ref<platform::Transform> Images;
    bool ChangePosOnStart = true;
    bool FixedJointOnTrigger = false;

    void Start() override;
    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Vector3 _startLocalPos{0.0f};
    platform::Ref<platform::Rigidbody> _rigidbody;
    bool _started = false;
};
