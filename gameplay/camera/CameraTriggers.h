// Trigger volumes that move the camera when the level's balls reach them.
//   CamMoveTrigger: hides its mesh on its first frame; the first bubble to enter activates the CameraMover
//     on its object, once (two bubbles in one step start it once).
//   AreaCameraMove: armed on its first frame; the first bubble to enter disarms it (collider off) and
//     activates the CameraMover on its object. Activating it again re-arms it without the collider.
//   MoveCameraTrigger: hides its mesh and arms itself on its first frame; counts ball entries, restarting
//     the count when more than MinTimeBetween s (game time) passed since the last one; at MinTriggeredCount
//     it tweens the main camera to YCamPosition over 1 s, raises EventTriggered and switches itself off.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

class CameraMover;
namespace platform
{
class Collider;
}

class CamMoveTrigger : public platform::Behaviour
{
public:
    void Start() override;
    void OnTriggerEnter(platform::Collider& aOther) override;

    // A bubble came in.
    void BubbleEntered();
    bool HasFired() const { return _isActive; }

private:
    bool _isActive = false;
};

class AreaCameraMove : public ActiveObject
{
public:
    void Start() override;
    void OnTriggerEnter(platform::Collider& aOther) override;
    void Deactivate() override;

    void BubbleEntered();

private:
    platform::Ref<CameraMover> _cameraMover;
    platform::Ref<platform::Collider> _collider;
};

class MoveCameraTrigger : public platform::Behaviour
{
public:
    platform::Event<> EventTriggered;

    // ---- editor fields ----
    int MinTriggeredCount = 3;
    float MinTimeBetween = 0.5f;
    float YCamPosition = 1.0f;

    void Start() override;
    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    void Activate();
    void Deactivate();
    // A ball came in (at the current game time).
    void BallEntered();
    int TriggeredCount() const { return _triggeredCount; }
    bool IsArmed() const { return _isActive; }

private:
    bool _isActive = false;
    int _triggeredCount = 0;
    float _lastTimeTriggered = 0.0f;
};
