// The template tutorial hands, each on a widget and running by itself once placed:
// - TutorialDragToMove steers the hand (seek steering: desired speed maxVelocity, steering capped per
//   component at maxForce and divided by mass, velocity capped per component at maxSpeed; caps bound
//   only from above) round its loop of way points, taking the next one within arriveDistance. Without way
//   points it stands still.
// - TutorialTapToPlay tilts the hand from fromRotation to toRotation and back over rotationDuration each,
//   pulsing the wave under it on the way back, then waits 0.5 s, for as long as it lives. A
//   rotationDuration of 0 or less is refused when it loads (one error; the hand stands still).
// Game time. Main thread only.
#pragma once

#include "shell/ui/UIElement.h"

#include <platform/anim/AnimationCurve.h>

#include <memory>
#include <vector>

class ZilTaskManager;

class TutorialDragToMove : public UIElement
{
public:
    // ---- editor fields ----
    platform::Ref<platform::Transform> handPivot;
    float maxVelocity = 12.0f;
    float maxForce = 12.0f;
    float maxSpeed = 12.0f;
    float arriveDistance = 50.0f;
    float mass = 2.0f;
    std::vector<platform::Ref<platform::Transform>> wayPoints;

    int Index() const { return _index; }
    platform::Vector3 Velocity() const { return _velocity; }
    void Step(float aDeltaTime);

    void Awake() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Vector3 PointAt(int aIndex) const;
    int _index = 0;
    bool _hasPoints = false;
    platform::Vector3 _currentPoint{0.0f};
    platform::Vector3 _desiredVelocity{0.0f}, _steering{0.0f}, _velocity{0.0f};
};

class TutorialTapToPlay : public UIElement
{
public:
    // ---- editor fields ----
    platform::Ref<platform::Transform> handPivot;
    float rotationDuration = 0.5f;
    platform::Vector3 fromRotation{0.0f};
    platform::Vector3 toRotation{0.0f};
    platform::AnimationCurve rotationCurve;
    platform::Ref<platform::UISprite> handWave;
    platform::Vector3 fromScale{1.0f};
    platform::Vector3 toScale{1.0f};

    bool IsRunning() const { return _tasks != nullptr; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool Tilt(bool aBack);
    bool _refused = false;
    float _time = 0.0f;
    std::shared_ptr<ZilTaskManager> _tasks;
};
