// Interactive elements: Button and Toggle on a common Selectable.
//
// A selectable responds only while interactable, enabled, and not under a CanvasGroup with interactable
// false; otherwise it still blocks hits but ignores them. Button raises onClick on a click: first the
// editor-bound calls (CallbackList: method by name on a component of a target object, with an optional
// int, float, string or bool argument), then the code listeners of `clicked`. Toggle flips isOn on a
// click, shows or hides its `graphic` and raises onValueChanged.
#pragma once

#include "platform/ui/PointerEvents.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/data/CallbackList.h>

namespace platform
{

class Graphic;

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler
{
public:
    bool interactable = true;

    // Interactable, enabled and not under a non-interactable group.
    bool IsInteractable() const;
    // Held by a pointer right now.
    bool isPressed() const { return _pressed; }

    void OnPointerDown(PointerEventData& aEvent) override;
    void OnPointerUp(PointerEventData& aEvent) override;
    void VisitFields(FieldVisitor& aVisitor) override;

private:
    bool _pressed = false;
};

class Button : public Selectable, public IPointerClickHandler
{
public:
    CallbackList onClick;
    Event<> clicked;

    // Runs the click as a pointer would (nothing when not interactable).
    void Press();
    void OnPointerClick(PointerEventData& aEvent) override;
    void VisitFields(FieldVisitor& aVisitor) override;
};

class Toggle : public Selectable, public IPointerClickHandler
{
public:
    Ref<Graphic> graphic;
    CallbackList onValueChangedCalls;
    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool aOn);
    void SetIsOnWithoutNotify(bool aOn);
    void OnPointerClick(PointerEventData& aEvent) override;
    void Start() override;
    void VisitFields(FieldVisitor& aVisitor) override;

private:
    void ShowGraphic();
    bool _isOn = true;
};

} // namespace platform
