// Trigger blocks: components on trigger colliders that report or react to what passes through.
//   TriggerEnterEvent: raises EventTriggerEnter for entries after its first StartTestDetay s (earlier
//     entries are ignored, never replayed).
//   TriggerStayAllower (IAllower): Allow is AllowOnTriggerStay while TriggeredObject stays inside and its
//     negation after it leaves; false before its first contact. Other colliders change nothing.
//   PhysicTrigger: raises EventTriggerEnter only between Activate and Deactivate (which also switch its
//     collider); its mesh is hidden in play unless Debug.
//   OnEventTrigger: raises OnEventTriggerExit with the leaving object when its tag equals Tag.
//   DampTrigger: a body entering gets drag Drag; leaving, drag 0 (not its earlier value).
#pragma once

#include "actors/base/ITapAction.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <string>

namespace platform
{
class Collider;
class GameObject;
} // namespace platform

class TriggerEnterEvent : public platform::Behaviour
{
public:
    platform::Event<platform::Collider*> EventTriggerEnter;
    float StartTestDetay = 0.5f;

    bool IsListening() const { return _allowTestTrigger; }
    void Start() override;
    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool _allowTestTrigger = false;
};

class TriggerStayAllower : public platform::Behaviour, public IAllower
{
public:
    platform::Ref<platform::Collider> TriggeredObject;
    bool AllowOnTriggerStay = false;
    bool Debug = false;

    bool Allow() const override { return _allowStatus; }
    void OnTriggerStay(platform::Collider& aOther) override;
    void OnTriggerExit(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool _allowStatus = false;
};

class PhysicTrigger : public platform::Behaviour
{
public:
    platform::Event<platform::Collider*> EventTriggerEnter;
    bool Debug = false;

    void Activate();
    void Deactivate();
    bool IsActive() const { return _isActive; }

    void Start() override;
    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool _isActive = false;
};

class OnEventTrigger : public platform::Behaviour
{
public:
    platform::Event<platform::GameObject*> OnEventTriggerExit;
    std::string Tag;

    void OnTriggerExit(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class DampTrigger : public platform::Behaviour
{
public:
    float Drag = 5.0f;

    void OnTriggerEnter(platform::Collider& aOther) override;
    void OnTriggerExit(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
