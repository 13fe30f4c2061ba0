// Four small scene components that act on their own object.
//
// ExecuteOnEnable: on its first frame calls Initialize (InitOnStart) and then Activate (ActivateOnStart) of
//   the IActiveObject on its object; Activate when the object becomes visible (ActivateOnBecameVisible),
//   Deactivate when no camera sees it any more (DeactivateOnBecameInvisible). Without an IActiveObject on
//   the object it logs one warning and does nothing.
// DestroyOnDelay: on its first frame, destroys its own object DelayOnStart seconds (game time) later.
// DelayImageActivate: on its first frame, enables the UI image (Graphic) on its object DelayActivate
//   seconds (game time) later, and disables it when a transition starts (TransitionController's
//   EventStartTransition; it then stops listening). The delayed enabling is not cancelled by a transition.
// Main thread only.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>

class ExecuteOnEnable : public platform::Behaviour
{
public:
    bool InitOnStart = false;
    bool ActivateOnStart = false;
    bool ActivateOnBecameVisible = false;
    bool DeactivateOnBecameInvisible = false;

    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class DestroyOnDelay : public platform::Behaviour
{
public:
    float DelayOnStart = 0.0f;

    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class DelayImageActivate : public platform::Behaviour
{
public:
    float DelayActivate = 1.0f;

    void Start() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void SetImageEnabled(bool aEnabled);
    platform::EventSubscription _transition = 0;
};
